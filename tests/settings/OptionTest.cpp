/*
 * Checks the option object from three sides: the values its getters return, what it leaves in the
 * registry, and the codes it sends to an attached observer. A table describes the Boolean options,
 * so loops can take each through its default, its stored form and its Apply call. Load fills the
 * values and prepares the network options again, Apply changes one value and may write and notify,
 * plain setters mostly stay in memory, and Save writes the stored options together with the
 * network options. Initialize has to come before Load and Save, because both need the network
 * options.
 */
#include "SettingsTestSupport.h"
#include "TemporaryHome.h"
#include "mtCustomUtils.h"
#include "mtNetworkOptions.h"
#include "mtNetworkOptionsFrame.h"
#include "vyOption.h"
#include "vyRegUtils.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// The options and the network options' product settings share this key, which is why a test can
// store AdminMode here and read it through the option object.
const QString kKey = QString::fromLatin1(kDistanceRegistryKey);

using Codes = std::vector<TvyeSubjectState>;

// One Boolean option: its stored name, its default, how to read it, how Apply
// changes it (none when it has no Apply), what Apply sends and whether Apply
// writes it.
struct BooleanOption
{
    const char *Name;
    bool Default;
    // Pointers to members let one loop call a different getter and Apply for each row, as in
    // (FOption.*option.Get)().
    bool (TvyOption::*Get)() const;
    // Null for an option without an Apply, so a loop has to test it before the call.
    void (TvyOption::*Apply)(bool);
    Codes Sent;
    // Concerns Apply alone. Save writes the options in this table whatever this flag says.
    bool Written;
};

const Codes kOptionChanged{vyessOptionChanged};

