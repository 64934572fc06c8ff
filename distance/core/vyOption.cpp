#include "vyOption.h"

#include "DelphiFormat.h"
#include "mtCustomUtils.h"
#include "mtNetworkOptions.h"
#include "RegistryBatch.h"
#include "vyRegUtils.h"

#include <array>
#include <stdexcept>

namespace {

const QString kOptionKey = DistanceRegistryKey();
const QString kMercator = QStringLiteral("TMercatorPrj");
const QString kSpherical = QStringLiteral("TSphericalPrj");
const QString kDefaultMapSkin = QStringLiteral("3");

bool ReadBool(const char *AName, bool ADefault)
{
    return TvyRegUtils::GetBoolean(QLatin1String(AName), ADefault, kOptionKey);
}

void WriteBool(const char *AName, bool AValue)
{
    TvyRegUtils::SetBoolean(QLatin1String(AName), AValue, kOptionKey);
}

std::int32_t ReadInteger(const char *AName, std::int32_t ADefault)
{
    return TvyRegUtils::GetInteger(QLatin1String(AName), ADefault, kOptionKey);
}

void WriteInteger(const char *AName, std::int32_t AValue)
{
    TvyRegUtils::SetInteger(QLatin1String(AName), AValue, kOptionKey);
}

// Enumerations are stored by their ordinal; ALast is the last member.
template <typename TEnum>
TEnum ReadOrdinal(const char *AName, TEnum ADefault, TEnum ALast)
{
    return OrdinalOrDefault(ReadInteger(AName, ADefault), ALast, ADefault);
}

// The skin of the stored text: its ordinal, or one of the older names. A
// text that is neither, or an ordinal outside the skins, gives the default
// skin, so that a hand-edited value cannot leave the map without one.
TmtMapSkin MapSkinOf(const QString &AText)
{
    static const std::array<QString, 6> olderNames = {
        QStringLiteral("Original"), QStringLiteral("SkyBlue"), QStringLiteral("SkyBlue2"),
        QStringLiteral("Khaki"),    QStringLiteral("Black"),   QStringLiteral("LoadLineZone")};
    // Trimmed as the older skin names were compared.
    const QString name = delphi::Trim(AText);
    for (std::size_t i = 0; i < olderNames.size(); ++i) {
        if (name.compare(olderNames[i], Qt::CaseInsensitive) == 0)
            return static_cast<TmtMapSkin>(i);
    }
    bool isNumber = false;
    const int ordinal = name.toInt(&isNumber);
    if (!isNumber || ordinal < msOriginal || ordinal > msLoadLineZone)
        return static_cast<TmtMapSkin>(kDefaultMapSkin.toInt());
    return static_cast<TmtMapSkin>(ordinal);
}

} // namespace

TvyOption::TvyOption(QObject *AOwner)
    : TvySubject(AOwner)
{
}

TvyOption::~TvyOption() = default;

TvyOption &TvyOption::GetInstance()
{
    static TvyOption instance;
    return instance;
}

void TvyOption::Initialize(TmtNetworkOptions *ANetworkOptions)
{
    FNetworkOptions = ANetworkOptions;
    PrepareNetworkOptions();
}

TmtNetworkOptions &TvyOption::RequireNetworkOptions() const
{
    if (!FNetworkOptions)
        throw std::logic_error("the option object is used before Initialize");
    return *FNetworkOptions;
}

void TvyOption::PrepareNetworkOptions()
{
    TmtNetworkOptions &options = RequireNetworkOptions();
    options.SetShowAuthSchemesOnAdmin(false);
    options.SetChanged(false);
    options.SetREG_KEY_Product(kOptionKey);
    options.SetActive(true);
}

bool TvyOption::AdminMode() const
{
    return FNetworkOptions && FNetworkOptions->AdminMode();
}

