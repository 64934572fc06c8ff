/*
 * Keeps the program's options in memory, moves them to and from the registry and tells observers
 * of changes. One table, Settings(), drives both Load and Save, while the Apply operations write
 * their single value directly through OptionStore() under a name that has to match the table.
 * Network options live in a separate control that Initialize hands over; Load and Save throw
 * without it. Observers get only a state code, so a field is set before Notify is called.
 */
#include "vyOption.h"

#include "DelphiFormat.h"
#include "RegistryBatch.h"
#include "SettingsTable.h"
#include "mtCustomUtils.h"
#include "mtNetworkOptionsModel.h"
#include "vyRegUtils.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace {

// Shared by the option store and, through PrepareNetworkOptions, by the network options control,
// so both work under the same key.
const QString kOptionKey = DistanceRegistryKey();
// Both the table's default projection and the one ApplyMapSkin falls back to.
const QString kMercator = QStringLiteral("TMercatorPrj");
const QString kSpherical = QStringLiteral("TSphericalPrj");
// Has to stay the text of a number: MapSkinOf converts it with toInt, which would give 0 for a
// name. As an index into the older names, 3 is "Khaki".
const QString kDefaultMapSkin = QStringLiteral("3");
// Matched by text against the Name of a row in Settings(). If no row had this name, Save would
// write every option before the network options.
constexpr const char *kFirstAfterNetworkOptions = "ShowRPHistory";

const TSettingsStore &OptionStore()
{
    // Built on the first call, which must come after kOptionKey is initialised; a static
    // initialiser in another source file could run too early for that.
    static const TSettingsStore store(kOptionKey);
    return store;
}

// Goes past the Settings() table, so AName must equal the name in the option's row, or Load would
// not read back what was written here.
void WriteBool(const char *AName, bool AValue)
{
    OptionStore().WriteBool(QLatin1String(AName), AValue);
}

// Used for enum options as well, which are stored as their ordinals; reordering such an enum
// changes the meaning of values already stored.
void WriteInteger(const char *AName, std::int32_t AValue)
{
    OptionStore().WriteInteger(QLatin1String(AName), AValue);
}

// The skin of the stored text: its ordinal, or one of the older names. A
// text that is neither, or an ordinal outside the skins, gives the default
// skin, so that a hand-edited value cannot leave the map without one.
TmtMapSkin MapSkinOf(const QString &AText)
{
    // The position in this list is the skin's ordinal, so the order must follow TmtMapSkin. For
    // example, " khaki " is trimmed, matches index 3 whatever its case, and gives the skin with
    // ordinal 3.
    static const std::array<QString, 6> olderNames = {QStringLiteral("Original"), QStringLiteral("SkyBlue"),
                                                      QStringLiteral("SkyBlue2"), QStringLiteral("Khaki"),
                                                      QStringLiteral("Black"),    QStringLiteral("LoadLineZone")};
    // Trimmed as the older skin names were compared.
    const QString name = delphi::Trim(AText);
    for (std::size_t i = 0; i < olderNames.size(); ++i) {
        if (name.compare(olderNames[i], Qt::CaseInsensitive) == 0)
            return static_cast<TmtMapSkin>(i);
    }
    // The flag is needed because toInt returns 0 for text that is no number; without it, an empty
    // or misspelt value could pass for ordinal 0 instead of giving the default.
    bool isNumber = false;
    const int ordinal = name.toInt(&isNumber);
    if (!isNumber || ordinal < msOriginal || ordinal > msLoadLineZone)
        return static_cast<TmtMapSkin>(kDefaultMapSkin.toInt());
    return static_cast<TmtMapSkin>(ordinal);
}

} // namespace

TvyOption::TvyOption(QObject *AOwner) : TvySubject(AOwner)
{}

// The network options control is only pointed to, not owned, so it is not deleted here.
TvyOption::~TvyOption() = default;

TvyOption &TvyOption::GetInstance()
{
    // Holds the initial values of the header until Load runs. An object constructed directly would
    // have its own fields but share the same registry values.
    static TvyOption instance;
    return instance;
}

