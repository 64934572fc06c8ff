/*
 * Reads a typhoon track from a text file into records and draws it on the map with small disc
 * pictures made in code. Load parses line by line, and only after the last line links the spots
 * into the typhoon record by pointer. Draw then gives the map its pictures, the route parts and,
 * if the file had one, the current position. The map is handed addresses inside this object, so
 * Load must have succeeded before Draw and the records must stay where they are afterwards.
 */
#include "DistanceMapTyphoon.h"

#include "mtGlobe.h"
#include "mtGlobeTyphoonImages.h"

#include <QDateTime>
#include <QFile>
#include <QPainter>
#include <QTextStream>

#include <cmath>

namespace {

// The pictures the views take from their form resources: a disc for every
// kind, grey for passed positions, white for the forecast, red for now.
QImage Disc(int ASize, const QColor &AFill, const QColor &ARim)
{
    QImage picture(ASize, ASize, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so without this the corners around the disc would show
    // garbage.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ARim, 2));
    painter.setBrush(AFill);
    // The pen is 2 wide and reaches 1 beyond the outline. For size 12 the ellipse spans 1.5 to
    // 10.5 and its rim 0.5 to 11.5, so it is not cut off at the edge.
    painter.drawEllipse(QRectF(1.5, 1.5, ASize - 3, ASize - 3));
    return picture;
}

// Left and right get the same picture, since a disc has no direction.
void SetPictures(TmtGlobeTyphoonImages &AImages)
{
    const QImage passed = Disc(12, QColor(150, 150, 150), QColor(70, 70, 70));
    const QImage remaining = Disc(12, Qt::white, QColor(200, 0, 0));
    const QImage current = Disc(22, QColor(230, 40, 40), Qt::white);
    AImages.SetLeftPass(passed);
    AImages.SetRightPass(passed);
    AImages.SetLeftRemain(remaining);
    AImages.SetRightRemain(remaining);
    AImages.SetLeft(current);
    AImages.SetRight(current);
}

bool ReadPosition(const QStringList &AParts, long double &ALon, long double &ALat)
{
    bool okLon = false, okLat = false;
    // value() gives an empty string for a missing part, which does not convert, so a short line is
    // refused here. The outputs are written only after both numbers pass.
    const double lon = AParts.value(1).toDouble(&okLon);
    const double lat = AParts.value(2).toDouble(&okLat);
    if (!okLon || !okLat || std::abs(lon) > 180.0 || std::abs(lat) > 90.0)
        return false;
    ALon = lon;
    ALat = lat;
    return true;
}

} // namespace

bool TMapShotTyphoon::Load(const QString &AFileName, QString &AError)
{
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        AError = QStringLiteral("cannot read %1: %2").arg(AFileName, file.errorString());
        return false;
    }
    QTextStream in(&file);
    QString name;
    for (int line = 1; !in.atEnd(); ++line) {
        const QString text = in.readLine().trimmed();
        if (text.isEmpty() || text.startsWith(QLatin1Char('#')))
            continue;
        const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QString kind = parts[0];
        bool ok = false;
        if (kind == QLatin1String("name") && parts.size() >= 2) {
            name = parts.mid(1).join(QLatin1Char(' '));
            ok = true;
        } else if (kind == QLatin1String("spot") && (parts.size() == 5 || parts.size() == 6)) {
            TmtSpot spot;
            const QDateTime time = QDateTime::fromString(parts[3], Qt::ISODate);
            // Text without an offset parses as local time. Rebuilding it from its date and time
            // keeps the digits, so 06:00 in the file is 06:00 UTC in any system zone.
            spot.SpotTime = delphi::FromQDateTime(QDateTime(time.date(), time.time(), Qt::UTC));
            spot.Level = parts[4];
            spot.Base = parts.size() == 6 && parts[5] == QLatin1String("base");
            // A sixth part is accepted only if it is exactly "base"; a misspelled one makes the
            // line an error and is not silently dropped.
            ok = ReadPosition(parts, spot.Lon, spot.Lat) && time.isValid() && (parts.size() == 5 || spot.Base);
            FSpots.push_back(spot);
        } else if (kind == QLatin1String("current") && parts.size() == 4) {
            FCurrent.Level = parts[3];
            ok = ReadPosition(parts, FCurrent.EstimateLon, FCurrent.EstimateLat);
            FCurrent.Lat = FCurrent.EstimateLat;
            FCurrent.Lon = FCurrent.EstimateLon;
            FHasCurrent = true;
        }
        if (!ok) {
            AError =
                QStringLiteral("%1 line %2: expected \"name NAME\", \"spot LON LAT YYYY-MM-DDTHH:MM LEVEL [base]\" "
                               "or \"current LON LAT LEVEL\"")
                    .arg(AFileName)
                    .arg(line);
            return false;
        }
    }
    FTyphoon.name = name;
    FCurrent.name = name;
    // Pointers are taken only now because push_back may move the spots while the file is being
    // read. The name is also filled in here, so its line may stand anywhere in the file.
    for (TmtSpot &spot : FSpots) {
        spot.name = name;
        FTyphoon.Spots.push_back(&spot);
    }
    return true;
}

void TMapShotTyphoon::Draw(TmtGlobe &AMap)
{
    SetPictures(AMap.Properties().TyphoonOptions().TyphoonImages());
    AMap.DrawTyphoonPasseRoute(&FTyphoon, 3, false);
    AMap.DrawTyphoonRemainRoute(&FTyphoon, 3, true);
    AMap.AddTyphoonImg(&FTyphoon);
    // Without a "current" line FCurrent has no position, so nothing is drawn for it.
    if (FHasCurrent)
        AMap.AddCurrTyphoonImg(&FCurrent);
}
