/*
 * Turns free text into a geographic point, a point into degree text and a fixed table into
 * time-zone entries. ParseCoordinateText tries six patterns in turn, and the index of the first
 * match picks the reader, which takes its numbers from named groups through GroupValue and
 * ReadDotDecimal. A reader answers false when a number or a range check fails, and the caller's
 * point then stays untouched. FillTimeZoneList reads its table with the same number reader, so
 * neither path depends on the user's locale.
 */
#include "mtCoordinateText.h"

#include "DelphiNumerics.h"
#include "mtCustomUtils.h"

#include <QLocale>
#include <QRegularExpression>

#include <array>
#include <cmath>
#include <optional>

namespace {

// The separator between latitude and longitude: "/" or "," with optional
// blanks around it, or blanks alone.
#define COORD_SEP R"(((\s*(\/|\,)\s*)|\s+))"
#define COORD_LATDIR R"((?<latdir>N|S|n|s))"
#define COORD_LONDIR R"((?<londir>W|E|w|e))"
#define COORD_MIN_MARK "(\u2032|')"
#define COORD_SEC_MARK "(\u2033|\")"

// The index is a contract with the switch in ParseCoordinateText, and the group names are one with
// the readers, so a pattern cannot be moved or a group renamed on its own. The array is built on
// the first call and kept, which keeps the returned reference valid.
const QRegularExpression &Notation(int AIndex)
{
    // Anchors at both ends make a match cover the whole text. In the last two patterns the
    // direction group may be empty, which IsNegative takes as north or east.
    static const std::array<QRegularExpression, 6> patterns = {
        QRegularExpression(
            QString::fromUtf8(R"(^\s*(?<v1>-?\d{1,3}(\.\d+)?)°?)" COORD_SEP R"((?<v2>-?\d{1,3}(\.\d+)?)°?\s*$)")),
        QRegularExpression(QString::fromUtf8(R"(^\s*(?<latval>\d{1,2}(\.\d+)?)\s*)" COORD_LATDIR COORD_SEP
                                             R"((?<lonval>\d{1,3}(\.\d+)?)\s*)" COORD_LONDIR R"(\s*$)")),
        QRegularExpression(QString::fromUtf8(
            R"(^\s*(?<lat1>\d{1,2})°\s*(?<lat2>\d{1,2}))" COORD_MIN_MARK R"(\s*(?<lat3>\d{1,2}(\.\d+)?))" COORD_SEC_MARK
            R"(\s*)" COORD_LATDIR COORD_SEP R"((?<lon1>\d{1,3})°\s*(?<lon2>\d{1,2}))" COORD_MIN_MARK
            R"(\s*(?<lon3>\d{1,2}(\.\d+)?))" COORD_SEC_MARK R"(\s*)" COORD_LONDIR R"(\s*$)")),
        QRegularExpression(
            QString::fromUtf8(R"(^\s*(?<lat1>\d{1,2})°\s*(?<lat2>\d{1,2}(\.\d+)?)\s*)" COORD_LATDIR COORD_SEP
                              R"((?<lon1>\d{1,3})°\s*(?<lon2>\d{1,2}(\.\d+)?)\s*)" COORD_LONDIR R"(\s*$)")),
        QRegularExpression(QString::fromUtf8(
            R"(^\s*(?<latdir>(N|S|n|s|-)?)\s*(?<lat1>\d{1,2})°\s*(?<lat2>\d{1,2}))" COORD_MIN_MARK COORD_SEP
            R"((?<londir>(W|E|w|e|-)?)\s*(?<lon1>\d{1,3})°\s*(?<lon2>\d{1,2}))" COORD_MIN_MARK R"(\s*$)")),
        QRegularExpression(
            QString::fromUtf8(R"(^\s*(?<latdir>(N|S|n|s|-)?)(?<lat1>\d{1,2})°\s*(?<lat2>\d{1,2}))" COORD_MIN_MARK
                              R"(\s*(?<lat3>\d{1,2}(\.\d+)?))" COORD_SEC_MARK COORD_SEP
                              R"((?<londir>(W|E|w|e|-)?)(?<lon1>\d{1,3})°\s*(?<lon2>\d{1,2}))" COORD_MIN_MARK
                              R"(\s*(?<lon3>\d{1,2}(\.\d+)?))" COORD_SEC_MARK R"(\s*$)")),
    };
    return patterns.at(std::size_t(AIndex));
}

#undef COORD_SEP
#undef COORD_LATDIR
#undef COORD_LONDIR
#undef COORD_MIN_MARK
#undef COORD_SEC_MARK

// Turns the exception of ReadDotDecimal into an empty result, so that the readers can refuse a
// text without unwinding. A group that captured nothing also ends up empty here.
std::optional<double> GroupValue(const QRegularExpressionMatch &AMatch, const char *AName)
{
    try {
        return ReadDotDecimal(AMatch.captured(QString::fromLatin1(AName)));
    } catch (const delphi::EConvertError &) {
        return std::nullopt;
    }
}

// AWest is the letter that means negative: the callers pass W for a longitude and S for a
// latitude. Case does not matter, and an empty direction counts as positive.
bool IsNegative(const QRegularExpressionMatch &AMatch, const char *AName, QChar AWest)
{
    const QString direction = AMatch.captured(QString::fromLatin1(AName));
    return direction == QLatin1String("-") || direction.compare(QString(AWest), Qt::CaseInsensitive) == 0;
}

// Degrees with minutes and, for the second-bearing notations, seconds.
std::optional<double> Degrees(const QRegularExpressionMatch &AMatch, const char *ADeg, const char *AMin,
                              const char *ASec)
{
    const std::optional<double> degrees = GroupValue(AMatch, ADeg);
    const std::optional<double> minutes = GroupValue(AMatch, AMin);
    const std::optional<double> seconds = ASec != nullptr ? GroupValue(AMatch, ASec) : std::optional<double>(0.0);
    if (!degrees || !minutes || !seconds)
        return std::nullopt;
    // For 35° 30' 15" this is 35 + 0.5 + 0.0041667 = 35.5041667. The sign is applied later by the
    // caller.
    return *degrees + *minutes / 60.0 + *seconds / 3600.0;
}

bool ReadTwoNumbers(const QRegularExpressionMatch &AMatch, TGeoPoint &APoint)
{
    const std::optional<double> v1 = GroupValue(AMatch, "v1");
    const std::optional<double> v2 = GroupValue(AMatch, "v2");
    if (!v1 || !v2)
        return false;
    // A latitude cannot exceed 90, so two larger numbers leave no candidate for it.
    if (std::abs(*v1) > 90 && std::abs(*v2) > 90)
        return false;
    if (std::abs(*v1) > 180 || std::abs(*v2) > 180)
        return false;
    // The latitude is expected first, but a first number beyond 90 can only be a longitude and
    // swaps the roles. Create takes the longitude first, so "35.5, 139.75" and "139.75, 35.5" both
    // give Create(139.75, 35.5).
    APoint = std::abs(*v1) > 90 ? TGeoPoint::Create(*v1, *v2) : TGeoPoint::Create(*v2, *v1);
    return true;
}

bool ReadDecimalWithLetters(const QRegularExpressionMatch &AMatch, TGeoPoint &APoint)
{
    const std::optional<double> latitude = GroupValue(AMatch, "latval");
    const std::optional<double> longitude = GroupValue(AMatch, "lonval");
    // Upper limits are enough, because this pattern admits no minus sign; the letters alone give
    // the sign.
    if (!latitude || !longitude || *latitude > 90 || *longitude > 180)
        return false;
    APoint = TGeoPoint::Create(IsNegative(AMatch, "londir", u'W') ? -*longitude : *longitude,
                               IsNegative(AMatch, "latdir", u'S') ? -*latitude : *latitude);
    return true;
}

bool ReadDegreeNotation(const QRegularExpressionMatch &AMatch, bool AWithSeconds, TGeoPoint &APoint)
{
    const std::optional<double> latitude = Degrees(AMatch, "lat1", "lat2", AWithSeconds ? "lat3" : nullptr);
    const std::optional<double> longitude = Degrees(AMatch, "lon1", "lon2", AWithSeconds ? "lon3" : nullptr);
    if (!latitude || !longitude)
        return false;
    APoint = TGeoPoint::Create(IsNegative(AMatch, "londir", u'W') ? -*longitude : *longitude,
                               IsNegative(AMatch, "latdir", u'S') ? -*latitude : *latitude);
    return true;
}

// The gaps of the list as the texts they are kept as.
constexpr std::array<const char *, 40> kTimeZoneGaps = {
    "-12.00", "-11.00", "-10.00", "-09.30", "-09.00", "-08.00", "-07.00", "-06.00", "-05.00", "-04.30",
    "-04.00", "-03.30", "-03.00", "-02.00", "-01.00", "+00.00", "+01.00", "+02.00", "+03.00", "+03.30",
    "+04.00", "+04.30", "+05.00", "+05.30", "+05.45", "+06.00", "+06.30", "+07.00", "+08.00", "+08.45",
    "+09.00", "+09.30", "+10.00", "+10.30", "+11.00", "+11.30", "+12.00", "+12.45", "+13.00", "+14.00",
};

} // namespace