void TvyOption::Load()
{
    RequireNetworkOptions();
    const QString skin = TvyRegUtils::GetString(QStringLiteral("MapSkin"), kDefaultMapSkin, kOptionKey);
    FProjectionClass = TvyRegUtils::GetString(QStringLiteral("ProjectionClass"), kMercator, kOptionKey);
    FMapSkin = MapSkinOf(skin);

    FShowCountryNames = ReadBool("ShowCountryNames", true);
    FShowGraticule = ReadBool("ShowGraticule", true);
    FShowNightShadow = ReadBool("ShowNightShadow", false);
    FShowOceanDepth = ReadBool("ShowOceanDepth", true);
    FShowRoutingPoints = ReadBool("ShowRoutingPoints", true);
    FShowRoutingPointName = ReadBool("ShowRoutingPointName", false);
    FShowTheSeas = ReadBool("ShowTheSeas", true);
    FShowPorts = ReadBool("ShowPorts", true);
    FShowPortNames = ReadBool("ShowPortNames", true);
    FShowSelectedPortNames = ReadBool("ShowSelectedPortNames", true);
    FShowWeather = ReadBool("ShowWeather", false);
    FShowSECAArea = ReadBool("ShowSECAArea", true);
    FShowLocalECAArea = ReadBool("ShowLocalECAArea", true);
    FShowChinaLocalECA = ReadBool("ShowChinaLocalECA", false);
    FShowJWCArea = ReadBool("ShowJWCArea", true);
    FViewINLIWL = ReadOrdinal("ViewINLIWL", vyeiitINL, vyeiitIWL);
    FShowHRAArea = ReadBool("ShowHRAArea", false);
    FShowERZArea = ReadBool("ShowERZArea", false);
    FShowWOAArea = ReadBool("ShowWOAArea", false);
    FShowTyphoon = ReadBool("ShowTyphoon", true);
    FShowIceLine = ReadBool("ShowIceLine", true);
    FShowPolarCode = ReadBool("ShowPolarCode", false);
    FShowPortTimeZone = ReadBool("ShowPortTimeZone", true);
    FShowFullCountryName = ReadBool("ShowFullCountryName", false);
    FUseDoverTSS = ReadBool("UseDoverTSS", true);
    FSECARegulatedByIMO = ReadBool("SECARegulatedByIMO", true);
    FSECARegulatedByEachCountry = ReadBool("SECARegulatedByEachCountry", true);
    FUseChinaLocalECA = ReadBool("UseChinaLocalECA", false);
    FShowBypassSECA = ReadBool("ShowBypassSECA", true);
    FAnimateVoyage = ReadBool("AnimateVoyage", false);
    FNoonReportNotice = ReadBool("NoonReportNotice", true);
    FShowVesselDirection = ReadBool("ShowVesselDirection", true);
    FSHWAutoUpdate = ReadBool("SHWAutoUpdate", false);
    FSHWAutoUpdateTerm = ReadInteger("SHWAutoUpdateTerm", 10);
    FShowCPVessel = ReadBool("ShowCPVessel", false);
    FShowLastNoonReportOnly = ReadBool("ShowLastNoonReportOnly", false);
    FShowNRDate = ReadBool("ShowNoonReportDate", true);
    FShowHireCEVILOHC = ReadBool("ShowHireCEVILOHC", false);

    PrepareNetworkOptions();

    FDisplayTimeType = ReadOrdinal("DisplayTimeType", vyedttPCTime, vyedttUTC);
    FTimeZoneGMT = TmtCustomUtils::LocalTimeGap();
    FShowRPHistory = ReadBool("ShowRPHistory", true);
    FDistanceUnit = ReadOrdinal("DistanceUnit", vyeduNM, vyeduKM);
}

