/*
 * Turns one reply of the distance service into the legs of a route. ImportResponseXML picks the
 * result set of the wanted kind and has ReadSection build a leg from each "Section"; the way
 * points of a leg come as a plain list or as an enciphered block, and both readers pass each point
 * through the same range check. The legs gather in a local vector and replace the stored ones only
 * after the last section was read. NameLegEnds is a separate step for after the import, since it
 * needs both the port names and the points.
 */
#include "mtDistanceService.h"

#include "Base64.h"
#include "InstallationSettings.h"
#include "PositionRange.h"
#include "RC4.h"
#include "mtError.h"
#include "mtUtils.h"

#include <QtEndian>

#include <pugixml.hpp>

#include <bit>

namespace {

// A record is a 4-byte id and two 8-byte doubles, 4 + 8 + 8 = 20, so its fields start at offsets
// 0, 4 and 12.
constexpr int kWayPointRecordSize = 20;

QString AttributeText(const pugi::xml_node &ANode, const char *AName)
{
    return QString::fromUtf8(ANode.attribute(AName).value());
}

QString NodeText(const pugi::xml_node &ANode)
{
    return QString::fromUtf8(ANode.text().get());
}

// Takes "true" and "false" in any case, else a number: "1" and "-1" give true, "0" and text that
// is no number give false.
bool BooleanText(const QString &AText)
{
    const QString text = AText.trimmed();
    if (text.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0)
        return false;
    const auto number = delphi::TryStrToFloat(text);
    return number && *number != 0.0;
}

// Only a failed conversion yields the fallback. A way point without a usable id thus gets 0, and a
// result set without a usable kind gets -1, which matches nothing.
int IntegerOr(const QString &AText, int AFallback)
{
    try {
        return delphi::StrToInt(AText);
    } catch (const delphi::EConvertError &) {
        return AFallback;
    }
}

double ReadLittleEndianDouble(const char *ABytes)
{
    // The bytes are put in host order as an integer first and only then taken as the bits of a
    // double.
    return std::bit_cast<double>(qFromLittleEndian<quint64>(ABytes));
}

// A way point the measurement cannot take is refused as a number that is not
// one: the reading stops before any leg of the reply is kept.
const _WAYPOINT &InRange(const _WAYPOINT &APoint)
{
    RequireWayPointInRange(APoint.ID, APoint.Longitude, APoint.Latitude, QStringLiteral("the distance reply"));
    return APoint;
}

std::vector<_WAYPOINT> ReadWayPointList(const pugi::xml_node &AList)
{
    std::vector<_WAYPOINT> points;
    for (const pugi::xml_node child : AList.children()) {
        // Comments and text between the elements are nodes too and would otherwise be read as way
        // points.
        if (child.type() != pugi::node_element)
            continue;
        _WAYPOINT point;
        point.ID = IntegerOr(AttributeText(child, "wpid"), 0);
        point.Name = AttributeText(child, "name");
        point.Longitude = mtUtils::StrToFloatAny(AttributeText(child, "lon"));
        point.Latitude = mtUtils::StrToFloatAny(AttributeText(child, "lat"));
        points.push_back(InRange(point));
    }
    return points;
}

// Child names match without regard to case and unknown ones are skipped. "WPList" and "WPData"
// fill the same field, so the later one wins when a section holds both.
_DISTANCE_DATA ReadSection(const pugi::xml_node &ASection)
{
    _DISTANCE_DATA leg;
    for (const pugi::xml_node child : ASection.children()) {
        if (child.type() != pugi::node_element)
            continue;
        const QString name = QString::fromUtf8(child.name());
        const auto is = [&name](const char *AName) {
            return name.compare(QLatin1String(AName), Qt::CaseInsensitive) == 0;
        };
        if (is("FromPort"))
            leg.FromPort = NodeText(child);
        else if (is("ToPort"))
            leg.ToPort = NodeText(child);
        else if (is("Distance"))
            leg.Distance = mtUtils::StrToFloatAny(NodeText(child));
        else if (is("SecaDistance"))
            leg.SecaDistance = mtUtils::StrToFloatAny(NodeText(child));
        else if (is("WPList"))
            leg.WayPoints = ReadWayPointList(child);
        else if (is("WPData"))
            leg.WayPoints = DecodeWayPointData(NodeText(child));
    }
    return leg;
}

} // namespace