// The first pattern that matches decides: if its reader refuses the numbers, the later patterns
// are not tried.
bool ParseCoordinateText(const QString &AText, TGeoPoint &APoint)
{
    for (int notation = 0; notation < 6; ++notation) {
        const QRegularExpressionMatch match = Notation(notation).match(AText);
        if (!match.hasMatch())
            continue;
        // The reader works on a copy, which is handed back only on success.
        TGeoPoint point = APoint;
        bool read = false;
        switch (notation) {
        case 0:
            read = ReadTwoNumbers(match, point);
            break;
        case 1:
            read = ReadDecimalWithLetters(match, point);
            break;
        case 2:
        case 5:
            read = ReadDegreeNotation(match, true, point);
            break;
        default:
            read = ReadDegreeNotation(match, false, point);
            break;
        }
        if (read)
            APoint = point;
        return read;
    }
    return false;
}

QString CoordToDMSText(double ALongitude, double ALatitude)
{
    return TmtCustomUtils::DecimalCoordToStr(ALatitude, ALongitude, 2);
}

// The slices rely on the table's fixed form of sign, two digits, dot, two digits. "+05.45" gives
// the gap 5.45 and the name "GMT+05:45"; the zero entry is plain "GMT".
void FillTimeZoneList(TTimeZoneDataList &AList, const QString &APrefix)
{
    for (const char *gapText : kTimeZoneGaps) {
        const QString text = QString::fromLatin1(gapText);
        const double gap = ReadDotDecimal(text);
        QString name = QStringLiteral("GMT");
        if (gap != 0.0)
            name += text.left(3) + QLatin1Char(':') + text.mid(4, 2);
        AList.append({APrefix + name, gap});
    }
}

double ReadDotDecimal(const QString &AText)
{
    QLocale dotDecimal = QLocale::c();
    // Without this option a comma could pass as a thousands separator; with it "1,234" is refused
    // instead of being read as 1234.
    dotDecimal.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = dotDecimal.toDouble(AText.trimmed(), &ok);
    // The conversion accepts words such as "inf" and "nan", so the finite check is needed to turn
    // them away.
    if (!ok || !std::isfinite(value))
        throw delphi::EConvertError(
            QStringLiteral("'%1' is not a valid floating point value").arg(AText).toStdString());
    return value;
}