const std::vector<BooleanOption> &BooleanOptions()
{
    // Built once, on the first call, and shared by the tests. Most rows send the general code and
    // are written at once, but ShowIceLine has a code of its own, ShowRPHistory is written without
    // sending anything, and the rows with an empty list and false change only memory until Save. A
    // stored name can differ from its getter: ShowNoonReportDate is read with ShowNRDate.
    static const std::vector<BooleanOption> options = {
        {"ShowCountryNames", true, &TvyOption::ShowCountryNames, &TvyOption::ApplyShowCountryNames, kOptionChanged,
         true},
        {"ShowGraticule", true, &TvyOption::ShowGraticule, &TvyOption::ApplyShowGraticule, kOptionChanged, true},
        {"ShowNightShadow", false, &TvyOption::ShowNightShadow, &TvyOption::ApplyShowNightShadow, kOptionChanged, true},
        {"ShowOceanDepth", true, &TvyOption::ShowOceanDepth, &TvyOption::ApplyShowOceanDepth, kOptionChanged, true},
        {"ShowRoutingPoints", true, &TvyOption::ShowRoutingPoints, &TvyOption::ApplyShowRoutingPoints, kOptionChanged,
         true},
        {"ShowRoutingPointName", false, &TvyOption::ShowRoutingPointName, &TvyOption::ApplyShowRoutingPointName,
         kOptionChanged, true},
        {"ShowTheSeas", true, &TvyOption::ShowTheSeas, &TvyOption::ApplyShowTheSeas, kOptionChanged, true},
        {"ShowPorts", true, &TvyOption::ShowPorts, &TvyOption::ApplyShowPorts, kOptionChanged, true},
        {"ShowPortNames", true, &TvyOption::ShowPortNames, &TvyOption::ApplyShowPortNames, kOptionChanged, true},
        {"ShowSelectedPortNames", true, &TvyOption::ShowSelectedPortNames, &TvyOption::ApplyShowSelectedPortNames,
         kOptionChanged, true},
        {"ShowWeather", false, &TvyOption::ShowWeather, &TvyOption::ApplyShowWeather, kOptionChanged, true},
        {"ShowSECAArea", true, &TvyOption::ShowSECAArea, &TvyOption::ApplyShowSECAArea, kOptionChanged, true},
        {"ShowLocalECAArea", true, &TvyOption::ShowLocalECAArea, &TvyOption::ApplyShowLocalECAArea, kOptionChanged,
         true},
        {"ShowChinaLocalECA", false, &TvyOption::ShowChinaLocalECA, &TvyOption::ApplyShowChinaLocalECA, kOptionChanged,
         true},
        {"ShowJWCArea", true, &TvyOption::ShowJWCArea, &TvyOption::ApplyShowJWCArea, kOptionChanged, true},
        {"ShowHRAArea", false, &TvyOption::ShowHRAArea, &TvyOption::ApplyShowHRAArea, kOptionChanged, true},
        {"ShowERZArea", false, &TvyOption::ShowERZArea, &TvyOption::ApplyShowERZArea, kOptionChanged, true},
        {"ShowWOAArea", false, &TvyOption::ShowWOAArea, &TvyOption::ApplyShowWOAArea, kOptionChanged, true},
        {"ShowTyphoon", true, &TvyOption::ShowTyphoon, &TvyOption::ApplyShowTyphoon, kOptionChanged, true},
        {"ShowIceLine",
         true,
         &TvyOption::ShowIceLine,
         &TvyOption::ApplyShowIceLine,
         {vyessIceLineVisibleChanged},
         true},
        {"ShowPolarCode", false, &TvyOption::ShowPolarCode, &TvyOption::ApplyShowPolarCode, kOptionChanged, true},
        {"ShowPortTimeZone", true, &TvyOption::ShowPortTimeZone, &TvyOption::ApplyShowPortTimeZone, kOptionChanged,
         true},
        {"ShowFullCountryName", false, &TvyOption::ShowFullCountryName, &TvyOption::ApplyShowFullCountryName,
         kOptionChanged, true},
        {"UseDoverTSS", true, &TvyOption::UseDoverTSS, &TvyOption::ApplyUseDoverTSS, kOptionChanged, true},
        {"SECARegulatedByIMO", true, &TvyOption::SECARegulatedByIMO, &TvyOption::ApplySECARegulatedByIMO,
         kOptionChanged, true},
        {"SECARegulatedByEachCountry", true, &TvyOption::SECARegulatedByEachCountry,
         &TvyOption::ApplySECARegulatedByEachCountry, kOptionChanged, true},
        {"UseChinaLocalECA", false, &TvyOption::UseChinaLocalECA, &TvyOption::ApplyUseChinaLocalECA, kOptionChanged,
         true},
        {"ShowBypassSECA", true, &TvyOption::ShowBypassSECA, &TvyOption::ApplyShowBypassSECA, kOptionChanged, true},
        {"AnimateVoyage", false, &TvyOption::AnimateVoyage, &TvyOption::ApplyAnimateVoyage, {}, false},
        {"NoonReportNotice", true, &TvyOption::NoonReportNotice, &TvyOption::ApplyNoonReportNotice, {}, false},
        {"ShowVesselDirection", true, &TvyOption::ShowVesselDirection, &TvyOption::ApplyShowVesselDirection, {}, false},
        {"SHWAutoUpdate", false, &TvyOption::SHWAutoUpdate, nullptr, {}, false},
        {"ShowCPVessel", false, &TvyOption::ShowCPVessel, &TvyOption::ApplyShowCPVessel, {}, false},
        {"ShowLastNoonReportOnly",
         false,
         &TvyOption::ShowLastNoonReportOnly,
         &TvyOption::ApplyShowLastNoonReportOnly,
         {},
         false},
        {"ShowNoonReportDate", true, &TvyOption::ShowNRDate, &TvyOption::ApplyShowNRDate, {}, false},
        {"ShowHireCEVILOHC", false, &TvyOption::ShowHireCEVILOHC, &TvyOption::ApplyShowHireCEVILOHC, {}, false},
        {"ShowRPHistory", true, &TvyOption::ShowRPHistory, &TvyOption::ApplyShowRPHistory, {}, true},
    };
    return options;
}

class SettingsOption : public ::testing::Test
{
protected:
    SettingsOption()
    {
        FOption.Initialize(&FNetworkOptions);
        // Attached after Initialize, so the observer records only what the option object sends
        // from here on.
        FOption.Attach(FObserver);
    }
    // Detaching is needed because members are destroyed in reverse order: the observer, declared
    // last, goes first, while the option object it was attached to still exists.
    ~SettingsOption() override { FOption.Detach(FObserver); }