std::vector<_WAYPOINT> DecodeWayPointData(const QString &AText)
{
    const QByteArray enciphered = Base64Decode(AText.toLatin1());
    if (enciphered.isEmpty())
        return {};
    const QByteArray plain = Rc4CryptBuffer(InstallationSettings::WayPointKey(), enciphered);
    std::vector<_WAYPOINT> points;
    // Only whole records are read: 50 bytes give the offsets 0 and 20, and at 40 the test 40 + 20
    // <= 50 ends the loop.
    for (qsizetype offset = 0; offset + kWayPointRecordSize <= plain.size(); offset += kWayPointRecordSize) {
        const char *record = plain.constData() + offset;
        _WAYPOINT point;
        point.ID = qFromLittleEndian<qint32>(record);
        point.Longitude = ReadLittleEndianDouble(record + 4);
        point.Latitude = ReadLittleEndianDouble(record + 12);
        points.push_back(InRange(point));
    }
    return points;
}

TDistanceData::TDistanceData()
{
    ClearDistanceData();
}

void TDistanceData::ClearDistanceData()
{
    FItems.clear();
    FTotalDistance = 0.0L;
    FProductCode.clear();
    FCrossSECA = false;
}

bool TDistanceData::ImportResponseXML(const pugi::xml_document &AXMLDocument, TmtBypassSECAType ABypassSECAType)
{
    // The first element below the root is the result, whatever its name.
    const pugi::xml_node result = AXMLDocument.document_element().find_child(
        [](const pugi::xml_node &ANode) { return ANode.type() == pugi::node_element; });
    if (!result)
        throw EmtError(QStringLiteral("The distance reply holds no result element."));
    FProductCode = AttributeText(result, "pcode");
    FCrossSECA = BooleanText(AttributeText(result, "crossSECA"));
    FTotalDistance = 0.0L;

    pugi::xml_node set;
    // Tells a reply without sets, which raises, from one that merely lacks the wanted kind, which
    // returns false.
    bool anySet = false;
    for (const pugi::xml_node child : result.children()) {
        if (child.type() != pugi::node_element)
            continue;
        anySet = true;
        const int kind = IntegerOr(AttributeText(child, "bypassSECAOption"), -1);
        // The first matching set wins. The test for >= 0 keeps a set with an unreadable kind out,
        // whatever value is asked for.
        if (kind >= 0 && kind == static_cast<int>(ABypassSECAType)) {
            set = child;
            break;
        }
    }
    if (!anySet)
        throw EmtError(QStringLiteral("The result element of the distance reply holds no result set."));
    // By now the product code and the SECA flag are those of the new reply and the total is 0,
    // while the legs are still the former ones.
    if (!set)
        return false;

    FTotalDistance = mtUtils::StrToFloatAny(AttributeText(set, "totalDistance"));
    std::vector<_DISTANCE_DATA> legs;
    for (const pugi::xml_node section : set.children("Section"))
        legs.push_back(ReadSection(section));
    // A bad number in a later section raises before this line, so the legs are replaced as a whole
    // or not at all.
    FItems = std::move(legs);
    return true;
}

void TDistanceData::NameLegEnds()
{
    // A leg with a single way point ends up with the name of ToPort, because first and last are
    // the same point. Legs without points are skipped, as front() and back() need at least one.
    for (_DISTANCE_DATA &leg : FItems) {
        if (leg.WayPoints.empty())
            continue;
        leg.WayPoints.front().Name = leg.FromPort;
        leg.WayPoints.back().Name = leg.ToPort;
    }
}