// A null argument is kept and then makes PrepareNetworkOptions throw. Calling again with another
// control replaces the first.
void TvyOption::Initialize(ImtNetworkOptions *ANetworkOptions)
{
    FNetworkOptions = ANetworkOptions;
    PrepareNetworkOptions();
}

void TvyOption::ForgetNetworkOptions(const ImtNetworkOptions *ANetworkOptions)
{
    // The comparison lets a control that has already been replaced go without clearing its
    // successor. Once cleared, Load and Save throw until the next Initialize, while AdminMode
    // returns false.
    if (FNetworkOptions == ANetworkOptions)
        FNetworkOptions = nullptr;
}

// Turns a missing control into an exception rather than a null dereference; Load and Save call it
// first, so they fail before any option is read or written.
ImtNetworkOptions &TvyOption::RequireNetworkOptions() const
{
    if (!FNetworkOptions)
        throw std::logic_error("the option object is used before Initialize");
    return *FNetworkOptions;
}

// Runs in Initialize and again at the end of each Load. The key is set before SetActive, so that
// it is in place when the control becomes active.
void TvyOption::PrepareNetworkOptions()
{
    ImtNetworkOptions &options = RequireNetworkOptions();
    options.SetShowAuthSchemesOnAdmin(false);
    options.SetChanged(false);
    options.SetREG_KEY_Product(kOptionKey);
    options.SetActive(true);
}

bool TvyOption::AdminMode() const
{
    // Unlike Load and Save, may be called without a control and then answers false.
    return FNetworkOptions && FNetworkOptions->AdminMode();
}

// The options in the order Save writes them; the network options are saved
// just before kFirstAfterNetworkOptions.
std::span<const TSetting<TvyOption>> TvyOption::Settings()
{
    // Row order matters, since Save splits the table at ShowRPHistory: a row moved across that
    // point is written on the other side of the network options. The defaults differ from the
    // header's initial values; FShowCountryNames, for instance, starts false but has the default
    // true here. FShowNRDate is stored under a different name, "ShowNoonReportDate".
    static const TSetting<TvyOption> table[] = {
        Setting<&TvyOption::FProjectionClass>("ProjectionClass", kMercator),
        {"MapSkin", "MapSkin", kDefaultMapSkin,
         [](TvyOption &AOption, const TSettingsStore &AStore, const TSetting<TvyOption> &ASetting) {
             // MapSkin has its own functions because the stored text may be an older name, which a
             // plain integer read could not take.
             AOption.FMapSkin = MapSkinOf(AStore.ReadString(QLatin1String(ASetting.Name), ASetting.Default.toString()));
         },
         [](const TvyOption &AOption, const TSettingsStore &AStore, const TSetting<TvyOption> &ASetting) {
             // Writes the ordinal, so a value read as "Khaki" goes back as "3".
             AStore.WriteString(QLatin1String(ASetting.WrittenName), QString::number(AOption.FMapSkin));
         },
         [](const TvyOption &AOption) { return QVariant(QString::number(AOption.FMapSkin)); }},
        Setting<&TvyOption::FShowCountryNames>("ShowCountryNames", true),
        Setting<&TvyOption::FShowGraticule>("ShowGraticule", true),
        Setting<&TvyOption::FShowNightShadow>("ShowNightShadow", false),
        Setting<&TvyOption::FShowOceanDepth>("ShowOceanDepth", true),
        Setting<&TvyOption::FShowRoutingPoints>("ShowRoutingPoints", true),
        Setting<&TvyOption::FShowRoutingPointName>("ShowRoutingPointName", false),
        Setting<&TvyOption::FShowTheSeas>("ShowTheSeas", true),
        Setting<&TvyOption::FShowPorts>("ShowPorts", true),
        Setting<&TvyOption::FShowPortNames>("ShowPortNames", true),
        Setting<&TvyOption::FShowSelectedPortNames>("ShowSelectedPortNames", true),
        Setting<&TvyOption::FShowWeather>("ShowWeather", false),
        Setting<&TvyOption::FShowSECAArea>("ShowSECAArea", true),
        Setting<&TvyOption::FShowLocalECAArea>("ShowLocalECAArea", true),
        Setting<&TvyOption::FShowChinaLocalECA>("ShowChinaLocalECA", false),
        Setting<&TvyOption::FShowJWCArea>("ShowJWCArea", true),
        Setting<&TvyOption::FViewINLIWL>("ViewINLIWL", vyeiitINL),
        Setting<&TvyOption::FShowHRAArea>("ShowHRAArea", false),
        Setting<&TvyOption::FShowERZArea>("ShowERZArea", false),
        Setting<&TvyOption::FShowWOAArea>("ShowWOAArea", false),
        Setting<&TvyOption::FShowTyphoon>("ShowTyphoon", true),
        Setting<&TvyOption::FShowIceLine>("ShowIceLine", true),
        Setting<&TvyOption::FShowPortTimeZone>("ShowPortTimeZone", true),
        Setting<&TvyOption::FShowFullCountryName>("ShowFullCountryName", false),
        Setting<&TvyOption::FShowPolarCode>("ShowPolarCode", false),
        Setting<&TvyOption::FUseDoverTSS>("UseDoverTSS", true),
        Setting<&TvyOption::FSECARegulatedByIMO>("SECARegulatedByIMO", true),
        Setting<&TvyOption::FSECARegulatedByEachCountry>("SECARegulatedByEachCountry", true),
        Setting<&TvyOption::FUseChinaLocalECA>("UseChinaLocalECA", false),
        Setting<&TvyOption::FShowBypassSECA>("ShowBypassSECA", true),
        Setting<&TvyOption::FAnimateVoyage>("AnimateVoyage", false),
        Setting<&TvyOption::FNoonReportNotice>("NoonReportNotice", true),
        Setting<&TvyOption::FSHWAutoUpdate>("SHWAutoUpdate", false, "SHWAUtoUpdate"),
        Setting<&TvyOption::FSHWAutoUpdateTerm>("SHWAutoUpdateTerm", 10),
        Setting<&TvyOption::FShowCPVessel>("ShowCPVessel", false),
        Setting<&TvyOption::FShowHireCEVILOHC>("ShowHireCEVILOHC", false),
        Setting<&TvyOption::FShowLastNoonReportOnly>("ShowLastNoonReportOnly", false),
        Setting<&TvyOption::FShowNRDate>("ShowNoonReportDate", true),
        Setting<&TvyOption::FShowVesselDirection>("ShowVesselDirection", true),
        Setting<&TvyOption::FShowRPHistory>("ShowRPHistory", true),
        Setting<&TvyOption::FDistanceUnit>("DistanceUnit", vyeduNM),
        ReadOnly(Setting<&TvyOption::FDisplayTimeType>("DisplayTimeType", vyedttPCTime)),
    };
    return table;
}