    // Returns the codes recorded since the last call and leaves the list empty, so each check sees
    // only what the step before it sent. A step whose codes are not collected would show up in the
    // next check.
    Codes Sent()
    {
        Codes sent;
        sent.swap(FObserver.States);
        return sent;
    }

    TemporaryHome FHome;
    NoProxyEnvironment FNoProxy;
    // Declared before FOption, which keeps a pointer to it, so it is built earlier and destroyed
    // later.
    TmtNetworkOptions FNetworkOptions;
    TvyOption FOption;
    RecordingObserver FObserver;
};

} // namespace

TEST_F(SettingsOption, AFreshUserGetsEveryDefault)
{
    FOption.Load();
    for (const BooleanOption &option : BooleanOptions())
        EXPECT_EQ((FOption.*option.Get)(), option.Default) << option.Name;
    EXPECT_EQ(FOption.ProjectionClass(), QStringLiteral("TMercatorPrj"));
    // This default comes from Load: an option object that has not been loaded yet reports
    // msOriginal.
    EXPECT_EQ(FOption.MapSkin(), msKhaki);
    EXPECT_EQ(FOption.ViewINLIWL(), vyeiitINL);
    EXPECT_EQ(FOption.DisplayTimeType(), vyedttPCTime);
    EXPECT_EQ(FOption.DistanceUnit(), vyeduNM);
    EXPECT_EQ(FOption.SHWAutoUpdateTerm(), 10);
    // Compared with the computed local offset rather than a fixed number, so the test holds in any
    // time zone.
    EXPECT_EQ(FOption.TimeZoneGMT(), TmtCustomUtils::LocalTimeGap());
    EXPECT_FALSE(FOption.IsShipNet());
    EXPECT_FALSE(FOption.ShowAllRoutingPoints());
    EXPECT_FALSE(FOption.AdminMode());
    // Loading fills the values without telling the observer. Only later changes and Save are
    // announced.
    EXPECT_TRUE(Sent().empty());
}

TEST_F(SettingsOption, StoredValuesAreReadInTheirKinds)
{
    // The opposite of each default is stored, so an option that Load failed to read would still
    // show its default and fail below.
    for (const BooleanOption &option : BooleanOptions())
        TvyRegUtils::SetBoolean(QLatin1String(option.Name), !option.Default, kKey);
    TvyRegUtils::SetString(QStringLiteral("ProjectionClass"), QStringLiteral("TCartesianPrj"), kKey);
    // The skin is an ordinal kept as text, here "4" for msBlack, while the options set through
    // SetInteger are kept as numbers.
    TvyRegUtils::SetString(QStringLiteral("MapSkin"), QStringLiteral("4"), kKey);
    TvyRegUtils::SetInteger(QStringLiteral("ViewINLIWL"), vyeiitIWL, kKey);
    TvyRegUtils::SetInteger(QStringLiteral("SHWAutoUpdateTerm"), 30, kKey);
    TvyRegUtils::SetInteger(QStringLiteral("DisplayTimeType"), vyedttUTC, kKey);
    TvyRegUtils::SetInteger(QStringLiteral("DistanceUnit"), vyeduKM, kKey);
    TvyRegUtils::SetBoolean(QStringLiteral("AdminMode"), true, kKey);
    FOption.Load();
    for (const BooleanOption &option : BooleanOptions())
        EXPECT_EQ((FOption.*option.Get)(), !option.Default) << option.Name;
    EXPECT_EQ(FOption.ProjectionClass(), QStringLiteral("TCartesianPrj"));
    EXPECT_EQ(FOption.MapSkin(), msBlack);
    EXPECT_EQ(FOption.ViewINLIWL(), vyeiitIWL);
    EXPECT_EQ(FOption.SHWAutoUpdateTerm(), 30);
    EXPECT_EQ(FOption.DisplayTimeType(), vyedttUTC);
    EXPECT_EQ(FOption.DistanceUnit(), vyeduKM);
    // The network options' admin mode, which Load refreshes.
    EXPECT_TRUE(FOption.AdminMode());

    FOption.Save();
    for (const BooleanOption &option : BooleanOptions())
        EXPECT_EQ(KindOf(kKey, QLatin1String(option.Name)), StoredKind::Dword) << option.Name;
    // DisplayTimeType is left out because Save does not write it. The value under that name was
    // put there by this test.
    for (const char *integer : {"ViewINLIWL", "SHWAutoUpdateTerm", "DistanceUnit"})
        EXPECT_EQ(KindOf(kKey, QLatin1String(integer)), StoredKind::Dword) << integer;
    EXPECT_EQ(StoredText(kKey, QStringLiteral("MapSkin")), QStringLiteral("4"));
    EXPECT_EQ(StoredText(kKey, QStringLiteral("ProjectionClass")), QStringLiteral("TCartesianPrj"));
}

