/*
 * Turns routes into RDML documents and back, as plain UTF-8 XML for the ship network or as
 * enciphered files. Saving builds an XML tree from legs or ports, then either writes its text or
 * passes it through the ANSI code page and the cipher. Loading chooses the way back by the ending
 * of the file name, after which navigation options and legs are read separately from the same Body
 * element. Distances are measured anew from the way points when legs are read, so options that
 * should govern the measurement have to be applied first. Malformed XML ends in an exception.
 */
#include "vyRDMLUtil.h"

#include "AnsiCodePage.h"
#include "Base64.h"
#include "DelphiFormat.h"
#include "InstallationSettings.h"
#include "PositionRange.h"
#include "RC4.h"
#include "SaveFile.h"
#include "Shell.h"
#include "mtCustomPTDFile.h"
#include "mtCustomUtils.h"
#include "mtDataErrors.h"
#include "mtGlobeCalcUtil.h"
#include "mtGlobeSECAPolygonUtil.h"
#include "mtPGNFile.h"
#include "mtPTDFile.h"
#include "mtUtils.h"
#include "vyOption.h"
#include "vyUtils.h"
#include "vyVoyageFormulas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <pugixml.hpp>

#include <cmath>
#include <cstring>
#include <optional>
#include <sstream>

namespace {

using delphi::EConvertError;

constexpr char kTitle[] = "Halvex Distance Route Data Markup Language";
// IsShipNetRDML compares this with upper-cased text, so it has to stay in capitals.
constexpr char kShipNet[] = "SHIPNET";
constexpr char kShipwatchProgram[] = "HalvexShipwatch.exe";
// A four-byte ID and two eight-byte doubles: 4 + 8 + 8.
constexpr int kWPDataRecordSize = 20;

std::string Utf8(const QString &AText)
{
    return AText.toStdString();
}

// pugixml hands out an empty string for a missing node or text, so absent and empty elements look
// the same to the callers.
QString Text(const pugi::xml_node &ANode)
{
    return QString::fromUtf8(ANode.text().get());
}

QString Attribute(const pugi::xml_node &ANode, const char *AName)
{
    return QString::fromUtf8(ANode.attribute(AName).value());
}

void AddText(pugi::xml_node &AParent, const char *AName, const QString &AText)
{
    AParent.append_child(AName).text().set(Utf8(AText).c_str());
}

void AddAttribute(pugi::xml_node &ANode, const char *AName, const QString &AValue)
{
    ANode.append_attribute(AName).set_value(Utf8(AValue).c_str());
}

QString Dot(long double AValue)
{
    return mtUtils::FloatToStrDot(AValue);
}

// "True"/"False" in any letter case, or a number that is 0 for false.
std::optional<bool> TryReadBool(const QString &AText)
{
    const QString text = AText.trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    // Numbers come last: "-1" and "2" read as true and "0" as false, while "yes" fails every test
    // and gives no value, which ReadBool turns into an exception and ReadRoutingPoint into false.
    if (const auto number = delphi::TryStrToFloat(text))
        return *number != 0.0;
    return std::nullopt;
}

bool ReadBool(const QString &AText)
{
    if (const auto value = TryReadBool(AText))
        return *value;
    throw EConvertError(Utf8(QStringLiteral("'%1' is not a valid boolean value").arg(AText)));
}

QByteArray DocumentText(const pugi::xml_document &ADocument)
{
    std::ostringstream stream;
    ADocument.save(stream, "  ", pugi::format_default, pugi::encoding_utf8);
    const std::string text = stream.str();
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

void WriteFile(const QString &APath, const QByteArray &ABytes)
{
    QString error;
    if (!plat::WriteWhole(APath, ABytes, &error))
        throw EmtDataError(QStringLiteral("Cannot write the route file %1: %2").arg(APath, error));
}

// The text goes from UTF-8 to the ANSI code page before it is enciphered, and LoadDocument undoes
// the two steps in reverse. LoadDocument goes by the file name, so the path needs one of the
// endings in IsIncomingEnciphered for the file to be read back.
void WriteEnciphered(const QString &APath, const pugi::xml_document &ADocument)
{
    const QByteArray ansi = ToAnsi(QString::fromUtf8(DocumentText(ADocument)));
    WriteFile(APath, TvyRDMLUtil::CryptWholeFile(ansi));
}

// The encoding is fixed to UTF-8 whatever the XML declaration says, because LoadDocument has
// already converted deciphered text to it. The document is passed by pointer, since an
// xml_document cannot be copied and the nodes taken from it are only handles that end with it.
std::shared_ptr<pugi::xml_document> ParseBytes(const QByteArray &AUtf8, const QString &AFileName)
{
    auto document = std::make_shared<pugi::xml_document>();
    const pugi::xml_parse_result result =
        document->load_buffer(AUtf8.constData(), static_cast<std::size_t>(AUtf8.size()),
                              pugi::parse_default | pugi::parse_declaration, pugi::encoding_utf8);
    if (!result)
        throw EConvertError(Utf8(QStringLiteral("The route file %1 is not well-formed XML: %2 at offset %3")
                                     .arg(AFileName, QString::fromUtf8(result.description()))
                                     .arg(result.offset)));
    return document;
}

QByteArray ReadFile(const QString &AFileName)
{
    std::optional<QByteArray> bytes = plat::ReadWhole(AFileName);
    if (!bytes)
        throw EmtFileOpenError(QStringLiteral("Cannot open the route file %1").arg(AFileName));
    return *std::move(bytes);
}

bool IsIncomingEnciphered(const QString &AFileName)
{
    // The sibling programs name their files in lower case; another spelling
    // is a plain file.
    return AFileName.endsWith(QLatin1String("rdmldrk")) || AFileName.endsWith(QLatin1String("rdmldfx"))
           || AFileName.endsWith(QLatin1String("rdmldfxb"));
}

// The document of a route file; an empty enciphered file is deleted and
// gives an empty document.
std::shared_ptr<pugi::xml_document> LoadDocument(const QString &AFileName)
{
    const QByteArray bytes = ReadFile(AFileName);
    if (!IsIncomingEnciphered(AFileName))
        return ParseBytes(bytes, AFileName);
    // Parsing zero bytes would fail for want of a root element. The empty document has no Body
    // instead, so the options come back as nullopt and the legs as an empty list.
    if (bytes.isEmpty()) {
        QFile::remove(AFileName);
        return std::make_shared<pugi::xml_document>();
    }
    const QString text = FromAnsi(TvyRDMLUtil::CryptWholeFile(bytes));
    return ParseBytes(text.toUtf8(), AFileName);
}

pugi::xml_node NewRoot(pugi::xml_document &ADocument)
{
    return ADocument.append_child("RDML");
}

// Rhumb line, veer interval, piracy and canals come from the table's options, the local ECA rules
// and the Dover setting from the program-wide ones. ReadNavigationOptionByRDML looks for the same
// element names, so a name changed here alone would be passed over there without an error.
void AddNavigationOptions(pugi::xml_node &ABody, const TvyPortTableOptions &AOptions)
{
    const TvyOption &option = TvyOption::GetInstance();
    AddText(ABody, "Rhumbline", delphi::BoolText(AOptions.UseRhumbline()));
    AddText(ABody, "VeerInterval", QString::number(AOptions.VeerPointInterval()));
    AddText(ABody, "Piracy", QString::number(AOptions.FAntiPiracyType));
    AddText(ABody, "UseLocalECA", delphi::BoolText(option.SECARegulatedByEachCountry()));
    AddText(ABody, "UseChinaLocalECA", delphi::BoolText(option.UseChinaLocalECA()));
    AddText(ABody, "CanalBlock",
            mtUtils::GetCanalBlockStr(AOptions.IsPassingSuezCanal(), AOptions.IsPassingPanamaCanal()));
    AddText(ABody, "KielAllowed", delphi::BoolText(AOptions.IsPassingKielCanal()));
    AddText(ABody, "EnglishChannel", delphi::BoolText(option.UseDoverTSS()));
}

void AddWayPointBase(pugi::xml_node &ANode, const _WAYPOINT &AWayPoint)
{
    AddAttribute(ANode, "wpid", QString::number(AWayPoint.ID));
    AddAttribute(ANode, "name", AWayPoint.Name.trimmed());
    AddAttribute(ANode, "lon", Dot(AWayPoint.Longitude));
    AddAttribute(ANode, "lat", Dot(AWayPoint.Latitude));
}

// The ship network wants, per way point, the step from the one before, the
// run since the last routing point (on routing points and the leg's end)
// and whether the point lies in an ECA.
void AddShipNetWayPoints(pugi::xml_node &AList, const std::vector<_WAYPOINT> &AWayPoints, TmtPGNFile &APGNFile)
{
    const TmtPolygonList &areas = APGNFile.GetSECAArrayList();
    long double run = 0.0L;
    // Steps of 0, 10, 5 and 7 with a routing point in second place give distances 0, 10, 0 and 12:
    // the run is written and set back at the routing point, and the last point closes what has
    // gathered since.
    for (std::size_t i = 0; i < AWayPoints.size(); ++i) {
        const _WAYPOINT &point = AWayPoints[i];
        const long double step = i == 0 ? 0.0L
                                        : TmtGlobeCalcUtil::GetDistanceLLToLL(
                                            AWayPoints[i - 1].Longitude, AWayPoints[i - 1].Latitude, point.Longitude,
                                            point.Latitude, false, TAtlasUnitTypes::NauticalMile, 0);
        run += step;
        // The mark in the name decides here, not the port data, so a routing point whose name
        // lacks "(RP)" counts as an ordinary way point.
        const bool isRoutingPoint = point.Name.trimmed().endsWith(QLatin1String("(RP)"));
        const bool closesRun = isRoutingPoint || i + 1 == AWayPoints.size();
        const QString distance = closesRun ? Dot(run) : QStringLiteral("0");
        if (closesRun)
            run = 0.0L;
        const QString seca = delphi::LowerBoolText(IsPointInSecaPolygons(areas, point.Longitude, point.Latitude));

        pugi::xml_node node = AList.append_child("WayPoint");
        AddWayPointBase(node, point);
        AddAttribute(node, "waypoint_distance", Dot(step));
        if (isRoutingPoint) {
            AddAttribute(node, "seca", seca);
            AddAttribute(node, "distance", distance);
        } else {
            AddAttribute(node, "distance", distance);
            AddAttribute(node, "seca", seca);
        }
    }
}

// The way point's name is written twice, as name by AddWayPointBase and as wp_name, and
// ReadRoutingPoint takes the second. The routing point's own name is a separate field and goes
// into rp_name.
void AddRoutingPoints(pugi::xml_node &ASection, const std::vector<TmtrRoutingPoint> &ARoutingPoints)
{
    pugi::xml_node list = ASection.append_child("RPList");
    for (const TmtrRoutingPoint &routingPoint : ARoutingPoints) {
        pugi::xml_node node = list.append_child("RP");
        AddWayPointBase(node, routingPoint.WayPoint);
        AddAttribute(node, "wp_name", routingPoint.WayPoint.Name.trimmed());
        AddAttribute(node, "changed", delphi::LowerBoolText(routingPoint.Changed));
        AddAttribute(node, "rp_name", routingPoint.Name.trimmed());
    }
}

void AddSection(pugi::xml_node &ABody, const _DISTANCE_DATA &ALeg, TmtPGNFile &APGNFile, bool AIsShipNet)
{
    pugi::xml_node section = ABody.append_child("Section");
    AddText(section, "FromPort", ALeg.FromPort.trimmed());
    AddText(section, "ToPort", ALeg.ToPort.trimmed());
    AddText(section, "Distance", Dot(ALeg.Distance));
    AddText(section, "DistanceSECA", Dot(ALeg.SecaDistance));
    pugi::xml_node list = section.append_child("WPList");
    if (AIsShipNet) {
        AddShipNetWayPoints(list, ALeg.WayPoints, APGNFile);
        // Ship network sections end without an RPList, so reading one back derives its routing
        // points from the port data.
        return;
    }
    for (const _WAYPOINT &point : ALeg.WayPoints) {
        pugi::xml_node node = list.append_child("WayPoint");
        AddWayPointBase(node, point);
    }
    AddRoutingPoints(section, ALeg.RoutingPointArray);
}

void AddPort(pugi::xml_node &ABody, const IvyPortData &APort)
{
    // Only a vyeptPort entry is asked for its port record. Other kinds, and a null record, are
    // written with 0 for both wpid and port_id, while the position comes from PlaceOf for every
    // kind.
    const PPTD_PORT port = APort.GetPortType() == vyeptPort ? APort.GetPort() : nullptr;
    const TGeoPoint where = PlaceOf(APort);
    pugi::xml_node node = ABody.append_child("Port");
    AddAttribute(node, "name", APort.GetName());
    AddAttribute(node, "wpid", QString::number(port ? port->WPID : 0));
    AddAttribute(node, "port_id", QString::number(port ? port->ID : 0));
    AddAttribute(node, "lat", Dot(where.Latitude));
    AddAttribute(node, "lon", Dot(where.Longitude));
}

QString VesselTime(delphi::TDateTime ATime)
{
    return TmtCustomUtils::GetTimeStr(QStringLiteral("yyyy-MM-dd HH:mm"), ATime, 0.0, false);
}

void AddVessel(pugi::xml_node &ABody, const TmtrAISVessel &AVessel)
{
    pugi::xml_node node = ABody.append_child("AISVessel");
    AddAttribute(node, "id", QString::number(AVessel.ID));
    AddAttribute(node, "vesselName", AVessel.Name);
    AddAttribute(node, "type", AVessel.VesselType);
    AddAttribute(node, "destinationWaypointId", QString::number(AVessel.DestinationWPID));
    AddAttribute(node, "destination", AVessel.Destination);
    AddAttribute(node, "callSign", AVessel.CallSign);
    // Left out rather than written as 0 when unknown, so a reader can tell the two apart.
    if (AVessel.HasDWT)
        AddAttribute(node, "dwt", Dot(AVessel.DWT));
    AddAttribute(node, "received", VesselTime(AVessel.ReceivedTime));
    AddAttribute(node, "captainETA", VesselTime(AVessel.CaptainETA));
    AddAttribute(node, "flag", AVessel.Flag);
    AddAttribute(node, "mmsi", QString::number(AVessel.MMSI));
    AddAttribute(node, "imo", QString::number(AVessel.IMO));
    AddAttribute(node, "speed", Dot(AVessel.Speed));
    AddAttribute(node, "lat", Dot(AVessel.Position.Latitude));
    AddAttribute(node, "lon", Dot(AVessel.Position.Longitude));
    AddAttribute(node, "course", Dot(AVessel.Angle));
    AddAttribute(node, "draft", Dot(AVessel.Draft));
    AddAttribute(node, "navigationalStatus", AVessel.Status);
    AddAttribute(node, "isValid", delphi::LowerBoolText(AVessel.IsValid));
}

// A position the measurement cannot take fails the reading as a number that
// is not one does.
void RequireInRange(const _WAYPOINT &APoint)
{
    RequireWayPointInRange(APoint.ID, APoint.Longitude, APoint.Latitude, QStringLiteral("the route file"));
}

_WAYPOINT ReadWayPoint(const pugi::xml_node &ANode)
{
    _WAYPOINT point;
    point.ID = delphi::StrToInt(Attribute(ANode, "wpid"));
    point.Name = Attribute(ANode, "name");
    point.Longitude = mtUtils::StrToFloatAny(Attribute(ANode, "lon"));
    point.Latitude = mtUtils::StrToFloatAny(Attribute(ANode, "lat"));
    RequireInRange(point);
    return point;
}

TmtrRoutingPoint ReadRoutingPoint(const pugi::xml_node &ANode)
{
    TmtrRoutingPoint routingPoint;
    routingPoint.WayPoint.ID = delphi::StrToInt(Attribute(ANode, "wpid"));
    routingPoint.WayPoint.Name = Attribute(ANode, "wp_name");
    routingPoint.WayPoint.Longitude = mtUtils::StrToFloatAny(Attribute(ANode, "lon"));
    routingPoint.WayPoint.Latitude = mtUtils::StrToFloatAny(Attribute(ANode, "lat"));
    routingPoint.Name = Attribute(ANode, "rp_name");
    // A flag that is missing or unreadable counts as unchanged and does not fail the file, as it
    // would through ReadBool.
    routingPoint.Changed = TryReadBool(Attribute(ANode, "changed")).value_or(false);
    RequireInRange(routingPoint.WayPoint);
    return routingPoint;
}

// Routing points that a file without an RPList implies: inner way points
// that are routing points of the port data, the first and the last two aside.
std::vector<TmtrRoutingPoint> DeriveRoutingPoints(const std::vector<_WAYPOINT> &AWayPoints, const TmtPTDFile &APTDFile)
{
    std::vector<TmtrRoutingPoint> routingPoints;
    const std::size_t count = AWayPoints.size();
    // With five way points the loop visits 1 and 2, and with fewer than four it visits none. The
    // sum stands on the left because count - 3 would wrap around to a huge unsigned number for
    // lists of fewer than three.
    for (std::size_t i = 1; i + 3 <= count; ++i) {
        const _WAYPOINT &point = AWayPoints[i];
        if (!APTDFile.IsRoutingPoint(point.ID))
            continue;
        routingPoints.push_back({point, TvyUtils::GetRPName(APTDFile.GetRoutingPoint(point.ID), false), false});
    }
    return routingPoints;
}

_DISTANCE_DATA ReadSection(const pugi::xml_node &ASection, const TmtPTDFile &APTDFile, TmtPGNFile &APGNFile,
                           const TvyPortTableOptions &AOptions)
{
    // WPList and WPData both replace the way points, so the later of the two in the file wins,
    // whereas several RPLists would add up. Other elements, Distance and DistanceSECA among them,
    // are skipped.
    _DISTANCE_DATA leg;
    for (const pugi::xml_node &child : ASection.children()) {
        const std::string_view name = child.name();
        if (name == "FromPort") {
            leg.FromPort = Text(child);
        } else if (name == "ToPort") {
            leg.ToPort = Text(child);
        } else if (name == "WPList") {
            leg.WayPoints.clear();
            for (const pugi::xml_node &point : child.children())
                if (point.type() == pugi::node_element)
                    leg.WayPoints.push_back(ReadWayPoint(point));
        } else if (name == "WPData") {
            leg.WayPoints = TvyRDMLUtil::DecodeWPData(Text(child));
        } else if (name == "RPList") {
            for (const pugi::xml_node &point : child.children())
                if (point.type() == pugi::node_element)
                    leg.RoutingPointArray.push_back(ReadRoutingPoint(point));
        }
    }
    // A position the measurement cannot take fails the reading as a number
    // that is not one does.
    for (const _WAYPOINT &point : leg.WayPoints)
        if (!(std::fabs(point.Longitude) <= 180.0 && std::fabs(point.Latitude) <= 90.0))
            throw EConvertError(
                Utf8(QStringLiteral("A way point of the route file lies outside the globe: %1").arg(point.ID)));
    // The array being empty is the test, so an RPList without entries is treated like one that is
    // missing.
    if (leg.RoutingPointArray.empty())
        leg.RoutingPointArray = DeriveRoutingPoints(leg.WayPoints, APTDFile);
    // Comes last because it is handed the finished way points. The rhumb line and veer settings
    // are the caller's, not those in the file, so one file can measure differently under different
    // options.
    MeasureLeg(leg, APGNFile.GetSECAArrayList(), AOptions.UseRhumbline(), AOptions.VeerPointInterval());
    return leg;
}

// Each step on a null node yields a null node again, so a document without a root or Body gives an
// empty handle that callers can test or loop over.
pugi::xml_node BodyOf(const pugi::xml_document &ADocument)
{
    return ADocument.document_element().child("Body");
}

} // namespace

// RC4 combines the data with a key stream by exclusive or, so this one call both enciphers and
// deciphers, and the length does not change.
QByteArray TvyRDMLUtil::CryptWholeFile(const QByteArray &AData)
{
    if (AData.isEmpty())
        return {};
    return Rc4CryptBuffer(InstallationSettings::RouteKey(), AData);
}

std::vector<_WAYPOINT> TvyRDMLUtil::DecodeWPData(const QString &AText)
{
    // Line ends are first brought down to LF and then up to CRLF, so that a CRLF already in the
    // text does not become CR CR LF.
    QString text = AText;
    // Blocks from some producers break their lines with bare LF.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    const QByteArray cipher = Base64Decode(text.toLatin1());
    const QByteArray plain =
        cipher.isEmpty() ? QByteArray() : Rc4CryptBuffer(InstallationSettings::WayPointKey(), cipher);
    std::vector<_WAYPOINT> points;
    // Stops when fewer than 20 bytes remain: 45 bytes give two points, and the last five are
    // passed over.
    for (qsizetype offset = 0; offset + kWPDataRecordSize <= plain.size(); offset += kWPDataRecordSize) {
        const char *record = plain.constData() + offset;
        _WAYPOINT point;
        // Copied bytewise because the doubles at offsets 4 and 12 need not be aligned for direct
        // reading; the bytes are taken in the machine's own order. The record holds no name, so
        // the point's Name is left as constructed.
        std::memcpy(&point.ID, record, sizeof(std::int32_t));
        std::memcpy(&point.Longitude, record + 4, sizeof(double));
        std::memcpy(&point.Latitude, record + 12, sizeof(double));
        RequireInRange(point);
        points.push_back(point);
    }
    return points;
}

// AIsNormarRDML picks the whole form of the file. True gives plain XML with the ship network as
// author, distances and ECA marks per way point, and no navigation options; false gives an
// enciphered file with options and routing points, which is then opened.
void TvyRDMLUtil::SaveRDML(const QString &ASavePath, const std::vector<_DISTANCE_DATA> &ADistanceDataArray,
                           const IvyPortTableTotal &ATotalInfo, const TvyPortTableOptions &APortTableOptions,
                           TmtPGNFile &APGNFile, bool AIsNormarRDML)
{
    const std::shared_ptr<pugi::xml_document> document = mtUtils::CreateXMLDocument();
    pugi::xml_node root = NewRoot(*document);
    pugi::xml_node header = root.append_child("Header");
    AddText(header, "Title", QString::fromLatin1(kTitle));
    AddText(header, "Author", AIsNormarRDML ? QString::fromLatin1(kShipNet) : QString());

    pugi::xml_node body = root.append_child("Body");
    AddText(body, "TotalDistance", Dot(ATotalInfo.GetDistanceValue()));
    AddText(body, "TotalDistnaceSECA", Dot(ATotalInfo.GetSECAValue()));
    AddText(body, "Speed", Dot(APortTableOptions.DefaultSpeed()));
    if (!AIsNormarRDML)
        AddNavigationOptions(body, APortTableOptions);
    for (const _DISTANCE_DATA &leg : ADistanceDataArray)
        AddSection(body, leg, APGNFile, AIsNormarRDML);

    if (AIsNormarRDML) {
        WriteFile(ASavePath, DocumentText(*document));
        return;
    }
    WriteEnciphered(ASavePath, *document);
    if (QFileInfo::exists(ASavePath))
        plat::Shell::Open(QUrl::fromLocalFile(ASavePath));
}

// Writes places to be routed rather than a finished route: with no Section element in it,
// GetDistanceArrayFromRDML finds no legs. Null entries are skipped, and the vessel is added only
// on request.
void TvyRDMLUtil::SaveRDML(const QString &ASavePath, const std::vector<std::shared_ptr<IvyPortData>> &APortDataArray,
                           const TmtrAISVessel &AAISVessel, bool AIncludeVessel,
                           const TvyPortTableOptions &APortTableOptions)
{
    const std::shared_ptr<pugi::xml_document> document = mtUtils::CreateXMLDocument();
    pugi::xml_node root = NewRoot(*document);
    pugi::xml_node header = root.append_child("Header");
    AddText(header, "Title", QString::fromLatin1(kTitle));
    pugi::xml_node body = root.append_child("Body");
    AddText(body, "Speed", Dot(APortTableOptions.DefaultSpeed()));
    AddNavigationOptions(body, APortTableOptions);
    for (const std::shared_ptr<IvyPortData> &port : APortDataArray)
        if (port)
            AddPort(body, *port);
    if (AIncludeVessel)
        AddVessel(body, AAISVessel);
    WriteEnciphered(ASavePath, *document);

    // The file is saved whether or not the program is installed; an empty folder only means that
    // nothing is started. The saved path is the one argument passed to the program.
    const QString installDir = ShipwatchInstallDir();
    if (installDir.isEmpty() || !QFileInfo::exists(ASavePath))
        return;
    plat::Shell::Run(QDir(installDir).filePath(QString::fromLatin1(kShipwatchProgram)), {ASavePath});
}

// The ending test also keeps enciphered files out of the plain parser, since "rdmldrk" does not
// end in "rdml". Broken XML in a file that passes the test throws instead of giving false.
bool TvyRDMLUtil::IsShipNetRDML(const QString &AFileName)
{
    if (!AFileName.endsWith(QLatin1String("rdml"), Qt::CaseInsensitive) || !QFileInfo::exists(AFileName))
        return false;
    const std::shared_ptr<pugi::xml_document> document = ParseBytes(ReadFile(AFileName), AFileName);
    const pugi::xml_node author = document->document_element().child("Header").child("Author");
    return author && Text(author).trimmed().toUpper() == QLatin1String(kShipNet);
}

std::optional<TvyRDMLUtil::TNavigationOptions>
TvyRDMLUtil::ReadNavigationOptionByRDML(const QString &AFileName, const TvyPortTableOptions &APortTableOptions)
{
    const std::shared_ptr<pugi::xml_document> document = LoadDocument(AFileName);
    const pugi::xml_node body = BodyOf(*document);
    if (!body)
        return std::nullopt;

    const TvyOption &option = TvyOption::GetInstance();
    // Begins with the current values, so an element missing from the file leaves its setting
    // unchanged. The loop changes only this copy, and an exception halfway through leaves the
    // caller's and the program's options as they were.
    TNavigationOptions read{APortTableOptions, option.SECARegulatedByEachCountry(), option.UseChinaLocalECA(),
                            option.UseDoverTSS()};
    TvyPortTableOptions &options = read.PortTableOptions;
    for (const pugi::xml_node &child : body.children()) {
        const std::string_view name = child.name();
        const QString text = Text(child);
        if (name == "Rhumbline") {
            options.SetUseRhumbline(ReadBool(text));
        } else if (name == "VeerInterval") {
            options.SetVeerPointInterval(delphi::StrToInt(text));
        } else if (name == "Piracy") {
            options.FAntiPiracyType = static_cast<std::uint8_t>(delphi::StrToInt(text));
        } else if (name == "UseLocalECA") {
            read.SECARegulatedByEachCountry = ReadBool(text);
        } else if (name == "UseChinaLocalECA") {
            read.UseChinaLocalECA = ReadBool(text);
        } else if (name == "CanalBlock") {
            // The text names what is blocked: "SUEZ" bars Suez and leaves Panama open, "NONE"
            // leaves both open, and a word other than these and "PANAMA" bars both.
            const QString block = text.toUpper();
            options.SetIsPassingSuezCanal(block == QLatin1String("NONE") || block == QLatin1String("PANAMA"));
            options.SetIsPassingPanamaCanal(block == QLatin1String("NONE") || block == QLatin1String("SUEZ"));
        } else if (name == "KielAllowed") {
            options.SetIsPassingKielCanal(ReadBool(text));
        } else if (name == "EnglishChannel") {
            read.UseDoverTSS = ReadBool(text);
        } else if (name == "Speed") {
            options.SetDefaultSpeed(mtUtils::StrToFloatAny(text));
        }
    }
    return read;
}

// The table's options change only in memory here, and keeping them is left to the caller; the
// program-wide ones are saved at once, after all three are set.
void TvyRDMLUtil::CommitNavigationOptions(const TNavigationOptions &AOptions, TvyPortTableOptions &APortTableOptions)
{
    APortTableOptions = AOptions.PortTableOptions;
    TvyOption &option = TvyOption::GetInstance();
    option.SetSECARegulatedByEachCountry(AOptions.SECARegulatedByEachCountry);
    option.SetUseChinaLocalECA(AOptions.UseChinaLocalECA);
    option.SetUseDoverTSS(AOptions.UseDoverTSS);
    option.Save();
}

// Reading finishes before anything is committed, so a file that fails to read changes no option,
// and one without a Body is passed over quietly.
void TvyRDMLUtil::ApplyNavigationOptionByRDML(const QString &AFileName, TvyPortTableOptions &APortTableOptions)
{
    if (const std::optional<TNavigationOptions> read = ReadNavigationOptionByRDML(AFileName, APortTableOptions))
        CommitNavigationOptions(*read, APortTableOptions);
}

std::vector<_DISTANCE_DATA> TvyRDMLUtil::GetDistanceArrayFromRDML(const QString &AFileName, const TmtPTDFile &APTDFile,
                                                                  TmtPGNFile &APGNFile,
                                                                  const TvyPortTableOptions &APortTableOptions)
{
    // Held until the loop ends, because the section nodes are only handles into this document. A
    // section that fails to read throws, and the legs read before it are lost.
    const std::shared_ptr<pugi::xml_document> document = LoadDocument(AFileName);
    std::vector<_DISTANCE_DATA> legs;
    for (const pugi::xml_node &section : BodyOf(*document).children("Section"))
        legs.push_back(ReadSection(section, APTDFile, APGNFile, APortTableOptions));
    return legs;
}