void TvyOption::Load()
{
    // The result is dropped; the call is made for its exception, which leaves the fields untouched
    // when there is no control.
    RequireNetworkOptions();
    LoadSettings(*this, OptionStore(), Settings());
    PrepareNetworkOptions();
    // Overwrites whatever SetTimeZoneGMT has set before.
    FTimeZoneGMT = TmtCustomUtils::LocalTimeGap();
}

void TvyOption::Save()
{
    ImtNetworkOptions &networkOptions = RequireNetworkOptions();
    // One write of the settings file for the options before the network
    // settings; those keep their values only once each is stored, so they are
    // stored one by one.
    plat::RegistryBatch batch(plat::RegistryRoot::CurrentUser);
    const std::span<const TSetting<TvyOption>> settings = Settings();
    const auto afterNetworkOptions = std::find_if(settings.begin(), settings.end(), [](const auto &ASetting) {
        return qstrcmp(ASetting.Name, kFirstAfterNetworkOptions) == 0;
    });
    // Number of rows ahead of the network options. The remaining rows, from ShowRPHistory on, are
    // written after them, outside the batch.
    const auto before = static_cast<std::size_t>(afterNetworkOptions - settings.begin());
    SaveSettings(*this, OptionStore(), settings.first(before));
    // Committed before the control saves, so that the first group is stored ahead of the network
    // options.
    batch.Commit();
    networkOptions.SaveSettings();
    SaveSettings(*this, OptionStore(), settings.subspan(before));
    // Sent whether or not anything changed, and only after all the writing is done.
    Notify(vyessOptionChanged);
    Notify(vyessIceLineVisibleChanged);
}