TEST_F(SettingsOption, AStoredOrdinalWithoutAMemberGivesTheDefault)
{
    // 256 and 257 would become 0 and 1 if they were cut down to a byte before the range check. For
    // ViewINLIWL a stored 256 would then read as vyeiitNone, which is 0, instead of the default,
    // so the whole number has to be checked first. -1 and 3 lie just outside the valid ordinals 0
    // to 2.
    for (const std::int32_t stored : {-1, 3, 255, 256, 257}) {
        for (const char *name : {"ViewINLIWL", "DisplayTimeType", "DistanceUnit"})
            TvyRegUtils::SetInteger(QLatin1String(name), stored, kKey);
        FOption.Load();
        EXPECT_EQ(FOption.ViewINLIWL(), vyeiitINL) << stored;
        EXPECT_EQ(FOption.DisplayTimeType(), vyedttPCTime) << stored;
        EXPECT_EQ(FOption.DistanceUnit(), vyeduNM) << stored;
    }
}

TEST_F(SettingsOption, EachApplyStoresWritesAndSendsItsCode)
{
    FOption.Load();
    for (const BooleanOption &option : BooleanOptions()) {
        // SHWAutoUpdate has no Apply, and calling through its null pointer would be undefined.
        if (!option.Apply)
            continue;
        const QString name = QLatin1String(option.Name);
        (FOption.*option.Apply)(!option.Default);
        EXPECT_EQ((FOption.*option.Get)(), !option.Default) << option.Name;
        // Collected inside the loop, so a code sent by one option cannot be counted for the next.
        EXPECT_EQ(Sent(), option.Sent) << option.Name;
        // An applied option holds the opposite of its default, so a default of true is stored as
        // 0. For the others the name must be missing, which shows that Apply left the store alone.
        if (option.Written)
            EXPECT_EQ(StoredInteger(kKey, name), option.Default ? 0 : 1) << option.Name;
        else
            EXPECT_EQ(KindOf(kKey, name), StoredKind::Missing) << option.Name;
    }

    FOption.ApplyViewINLIWL(vyeiitNone);
    EXPECT_EQ(Sent(), kOptionChanged);
    EXPECT_EQ(StoredInteger(kKey, QStringLiteral("ViewINLIWL")), 0);
    // Apply writes this value but sends no code. It matters that it writes, because Save leaves
    // this option out.
    FOption.ApplyDisplayTimeType(vyedttUTC);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(StoredInteger(kKey, QStringLiteral("DisplayTimeType")), 2);
}

TEST_F(SettingsOption, SettersKeepTheValueOnlyButShipNetAndAllRoutingPointsNotify)
{
    FOption.Load();
    FOption.SetShowPorts(false);
    FOption.SetMapSkin(msBlack);
    FOption.SetDistanceUnit(vyeduMI);
    EXPECT_FALSE(FOption.ShowPorts());
    EXPECT_TRUE(Sent().empty());
    // Neither the setters nor the Load before them may write, so the store file is still empty.
    EXPECT_TRUE(StoreFileBytes().isEmpty());

    // These two setters notify although they store nothing: the first sends a code of its own, the
    // second the general one. Even Save leaves both out, so they last only as long as the object.
    FOption.SetIsShipNet(true);
    EXPECT_EQ(Sent(), Codes{vyessShipNetChanged});
    FOption.SetShowAllRoutingPoints(true);
    EXPECT_EQ(Sent(), kOptionChanged);
    EXPECT_TRUE(FOption.IsShipNet());
    EXPECT_TRUE(FOption.ShowAllRoutingPoints());
    FOption.Save();
    EXPECT_EQ(KindOf(kKey, QStringLiteral("IsShipNet")), StoredKind::Missing);
    EXPECT_EQ(KindOf(kKey, QStringLiteral("ShowAllRoutingPoints")), StoredKind::Missing);
}

