// The distance map frame's hold on the map control draws and clears the sea
// ice and the weather picture through the map's own operations.

#include "AtlasLayer.h"
#include "krGlobe.h"
#include "vyGlobeMapControl.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

std::int32_t Objects(TkrGlobe &AGlobe, const QString &ALayer)
{
    const TAtlasObjectSource *objects = AGlobe.GetLayer(ALayer)->ObjectsIfAny();
    return objects ? objects->Count() : 0;
}

TEST(OverlaysMapControl, SeaIceAndWeatherGoToTheMapAndAway)
{
    TvyGlobeMapControl control;
    control.ActivateDistanceLayers();
    TkrGlobe &globe = control.Globe();
    const QString chart = QStringLiteral(SEAICE_CHART_DIR "/");
    control.DrawSeaIce(chart + QStringLiteral("icelineCT81.shp"), chart + QStringLiteral("icelineCT18.shp"));
    EXPECT_EQ(Objects(globe, QStringLiteral("IceLine")), 5);
    EXPECT_TRUE(globe.RedrawPending());
    control.ClearIceLine();
    EXPECT_EQ(Objects(globe, QStringLiteral("IceLine")), 0);

    EXPECT_FALSE(control.WeatherLoaded());
    control.DrawWeather(globe.GetCenterPoint(), QImage(QStringLiteral(WEATHER_PICTURE)));
    EXPECT_TRUE(control.WeatherLoaded());
    control.ClearWeather();
    EXPECT_FALSE(control.WeatherLoaded());
}

} // namespace
