// The installation's area files as the distance map view sets them up, and
// a picture of every area layer for review.

#include "AreaLayerFixture.h"
#include "AtlasCanvas.h"
#include "AtlasProjection.h"
#include "mtGlobeAreaFiles.h"
#include "mtPGNFile.h"

#include <QPainter>

namespace {

class AreasSampleData : public AreaLayerFixture
{
protected:
    // Called by the tests themselves and not through gtest's SetUp: the picture test sizes the
    // canvas and sets the projection first, and loads the files after that.
    void SetUpAsTheView() { SetAreaFilePaths(Globe.Properties(), InstallationDir(), &FLent); }

    // Passed by address while the paths are set and queried again later in the first test, so it
    // has to outlive SetUpAsTheView.
    TmtPGNFile FLent;
};

} // namespace

// Checks one load from four sides: the layer names in order, the object count of the layers, the
// errors caught, and the ECA lists left in FLent.
TEST_F(AreasSampleData, EveryAreaFileReachesTheMapInTheViewsOrder)
{
    SetUpAsTheView();
    // The lists are compared whole, so a layer that is added, dropped, renamed or moved fails
    // here.
    EXPECT_EQ(LayerNames(),
              QStringList({"LoadLineZone",     "LoadLineZoneText", "IceLine",           "PiracyArea",
                           "PiracyIcon",       "PiracyAreaText",   "SECAArea",          "SECAAreaText",
                           "LocalECAArea",     "LocalECAAreaText", "ChinaLocalECAArea", "ChinaLocalECAAreaText",
                           "JWCArea",          "JWCAreaText",      "ERZArea",           "ERZAreaText",
                           "HRAArea",          "HRAAreaText",      "WOAArea",           "WOAAreaText",
                           "IWLArea",          "IWLAreaText",      "INLArea",           "INLAreaText",
                           "JWCSAFEArea",      "JWCSAFEAreaText",  "SECAAreaInUSA",     "INLInUSAArea",
                           "INLInUSAAreaText", "IWLInUSAArea",     "IWLInUSAAreaText",  "PolarCode"}));
    // The counts belong to the installation's data: when an area file gains or loses an area, its
    // number here has to follow.
    const std::map<QString, int> areas{
        {"LoadLineZone", 37},     {"PiracyArea", 1},   {"SECAArea", 7},    {"LocalECAArea", 4},
        {"ChinaLocalECAArea", 4}, {"JWCArea", 22},     {"IWLArea", 20},    {"INLArea", 26},
        {"INLInUSAArea", 3},      {"IWLInUSAArea", 3}, {"JWCSAFEArea", 1}, {"HRAArea", 1},
        {"ERZArea", 1},           {"WOAArea", 3},      {"PolarCode", 2},   {"SECAAreaInUSA", 4}};
    for (const auto &[layer, count] : areas)
        EXPECT_EQ(ObjectCount(layer), count) << layer.toStdString();
    // Labels are not one per area: 37 load line zones carry 28 texts, and 7 SECA areas carry 5.
    const std::map<QString, int> labels{{"LoadLineZoneText", 28},     {"SECAAreaText", 5},     {"LocalECAAreaText", 1},
                                        {"ChinaLocalECAAreaText", 1}, {"INLAreaText", 25},     {"IWLAreaText", 18},
                                        {"INLInUSAAreaText", 3},      {"IWLInUSAAreaText", 3}, {"WOAAreaText", 3}};
    for (const auto &[layer, count] : labels)
        EXPECT_EQ(ObjectCount(layer), count) << layer.toStdString() << ": the sources keep their class order";
    EXPECT_TRUE(Caught().isEmpty()) << Caught().join(u'|').toStdString();

    // A separate list for each query, so the sizes do not add up across calls. The last argument
    // widens the result: the local type gives 4 areas with false and 8 with true, the same 4 and 4
    // that the two local layers show above.
    TmtPolygonList imo, local, china;
    FLent.GetSECAArrayListByType(TmtPGNFile::kIMOECA, imo, false);
    FLent.GetSECAArrayListByType(TmtPGNFile::kLocalECA, local, false);
    FLent.GetSECAArrayListByType(TmtPGNFile::kLocalECA, china, true);
    EXPECT_EQ(imo.size(), 7u) << "the Mediterranean area with the six others";
    EXPECT_EQ(local.size(), 4u);
    EXPECT_EQ(china.size(), 4u + 4u);
}

// Every layer on, on a flat map of the world: written beside the tests for
// review ("areas.png").
TEST_F(AreasSampleData, APictureOfEveryAreaLayer)
{
    // Two to one, like 360 by 180 degrees, so the flat world fills the picture exactly.
    constexpr int width = 1600, height = 800;
    Globe.resize(width, height);
    Globe.GlobeCanvas().SizeBMP(width, height, Globe.GlobeCanvas().ScreenPixelsPerInch());
    TAtlasProjection &projection = Globe.Projection();
    projection.SetProjectionClass(QStringLiteral("TCartesianPrj"));
    projection.SetCenterXY(QPoint(width / 2, height / 2));
    // Pixels per globe unit: 1600 / 360 is about 4.44 pixels per degree, and 180 degrees then take
    // the full 800 rows.
    projection.SetScaleFactor(static_cast<long double>(width) / 360.0L / kGlobeUnitsPerDegree);
    Globe.SetGraticuleDrawMode(TGraticuleDraw::gdNone);
    SetUpAsTheView();
    ShowEveryAreaLayer(Globe.Properties());

    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    Globe.PaintTo(painter);
    // The painter must let go of the image before it is saved and read.
    painter.end();
    EXPECT_TRUE(image.save(QStringLiteral(AREAS_SNAPSHOT), "PNG"));

    // The Mediterranean is washed in the ECA's green over the pastel of its
    // load line zone.
    const auto at = [&](double ALong, double ALat) {
        // The inverse of the projection set above: 18 E, 35 N gives x = 198 x 1600 / 360 = 880 and
        // y = 55 x 800 / 180, rounded to 244.
        return image.pixelColor(qRound((ALong + 180.0) * width / 360.0), qRound((90.0 - ALat) * height / 180.0));
    };
    const QColor sea = at(18.0, 35.0);
    // Compares two channels and not an exact colour, so the shades may change as long as the green
    // wash still dominates.
    EXPECT_GT(sea.green(), sea.red());
}