void TvyOption::ApplyProjectionClass(const QString &AValue)
{
    // Copied before the field is overwritten, since the comparison below needs the old name.
    // Applying the current name again still writes it and sends vyessOptionChanged, but not
    // vyessMapTypeChanged.
    const QString previous = FProjectionClass;
    FProjectionClass = AValue;
    OptionStore().WriteString(QStringLiteral("ProjectionClass"), AValue);
    Notify(vyessOptionChanged);
    if (previous != AValue)
        Notify(vyessMapTypeChanged);
}

void TvyOption::ApplyMapSkin(TmtMapSkin AValue)
{
    FMapSkin = AValue;
    OptionStore().WriteString(QStringLiteral("MapSkin"), QString::number(AValue));
    // Only one branch notifies, because ApplyProjectionClass sends vyessOptionChanged itself. With
    // "TSphericalPrj" current, applying msLoadLineZone stores the skin, then "TMercatorPrj", and
    // sends vyessOptionChanged followed by vyessMapTypeChanged.
    if (AValue == msLoadLineZone && FProjectionClass == kSpherical)
        ApplyProjectionClass(kMercator);
    else
        Notify(vyessOptionChanged);
}

// Common path of the bool Apply operations that notify. AField is the member to change and AName
// its registry name. There is no check for an unchanged value, so each call writes and notifies.
void TvyOption::StoreAndNotify(bool &AField, bool AValue, const char *AName, TvyeSubjectState AState)
{
    AField = AValue;
    WriteBool(AName, AValue);
    Notify(AState);
}

void TvyOption::ApplyShowCountryNames(bool AValue)
{
    StoreAndNotify(FShowCountryNames, AValue, "ShowCountryNames", vyessOptionChanged);
}

void TvyOption::ApplyShowGraticule(bool AValue)
{
    StoreAndNotify(FShowGraticule, AValue, "ShowGraticule", vyessOptionChanged);
}

void TvyOption::ApplyShowNightShadow(bool AValue)
{
    StoreAndNotify(FShowNightShadow, AValue, "ShowNightShadow", vyessOptionChanged);
}

void TvyOption::ApplyShowOceanDepth(bool AValue)
{
    StoreAndNotify(FShowOceanDepth, AValue, "ShowOceanDepth", vyessOptionChanged);
}

void TvyOption::ApplyShowRoutingPoints(bool AValue)
{
    StoreAndNotify(FShowRoutingPoints, AValue, "ShowRoutingPoints", vyessOptionChanged);
}

void TvyOption::ApplyShowRoutingPointName(bool AValue)
{
    StoreAndNotify(FShowRoutingPointName, AValue, "ShowRoutingPointName", vyessOptionChanged);
}

void TvyOption::ApplyShowTheSeas(bool AValue)
{
    StoreAndNotify(FShowTheSeas, AValue, "ShowTheSeas", vyessOptionChanged);
}

void TvyOption::ApplyShowPorts(bool AValue)
{
    StoreAndNotify(FShowPorts, AValue, "ShowPorts", vyessOptionChanged);
}

void TvyOption::ApplyShowPortNames(bool AValue)
{
    StoreAndNotify(FShowPortNames, AValue, "ShowPortNames", vyessOptionChanged);
}

void TvyOption::ApplyShowSelectedPortNames(bool AValue)
{
    StoreAndNotify(FShowSelectedPortNames, AValue, "ShowSelectedPortNames", vyessOptionChanged);
}

void TvyOption::ApplyShowWeather(bool AValue)
{
    StoreAndNotify(FShowWeather, AValue, "ShowWeather", vyessOptionChanged);
}

void TvyOption::ApplyShowSECAArea(bool AValue)
{
    StoreAndNotify(FShowSECAArea, AValue, "ShowSECAArea", vyessOptionChanged);
}

void TvyOption::ApplyShowLocalECAArea(bool AValue)
{
    StoreAndNotify(FShowLocalECAArea, AValue, "ShowLocalECAArea", vyessOptionChanged);
}

void TvyOption::ApplyShowChinaLocalECA(bool AValue)
{
    StoreAndNotify(FShowChinaLocalECA, AValue, "ShowChinaLocalECA", vyessOptionChanged);
}

