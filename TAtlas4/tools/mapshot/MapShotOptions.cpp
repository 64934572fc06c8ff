/*
 * Reads the command line in one pass, checking each value before storing it and stopping at the
 * first bad argument. Small parsers turn text into numbers and sizes, while ranges that belong to
 * one option are tested in its own branch. Options may come in any order, so the required output
 * file is checked only after the loop.
 */
#include "MapShotOptions.h"

#include <QRegularExpression>

namespace {

bool ParseNumber(const QString &AText, double &AValue)
{
    bool ok = false;
    AValue = AText.toDouble(&ok);
    return ok && std::isfinite(AValue);
}

// At most five digits a side keeps toInt within range; the limits are tested afterwards.
// "8193x400" fits the pattern but fails on width, and ASize has been overwritten by then, so
// callers must heed the result.
bool ParseSize(const QString &AText, QSize &ASize)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,5})x(\\d{1,5})$"));
    const QRegularExpressionMatch match = pattern.match(AText);
    if (!match.hasMatch())
        return false;
    ASize = QSize(match.captured(1).toInt(), match.captured(2).toInt());
    return ASize.width() >= 16 && ASize.height() >= 16 && ASize.width() <= 8192 && ASize.height() <= 8192;
}

} // namespace

QString MapShotUsage()
{
    return QStringLiteral(
        "usage: mapshot --out FILE.png [--projection flat|mercator|sphere] [--size WxH]\n"
        "               [--center LON,LAT] [--altitude NM] [--time YYYY-MM-DDTHH:MM:SSZ] [--no-night]\n"
        "               [--locate FILE] [--layer FILE]...\n"
        "  --altitude  the view's altitude in nautical miles as the map counts it, 1 / (scale x tan 50 degrees)\n"
        "              with the scale in pixels a globe unit (default: the whole map fits)\n"
        "  --time      the UTC time of the night shading (default: now)\n"
        "  --layer     a map file (.shp, .lyr, .mif) drawn as a layer; repeatable, the first at the bottom\n"
        "  --locate    a file of lines \"LON LAT\"; prints \"X Y\" of each on the picture, or \"-1 -1\"\n");
}

// Values go into AOptions as they are met, so after a failure it may be partly filled. A repeated
// option overrides its earlier value, except --layer, which adds to the list.
bool ParseMapShotOptions(const QStringList &AArguments, TMapShotOptions &AOptions, QString &AError)
{
    for (qsizetype i = 0; i < AArguments.size(); ++i) {
        const QString &name = AArguments[i];
        // This switch takes no value, so it is handled before the check for a following argument;
        // otherwise it would be refused at the end of the line.
        if (name == QLatin1String("--no-night")) {
            AOptions.Night = false;
            continue;
        }
        if (i + 1 >= AArguments.size()) {
            AError = QStringLiteral("%1 needs a value").arg(name);
            return false;
        }
        // The next argument is consumed whatever it starts with, which lets a negative longitude
        // through, as in "--center -30,45".
        const QString value = AArguments[++i];
        double number = 0.0;
        if (name == QLatin1String("--projection")) {
            if (value != QLatin1String("flat") && value != QLatin1String("mercator")
                && value != QLatin1String("sphere")) {
                AError = QStringLiteral("unknown projection \"%1\"").arg(value);
                return false;
            }
            AOptions.Projection = value;
        } else if (name == QLatin1String("--size")) {
            if (!ParseSize(value, AOptions.Size)) {
                AError = QStringLiteral("bad size \"%1\" (WxH, 16 to 8192 pixels)").arg(value);
                return false;
            }
        } else if (name == QLatin1String("--center")) {
            const QStringList parts = value.split(QLatin1Char(','));
            double lon = 0.0, lat = 0.0;
            if (parts.size() != 2 || !ParseNumber(parts[0], lon) || !ParseNumber(parts[1], lat) || std::abs(lon) > 180.0
                || std::abs(lat) > 90.0) {
                AError = QStringLiteral("bad centre \"%1\" (LON,LAT in degrees)").arg(value);
                return false;
            }
            // Both halves are set together; PlaceMapShotView tests only the longitude before it
            // reads the latitude.
            AOptions.CenterLongitude = lon;
            AOptions.CenterLatitude = lat;
        } else if (name == QLatin1String("--altitude")) {
            if (!ParseNumber(value, number) || number <= 0.0 || number > 1e6) {
                AError = QStringLiteral("bad altitude \"%1\" (nautical miles above 0)").arg(value);
                return false;
            }
            AOptions.Altitude = number;
        } else if (name == QLatin1String("--time")) {
            AOptions.Time = QDateTime::fromString(value, Qt::ISODate);
            if (!AOptions.Time.isValid()) {
                AError = QStringLiteral("bad time \"%1\"").arg(value);
                return false;
            }
            // An offset in the text is resolved here: 12:00:00+02:00 becomes 10:00 UTC. Text
            // without an offset or Z is read as local time first.
            AOptions.Time = AOptions.Time.toUTC();
        } else if (name == QLatin1String("--out")) {
            AOptions.Out = value;
        } else if (name == QLatin1String("--layer")) {
            AOptions.Layers.append(value);
        } else if (name == QLatin1String("--locate")) {
            AOptions.Locate = value;
        } else {
            AError = QStringLiteral("unknown option %1").arg(name);
            return false;
        }
    }
    // An empty value given to --out counts as missing too.
    if (AOptions.Out.isEmpty()) {
        AError = QStringLiteral("--out is required");
        return false;
    }
    return true;
}