TEST_F(SettingsOption, OlderSkinNamesAreReadAndWrittenBackAsTheOrdinal)
{
    // Names are matched without regard to case or surrounding white space, so "\tLOADLINEZONE\r\n"
    // is read as msLoadLineZone. Ordinals are accepted too, "1" being msSkyBlue. An unknown name
    // such as "purple" or an ordinal out of range such as "9" or "-1" gives khaki.
    const struct
    {
        const char *Stored;
        TmtMapSkin Read;
    } cases[] = {
        {" khaki ", msKhaki},     {"\tLOADLINEZONE\r\n", msLoadLineZone},
        {"Original", msOriginal}, {"skyblue2", msSkyBlue2},
        {"1", msSkyBlue},         {"5", msLoadLineZone},
        {"purple", msKhaki},      {"9", msKhaki},
        {"-1", msKhaki},          {"", msKhaki},
    };
    for (const auto &c : cases) {
        TvyRegUtils::SetString(QStringLiteral("MapSkin"), QLatin1String(c.Stored), kKey);
        FOption.Load();
        EXPECT_EQ(FOption.MapSkin(), c.Read) << c.Stored;
    }
    // Reading an old name does not rewrite it, but the next Save does: " khaki " becomes "3", the
    // ordinal of msKhaki.
    TvyRegUtils::SetString(QStringLiteral("MapSkin"), QStringLiteral(" khaki "), kKey);
    FOption.Load();
    FOption.Save();
    EXPECT_EQ(StoredText(kKey, QStringLiteral("MapSkin")), QStringLiteral("3"));
}

TEST_F(SettingsOption, TheLoadLineZoneSkinIsNeverShownOnTheGlobe)
{
    FOption.Load();
    // The projection was Mercator by default, so this is a real change and sends the map type code
    // after the general one. Applying the same class again sends only the general code.
    FOption.ApplyProjectionClass(QStringLiteral("TSphericalPrj"));
    EXPECT_EQ(Sent(), (Codes{vyessOptionChanged, vyessMapTypeChanged}));
    FOption.ApplyProjectionClass(QStringLiteral("TSphericalPrj"));
    EXPECT_EQ(Sent(), kOptionChanged);

    // Choosing this skin while the globe is shown switches the projection back to Mercator. Both
    // values are written, and the map type code goes out because the projection changed along with
    // the skin.
    FOption.ApplyMapSkin(msLoadLineZone);
    EXPECT_EQ(Sent(), (Codes{vyessOptionChanged, vyessMapTypeChanged}));
    EXPECT_EQ(FOption.ProjectionClass(), QStringLiteral("TMercatorPrj"));
    EXPECT_EQ(StoredText(kKey, QStringLiteral("ProjectionClass")), QStringLiteral("TMercatorPrj"));
    EXPECT_EQ(StoredText(kKey, QStringLiteral("MapSkin")), QStringLiteral("5"));

    // The projection is Mercator already, so nothing has to be switched and the map type code is
    // not sent.
    FOption.ApplyMapSkin(msLoadLineZone);
    EXPECT_EQ(Sent(), kOptionChanged);
    // The comparison of class names heeds case.
    FOption.ApplyProjectionClass(QStringLiteral("tmercatorprj"));
    EXPECT_EQ(Sent(), (Codes{vyessOptionChanged, vyessMapTypeChanged}));
}