void TvyOption::ApplyShowJWCArea(bool AValue)
{
    StoreAndNotify(FShowJWCArea, AValue, "ShowJWCArea", vyessOptionChanged);
}

void TvyOption::ApplyShowHRAArea(bool AValue)
{
    StoreAndNotify(FShowHRAArea, AValue, "ShowHRAArea", vyessOptionChanged);
}

void TvyOption::ApplyShowERZArea(bool AValue)
{
    StoreAndNotify(FShowERZArea, AValue, "ShowERZArea", vyessOptionChanged);
}

void TvyOption::ApplyShowWOAArea(bool AValue)
{
    StoreAndNotify(FShowWOAArea, AValue, "ShowWOAArea", vyessOptionChanged);
}

void TvyOption::ApplyShowTyphoon(bool AValue)
{
    StoreAndNotify(FShowTyphoon, AValue, "ShowTyphoon", vyessOptionChanged);
}

// Observers that react only to vyessOptionChanged hear nothing of this call. Save sends both
// states, as it may carry a new ice line value too.
void TvyOption::ApplyShowIceLine(bool AValue)
{
    StoreAndNotify(FShowIceLine, AValue, "ShowIceLine", vyessIceLineVisibleChanged);
}

void TvyOption::ApplyShowPolarCode(bool AValue)
{
    StoreAndNotify(FShowPolarCode, AValue, "ShowPolarCode", vyessOptionChanged);
}

void TvyOption::ApplyShowPortTimeZone(bool AValue)
{
    StoreAndNotify(FShowPortTimeZone, AValue, "ShowPortTimeZone", vyessOptionChanged);
}

void TvyOption::ApplyShowFullCountryName(bool AValue)
{
    StoreAndNotify(FShowFullCountryName, AValue, "ShowFullCountryName", vyessOptionChanged);
}

void TvyOption::ApplyUseDoverTSS(bool AValue)
{
    StoreAndNotify(FUseDoverTSS, AValue, "UseDoverTSS", vyessOptionChanged);
}

void TvyOption::ApplySECARegulatedByIMO(bool AValue)
{
    StoreAndNotify(FSECARegulatedByIMO, AValue, "SECARegulatedByIMO", vyessOptionChanged);
}

void TvyOption::ApplySECARegulatedByEachCountry(bool AValue)
{
    StoreAndNotify(FSECARegulatedByEachCountry, AValue, "SECARegulatedByEachCountry", vyessOptionChanged);
}

void TvyOption::ApplyUseChinaLocalECA(bool AValue)
{
    StoreAndNotify(FUseChinaLocalECA, AValue, "UseChinaLocalECA", vyessOptionChanged);
}

void TvyOption::ApplyShowBypassSECA(bool AValue)
{
    StoreAndNotify(FShowBypassSECA, AValue, "ShowBypassSECA", vyessOptionChanged);
}

// Repeats the steps of StoreAndNotify, which takes only bool fields.
void TvyOption::ApplyViewINLIWL(TvyeINLIWLType AValue)
{
    FViewINLIWL = AValue;
    WriteInteger("ViewINLIWL", AValue);
    Notify(vyessOptionChanged);
}

// The table row is read-only, so Save skips this option; a value given through SetDisplayTimeType
// alone lasts until the next Load.
void TvyOption::ApplyDisplayTimeType(TvyeDisplayTimeType AValue)
{
    FDisplayTimeType = AValue;
    WriteInteger("DisplayTimeType", AValue);
}

// Writes straight to the store, so it works without the network options that Save requires.
void TvyOption::ApplyShowRPHistory(bool AValue)
{
    FShowRPHistory = AValue;
    WriteBool("ShowRPHistory", AValue);
}

// Notifies even when the value stays the same, so an observer that calls this from UpdateState
// would be notified again.
void TvyOption::SetIsShipNet(bool AValue)
{
    FIsShipNet = AValue;
    Notify(vyessShipNetChanged);
}

// Shares its state code with most display options, so observers cannot tell from it which one
// changed and have to read the values again.
void TvyOption::SetShowAllRoutingPoints(bool AValue)
{
    FShowAllRoutingPoints = AValue;
    Notify(vyessOptionChanged);
}
