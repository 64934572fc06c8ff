// The installation's area files as the distance map view sets them up, and
// a picture of every area layer for review.

#include "AreaLayerFixture.h"
#include "AtlasCanvas.h"
#include "AtlasProjection.h"
#include "mtGlobeINL.h"
#include "mtGlobeIWL.h"
#include "mtGlobeJWC.h"
#include "mtGlobeLoadLineZone.h"
#include "mtGlobePiracy.h"
#include "mtGlobePolarCode.h"
#include "mtGlobeRiskAreas.h"
#include "mtGlobeSECA.h"
#include "mtPGNFile.h"

#include <QPainter>

namespace {

class AreasSampleData : public AreaLayerFixture
{
protected:
    // The view's order; the base-map shapefiles between them are not set.
    void SetUpAsTheView()
    {
        TmtGlobeProperties &p = Globe.Properties();
        p.LoadLineZone().SetFilePath(InstalledFile(QStringLiteral("llz.dat")));
        p.Piracy().SetFilePath(InstalledFile(QStringLiteral("piracy.pgn")));
        p.SECA().SetPGNFile(&FLent);
        p.SECA().SetFilePath(InstalledFile(QStringLiteral("seca2.pgn")));
        p.SECA().SetLocalECAFilePath(InstalledFile(QStringLiteral("localeca.pgn")));
        p.SECA().SetChinaLocalECAFilePath(InstalledFile(QStringLiteral("localeca2.pgn")));
        p.JWC().SetFilePath(InstalledFile(QStringLiteral("jwc.pgn")));
        p.ERZ().SetFilePath(InstalledFile(QStringLiteral("erz.pgn")));
        p.HRA().SetFilePath(InstalledFile(QStringLiteral("hra.pgn")));
        p.WOA().SetFilePath(InstalledFile(QStringLiteral("woa.pgn")));
        p.IWL().SetFilePath(InstalledFile(QStringLiteral("iwl.pgn")));
        p.INL().SetFilePath(InstalledFile(QStringLiteral("inl.pgn")));
        p.JWCSAFE().SetFilePath(InstalledFile(QStringLiteral("jwcsafe.pgn")));
        p.INLInUSA().SetFilePath(InstalledFile(QStringLiteral("inlinusa.pgn")));
        p.IWLInUSA().SetFilePath(InstalledFile(QStringLiteral("iwlinusa.pgn")));
        p.PolarCode().SetFilePath(InstalledFile(QStringLiteral("polar.pgn")));
    }

    TmtPGNFile FLent;
};

} // namespace

TEST_F(AreasSampleData, EveryAreaFileReachesTheMapInTheViewsOrder)
{
    SetUpAsTheView();
    EXPECT_EQ(LayerNames(),
              QStringList({"LoadLineZone", "LoadLineZoneText", "IceLine", "PiracyArea", "PiracyIcon", "PiracyAreaText",
                           "SECAArea", "SECAAreaText", "LocalECAArea", "LocalECAAreaText", "ChinaLocalECAArea",
                           "ChinaLocalECAAreaText", "JWCArea", "JWCAreaText", "ERZArea", "ERZAreaText", "HRAArea",
                           "HRAAreaText", "WOAArea", "WOAAreaText", "IWLArea", "IWLAreaText", "INLArea", "INLAreaText",
                           "JWCSAFEArea", "JWCSAFEAreaText", "INLInUSAArea", "INLInUSAAreaText", "IWLInUSAArea",
                           "IWLInUSAAreaText", "PolarCode"}));
    const std::map<QString, int> areas{{"LoadLineZone", 37}, {"PiracyArea", 1},   {"SECAArea", 7},
                                       {"LocalECAArea", 4},  {"ChinaLocalECAArea", 4}, {"JWCArea", 22},
                                       {"IWLArea", 20},      {"INLArea", 26},     {"INLInUSAArea", 3},
                                       {"IWLInUSAArea", 3},  {"JWCSAFEArea", 1},  {"HRAArea", 1},
                                       {"ERZArea", 1},       {"WOAArea", 3},      {"PolarCode", 2}};
    for (const auto &[layer, count] : areas)
        EXPECT_EQ(ObjectCount(layer), count) << layer.toStdString();
    const std::map<QString, int> labels{{"LoadLineZoneText", 28}, {"SECAAreaText", 5}, {"LocalECAAreaText", 1},
                                        {"ChinaLocalECAAreaText", 1}, {"INLAreaText", 25}, {"IWLAreaText", 18},
                                        {"INLInUSAAreaText", 3}, {"IWLInUSAAreaText", 3}, {"WOAAreaText", 3}};
    for (const auto &[layer, count] : labels)
        EXPECT_EQ(ObjectCount(layer), count) << layer.toStdString() << ": the sources keep their class order";
    EXPECT_TRUE(Caught().isEmpty()) << Caught().join(u'|').toStdString();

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
    constexpr int width = 1600, height = 800;
    Globe.resize(width, height);
    Globe.GlobeCanvas().SizeBMP(width, height, Globe.GlobeCanvas().ScreenPixelsPerInch());
    TAtlasProjection &projection = Globe.Projection();
    projection.SetProjectionClass(QStringLiteral("TCartesianPrj"));
    projection.SetCenterXY(QPoint(width / 2, height / 2));
    projection.SetScaleFactor(static_cast<long double>(width) / 360.0L / kGlobeUnitsPerDegree);
    Globe.SetGraticuleDrawMode(TGraticuleDraw::gdNone);
    SetUpAsTheView();
    TmtGlobeProperties &p = Globe.Properties();
    p.SECA().SetChinaLocalECAVisible(true);
    p.LoadLineZone().SetVisible(true);
    for (TmtGlobeAreaLayer *layer : std::initializer_list<TmtGlobeAreaLayer *>{&p.HRA(), &p.ERZ(), &p.WOA(), &p.INL(),
                                                                               &p.PolarCode()})
        layer->SetVisible(true);
    Globe.VisibleLayer(QStringLiteral("IWLArea"), true);
    Globe.VisibleLayer(QStringLiteral("IWLInUSAArea"), true);

    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    Globe.PaintTo(painter);
    painter.end();
    EXPECT_TRUE(image.save(QStringLiteral(AREAS_SNAPSHOT), "PNG"));

    // The Mediterranean is washed in the ECA's green, the Gulf of Guinea
    // zone's pen colour lies on its border.
    const auto at = [&](double ALong, double ALat) {
        return image.pixelColor(qRound((ALong + 180.0) * width / 360.0), qRound((90.0 - ALat) * height / 180.0));
    };
    const QColor sea = at(18.0, 35.0);
    EXPECT_GT(sea.green(), sea.red()) << "the ECA's green over the zone's pastel";
}
