/*
 * Carries the parsed options to the map and gets the results out of it. The view must be placed
 * before positions are located, because locating uses the map's projection and rectangle. Night
 * shading only installs a render callback, so it has to be set before the picture is written.
 */
#include "MapShotView.h"

#include "Atlas4.h"
#include "AtlasCanvas.h"
#include "AtlasProjection.h"

#include <QFile>
#include <QSaveFile>
#include <QTextStream>
#include <QTimeZone>

#include <cstdio>

namespace {

// Date-time values count days from 30 December 1899.
double ToDateTimeValue(const QDateTime &AUtc)
{
    // Midnight UTC on 1 January 1900 gives 2.0 and noon that day 2.5; the divisor is the number of
    // milliseconds in a day.
    const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0), QTimeZone::utc());
    return static_cast<double>(epoch.msecsTo(AUtc)) / 86400000.0;
}

QString ModelClass(const QString &AProjection)
{
    if (AProjection == QLatin1String("sphere"))
        return QStringLiteral("TSphericalPrj");
    if (AProjection == QLatin1String("mercator"))
        return QStringLiteral("TMercatorPrj");
    // Any other name falls through to here; the option parser lets only "flat" do so.
    return QStringLiteral("TCartesianPrj");
}

} // namespace

void PlaceMapShotView(TAtlas4 &AMap, const TMapShotOptions &AOptions)
{
    AMap.resize(AOptions.Size);
    AMap.GlobeCanvas().SizeBMP(AOptions.Size.width(), AOptions.Size.height(), AMap.GlobeCanvas().ScreenPixelsPerInch());
    TAtlasProjection &projection = AMap.Projection();
    projection.SetProjectionClass(ModelClass(AOptions.Projection));
    projection.SetCenterXY(QPoint(AOptions.Size.width() / 2, AOptions.Size.height() / 2));
    // Zero leaves the whole map fitted when no altitude is given. It precedes SetAltitude so that
    // it cannot undo a requested altitude.
    projection.SetScaleFactor(0.0L);
    if (AOptions.Altitude)
        projection.SetAltitude(UnitsToGlobeUnits(*AOptions.Altitude, TAtlasUnitTypes::NauticalMile));
    if (AOptions.CenterLongitude) {
        projection.SetCenterLongitude(*AOptions.CenterLongitude);
        projection.SetCenterLatitude(*AOptions.CenterLatitude);
    }
}

void ShadeMapShotNight(TAtlas4 &AMap, const TMapShotOptions &AOptions)
{
    if (!AOptions.Night)
        return;
    const double when = ToDateTimeValue(AOptions.Time);
    // The time is captured by value because the callback runs during rendering, after this
    // function has returned.
    AMap.OnRender = [when](TAtlas4 *AMapControl) { AMapControl->RenderDIBShadow(when, 0x808080, 0xC0C0C0, 1); };
}

bool WriteMapShot(TAtlas4 &AMap, const TMapShotOptions &AOptions)
{
    const QImage image = AMap.GetBitmap();
    QSaveFile out(AOptions.Out);
    // QSaveFile replaces the target only on commit, so a failed open or encoding leaves an
    // existing picture as it was. The short-circuit order keeps commit from running after a failed
    // save.
    if (!out.open(QIODevice::WriteOnly) || !image.save(&out, "PNG") || !out.commit()) {
        std::fprintf(stderr, "mapshot: cannot write %s: %s\n", qPrintable(AOptions.Out), qPrintable(out.errorString()));
        return false;
    }
    return true;
}

bool LocateOnMapShot(const TAtlas4 &AMap, const QString &AFile)
{
    QFile file(AFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "mapshot: cannot read %s: %s\n", qPrintable(AFile), qPrintable(file.errorString()));
        return false;
    }
    QTextStream in(&file);
    QTextStream out(stdout);
    // Blank lines are skipped but still counted, so the number in an error message matches the
    // line in the file.
    for (int line = 1; !in.atEnd(); ++line) {
        const QString text = in.readLine().trimmed();
        if (text.isEmpty())
            continue;
        const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool okLon = false, okLat = false;
        // With other than two parts the ok flags stay false, so "10 20 30" is refused by the same
        // check as text that is no number.
        const double lon = parts.size() == 2 ? parts[0].toDouble(&okLon) : 0.0;
        const double lat = parts.size() == 2 ? parts[1].toDouble(&okLat) : 0.0;
        if (!okLon || !okLat || std::abs(lon) > 180.0 || std::abs(lat) > 90.0) {
            std::fprintf(stderr, "mapshot: %s line %d: expected \"LON LAT\" in degrees\n", qPrintable(AFile), line);
            return false;
        }
        QPoint xy;
        // The rectangle test runs only once the projection has succeeded in giving xy. Positions
        // that fail either test still print a line, keeping output in step with the non-blank
        // input lines.
        const bool visible = AMap.Projection().PointLLToXY(DDToPointLL(lon, lat), xy) && AMap.rect().contains(xy);
        out << (visible ? xy.x() : -1) << ' ' << (visible ? xy.y() : -1) << '\n';
    }
    return true;
}