TEST_F(SettingsOption, SaveWritesEveryStoredOptionAndTheNetworkOptionsThenSendsTwoCodes)
{
    FOption.Load();
    FOption.SetDisplayTimeType(vyedttUTC);
    FOption.SetSHWAutoUpdate(true);
    FOption.SetShowRPHistory(false);
    FOption.SetDistanceUnit(vyeduKM);
    // An edit in the network options frame that only the option object's Save carries to the
    // store. The test never calls SaveSettings itself.
    FNetworkOptions.Frame().edtIEUser->setText(QStringLiteral("saved-with-options"));
    FOption.Save();
    // Save sends both codes in this order although the ice line option was not changed, so
    // observers have to cope with a code that brings no new value.
    EXPECT_EQ(Sent(), (Codes{vyessOptionChanged, vyessIceLineVisibleChanged}));

    for (const BooleanOption &option : BooleanOptions())
        EXPECT_NE(KindOf(kKey, QLatin1String(option.Name)), StoredKind::Missing) << option.Name;
    EXPECT_EQ(KindOf(kKey, QStringLiteral("DisplayTimeType")), StoredKind::Missing);
    // This spelling differs in case from the name in the table above, and a value has to be found
    // under both.
    EXPECT_EQ(StoredInteger(kKey, QStringLiteral("SHWAUtoUpdate")), 1);
    EXPECT_EQ(StoredInteger(kKey, QStringLiteral("ShowRPHistory")), 0);
    EXPECT_EQ(StoredInteger(kKey, QStringLiteral("DistanceUnit")), 2);
    EXPECT_EQ(StoredText(kNetworkSharedKey, QStringLiteral("IEUser")), QStringLiteral("saved-with-options"));

    // A second object with no values of its own reads the same store. SHWAutoUpdate comes back as
    // saved, but the display time type set above was never written and falls back to its default.
    TvyOption reloaded;
    reloaded.Initialize(&FNetworkOptions);
    reloaded.Load();
    EXPECT_TRUE(reloaded.SHWAutoUpdate());
    EXPECT_EQ(reloaded.DisplayTimeType(), vyedttPCTime);
}

TEST_F(SettingsOption, LoadPreparesTheNetworkOptionsAfreshEachTime)
{
    // Load has not been called yet, so it was Initialize in the fixture that activated the network
    // options and gave them their key.
    EXPECT_TRUE(FNetworkOptions.Active());
    EXPECT_EQ(FNetworkOptions.REG_KEY_Product(), kKey);
    EXPECT_FALSE(FNetworkOptions.ShowAuthSchemesOnAdmin());
    EXPECT_EQ(FOption.NetworkOptions(), &FNetworkOptions);

    // Both flags are set against what Load wants, so finding them false afterwards shows that it
    // resets them each time and not just at the first call.
    FNetworkOptions.SetShowAuthSchemesOnAdmin(true);
    FNetworkOptions.SetChanged(true);
    FOption.Load();
    EXPECT_FALSE(FNetworkOptions.Changed());
    EXPECT_FALSE(FNetworkOptions.ShowAuthSchemesOnAdmin());

    // A value another program changed meanwhile is shown, and counts as a change.
    TvyRegUtils::SetString(QStringLiteral("TCPUser"), QStringLiteral("from-another-program"), kNetworkSharedKey);
    // Load has to clear Changed before it activates the network options again. Clearing it
    // afterwards would wipe out the change that this refill has just detected.
    FOption.Load();
    EXPECT_EQ(FNetworkOptions.TCPUser(), QStringLiteral("from-another-program"));
    EXPECT_TRUE(FNetworkOptions.Changed());
}

// Uses no fixture, as nothing here gets as far as the store: the shared instance is only compared
// with itself, and the separate object has no network options.
TEST(SettingsOptionInstance, OneInstanceThatNeedsItsNetworkOptionsFirst)
{
    TvyOption &instance = TvyOption::GetInstance();
    EXPECT_EQ(&instance, &TvyOption::GetInstance());
    TvyOption option;
    // Without Initialize both calls must fail with a logic_error, while the getters below still
    // answer. AdminMode, which comes from the network options, is then simply false.
    EXPECT_THROW(option.Load(), std::logic_error);
    EXPECT_THROW(option.Save(), std::logic_error);
    EXPECT_FALSE(option.AdminMode());
    // The state before any Load, which differs from the defaults that Load sets: msKhaki and
    // "TMercatorPrj".
    EXPECT_EQ(option.MapSkin(), msOriginal);
    EXPECT_EQ(option.ProjectionClass(), QString());
}
