// Free-route measuring by mouse on a view map control in a window: a left
// press adds a point where it lands, a right press pauses the form, and a
// measured point dragged while paused rewrites the read-out.

#include "MouseFixture.h"
#include "mtGlobe.h"
#include "mtGlobeFreeRoute.h"
#include "mtGlobeViewOptions.h"

#include <gtest/gtest.h>

using namespace mousetest;

namespace {

class MouseFreeRouteClicks : public MouseMapFixture
{
protected:
    MouseFreeRouteClicks()
    {
        // Measured points large enough to be taken hold of.
        TmtGlobeForDistanceLayer &layers = FGlobe->Properties().ForDistanceLayer();
        layers.SetActive(false);
        layers.PointImages().SetFreeRoute(Picture(12, Qt::magenta));
        layers.SetActive(true);
        FGlobe->Properties().ViewOptions().SetFreeRoute(true);
    }

    TAtlasFreeRouteForm &Form() const { return *FGlobe->Properties().ViewOptions().GlobeFreeRouteForm(); }
    TAtlasObjectSource &Points() const { return FGlobe->GetLayer(QStringLiteral("FreeRoutePoint"))->Objects(); }
    void LeftClick(QPoint AAt) { Click(AAt, AAt); }
};

} // namespace

TEST_F(MouseFreeRouteClicks, LeftPressesAddPointsARightPressPauses)
{
    LeftClick(Where(-30, 0));
    LeftClick(Where(30, 0));
    ASSERT_EQ(Points().Count(), 2);
    const TPointLL second = Points().GetObject(1).GetCentroid();
    EXPECT_NEAR(static_cast<double>(GlobeUnitsToDD(second.iLongX)), 30.0, 0.5);
    EXPECT_NEAR(static_cast<double>(GlobeUnitsToDD(second.iLatY)), 0.0, 0.5);
    EXPECT_EQ(FGlobe->GetLayer(QStringLiteral("FreeRouteLine"))->Objects().Count(), 1);

    Hover(Where(0, 40));
    Press(Where(0, 40), Qt::RightButton);
    EXPECT_TRUE(Form().Pause()) << "a right press ends the measuring";
    Release(Where(0, 40), Qt::RightButton);
    // The equator arc of 60 degrees is 3,606.5 NM on WGS84.
    EXPECT_EQ(Form().lblDistance->text(), QStringLiteral("Distance:   3,606 NM"));
    LeftClick(Where(60, 0));
    EXPECT_EQ(Points().Count(), 2) << "a paused form takes no points";
}

TEST_F(MouseFreeRouteClicks, DraggingAMeasuredPointRewritesTheReadOut)
{
    LeftClick(Where(-30, 0));
    LeftClick(Where(30, 0));
    Hover(Where(0, 40));
    Press(Where(0, 40), Qt::RightButton);
    Release(Where(0, 40), Qt::RightButton);
    ASSERT_TRUE(Form().Pause());

    Hover(Where(30, 0));
    Press(Where(30, 0));
    DragTo(Where(30, 30));
    const long double expected = TmtGlobe::GetDistanceLL(
        Points().GetObject(0).GetCentroid(), Points().GetObject(1).GetCentroid(), TAtlasUnitTypes::NauticalMile, false);
    EXPECT_GT(static_cast<double>(expected), 3606.0) << "the point moved north";
    EXPECT_EQ(Form().lblDistance->text(), FGlobe->FreeRouteDistanceCaption(expected));
    Release(Where(30, 30));
}