void TvyOption::Save()
{
    TmtNetworkOptions &networkOptions = RequireNetworkOptions();
    // One write of the settings file for the options before the network settings.
    plat::RegistryBatch batch(plat::RegistryRoot::CurrentUser);
    TvyRegUtils::SetString(QStringLiteral("ProjectionClass"), FProjectionClass, kOptionKey);
    TvyRegUtils::SetString(QStringLiteral("MapSkin"), QString::number(FMapSkin), kOptionKey);
    WriteBool("ShowCountryNames", FShowCountryNames);
    WriteBool("ShowGraticule", FShowGraticule);
    WriteBool("ShowNightShadow", FShowNightShadow);
    WriteBool("ShowOceanDepth", FShowOceanDepth);
    WriteBool("ShowRoutingPoints", FShowRoutingPoints);
    WriteBool("ShowRoutingPointName", FShowRoutingPointName);
    WriteBool("ShowTheSeas", FShowTheSeas);
    WriteBool("ShowPorts", FShowPorts);
    WriteBool("ShowPortNames", FShowPortNames);
    WriteBool("ShowSelectedPortNames", FShowSelectedPortNames);
    WriteBool("ShowWeather", FShowWeather);
    WriteBool("ShowSECAArea", FShowSECAArea);
    WriteBool("ShowLocalECAArea", FShowLocalECAArea);
    WriteBool("ShowChinaLocalECA", FShowChinaLocalECA);
    WriteBool("ShowJWCArea", FShowJWCArea);
    WriteInteger("ViewINLIWL", FViewINLIWL);
    WriteBool("ShowHRAArea", FShowHRAArea);
    WriteBool("ShowERZArea", FShowERZArea);
    WriteBool("ShowWOAArea", FShowWOAArea);
    WriteBool("ShowTyphoon", FShowTyphoon);
    WriteBool("ShowIceLine", FShowIceLine);
    WriteBool("ShowPortTimeZone", FShowPortTimeZone);
    WriteBool("ShowFullCountryName", FShowFullCountryName);
    WriteBool("ShowPolarCode", FShowPolarCode);
    WriteBool("UseDoverTSS", FUseDoverTSS);
    WriteBool("SECARegulatedByIMO", FSECARegulatedByIMO);
    WriteBool("SECARegulatedByEachCountry", FSECARegulatedByEachCountry);
    WriteBool("UseChinaLocalECA", FUseChinaLocalECA);
    WriteBool("ShowBypassSECA", FShowBypassSECA);
    WriteBool("AnimateVoyage", FAnimateVoyage);
    WriteBool("NoonReportNotice", FNoonReportNotice);
    WriteBool("SHWAUtoUpdate", FSHWAutoUpdate);
    WriteInteger("SHWAutoUpdateTerm", FSHWAutoUpdateTerm);
    WriteBool("ShowCPVessel", FShowCPVessel);
    WriteBool("ShowHireCEVILOHC", FShowHireCEVILOHC);
    WriteBool("ShowLastNoonReportOnly", FShowLastNoonReportOnly);
    WriteBool("ShowNoonReportDate", FShowNRDate);
    WriteBool("ShowVesselDirection", FShowVesselDirection);
    // The network settings keep their values only once each is stored, so
    // they are stored one by one.
    batch.Commit();
    networkOptions.SaveSettings();
    WriteBool("ShowRPHistory", FShowRPHistory);
    WriteInteger("DistanceUnit", FDistanceUnit);
    Notify(vyessOptionChanged);
    Notify(vyessIceLineVisibleChanged);
}

void TvyOption::ApplyProjectionClass(const QString &AValue)
{
    const QString previous = FProjectionClass;
    FProjectionClass = AValue;
    TvyRegUtils::SetString(QStringLiteral("ProjectionClass"), AValue, kOptionKey);
    Notify(vyessOptionChanged);
    if (previous != AValue)
        Notify(vyessMapTypeChanged);
}

void TvyOption::ApplyMapSkin(TmtMapSkin AValue)
{
    FMapSkin = AValue;
    TvyRegUtils::SetString(QStringLiteral("MapSkin"), QString::number(AValue), kOptionKey);
    if (AValue == msLoadLineZone && FProjectionClass == kSpherical)
        ApplyProjectionClass(kMercator);
    else
        Notify(vyessOptionChanged);
}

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

void TvyOption::ApplyViewINLIWL(TvyeINLIWLType AValue)
{
    FViewINLIWL = AValue;
    WriteInteger("ViewINLIWL", AValue);
    Notify(vyessOptionChanged);
}

void TvyOption::ApplyDisplayTimeType(TvyeDisplayTimeType AValue)
{
    FDisplayTimeType = AValue;
    WriteInteger("DisplayTimeType", AValue);
}

void TvyOption::ApplyShowRPHistory(bool AValue)
{
    FShowRPHistory = AValue;
    WriteBool("ShowRPHistory", AValue);
}

void TvyOption::SetIsShipNet(bool AValue)
{
    FIsShipNet = AValue;
    Notify(vyessShipNetChanged);
}

void TvyOption::SetShowAllRoutingPoints(bool AValue)
{
    FShowAllRoutingPoints = AValue;
    Notify(vyessOptionChanged);
}
