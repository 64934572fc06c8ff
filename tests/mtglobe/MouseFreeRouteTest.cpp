// Free-route measuring: the form opened, paused, reset and closed through
// its own controls, the measured total in great circle and rhumb line
// against distances known from the ellipsoid and the sphere, the links
// between the measured points and legs, and the rubber band to the pointer.

#include "../atlascontrol/MapFixture.h"
#include "AtlasLayer.h"
#include "AtlasObjects.h"
#include "MapTestFixture.h"
#include "mtGlobe.h"
#include "mtGlobeFreeRoute.h"
#include "mtGlobeViewOptions.h"

#include <QDir>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

using namespace maptest;

namespace {

// The pointer position is what a mouse move leaves behind.
class TPointerGlobe : public TmtGlobe
{
public:
    using TmtGlobe::FCurrentPointLL;
};

// The map is a TPointerGlobe so that a test can place the pointer by writing FCurrentPointLL, with
// no mouse event. Each test opens the form through the view option and then works its buttons, as
// a user would.
class MouseFreeRoute : public BasicMapFixture<TPointerGlobe>
{
protected:
    MouseFreeRoute()
    {
        // AddWorkingLayers gives pictures to the other point presenters but not to the free-route
        // points, so theirs is set here.
        Map.Properties().ForDistanceLayer().PointImages().SetFreeRoute(Picture(6, Qt::magenta));
        AddWorkingLayers(Map);
        // Counting the calls lets a test tell a single end of measuring from a repeated one.
        Map.OnFreeRouteEnd = [this](QObject *ASender) {
            EXPECT_EQ(ASender, &Map);
            ++Ends;
        };
    }

    TmtGlobeViewOptions &View() { return Map.Properties().ViewOptions(); }
    // Null while no form is open. It is asked for anew at each use, because a closed form is freed
    // and a later opening makes another.
    TAtlasFreeRouteForm *Form() { return View().GlobeFreeRouteForm(); }
    TAtlasObjectSource &Points() { return Map.GetLayer(QStringLiteral("FreeRoutePoint"))->Objects(); }
    TAtlasObjectSource &Legs() { return Map.GetLayer(QStringLiteral("FreeRouteLine"))->Objects(); }
    // Longitude comes first, in degrees. A point in globe units has to go to AddFreeRoutePoint
    // directly.
    void Add(double ALon, double ALat) { Map.AddFreeRoutePoint(DDToPointLL(ALon, ALat)); }
    static void Click(QWidget *AWidget) { QTest::mouseClick(AWidget, Qt::LeftButton); }
    // A form that closed itself goes at the next turn of the event loop.
    static void FreeClosedForms() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    int Ends = 0;
};

// The ASSERT leaves only this helper, so a folder that can't be made fails the test but lets its
// remaining checks run.
void SaveScreenshot(const QImage &AImage, const QString &AName)
{
    const QString folder = QStringLiteral(DISTANCE_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(AImage.save(folder + QLatin1Char('/') + AName + QStringLiteral(".png")));
}

struct TDistanceCase
{
    const char *Name;
    TdtDistanceUnit Unit;
    bool Rhumb;
    double Total; // in the unit
    // Used for the number of points drawn along the leg, not to check its length.
    double FirstLeg; // (10, 0) to (0, 0), in the unit
    const char *Caption;
};

class MouseFreeRouteDistance : public MouseFreeRoute, public ::testing::WithParamInterface<TDistanceCase>
{};

} // namespace

// The route (10 E, 0) - (0, 0) - (0, 10 N). On WGS84 the equator arc of 10
// degrees is 1,113,194.9 m and the meridian arc from the equator to 10
// degrees 1,105,854.8 m: 2,219,049.7 m in all, 1,198.19 NM. The map's mile
// is 1.1515 to the nautical mile (not the statute 1.1508). The rhumb line of
// the map runs on a sphere of 3443.9 NM, where each 10-degree leg is 601.07 NM.
INSTANTIATE_TEST_SUITE_P(
    Mouse, MouseFreeRouteDistance,
    ::testing::Values(TDistanceCase{"GreatCircleNM", TdtDistanceUnit::NM, false, 1198.19, 601.08, "1,198 NM"},
                      TDistanceCase{"GreatCircleKM", TdtDistanceUnit::KM, false, 2219.05, 1113.19, "2,219 KM"},
                      TDistanceCase{"GreatCircleMI", TdtDistanceUnit::MI, false, 1379.72, 692.14, "1,380 MI"},
                      TDistanceCase{"RhumbLineNM", TdtDistanceUnit::NM, true, 1202.15, 601.07, "1,202 NM"}),
    [](const auto &AInfo) { return std::string(AInfo.param.Name); });

TEST_P(MouseFreeRouteDistance, TotalOfTheLegsByTheChosenLine)
{
    const TDistanceCase &route = GetParam();
    Map.Properties().SetDistanceUnit(route.Unit);
    View().SetFreeRoute(true);
    ASSERT_NE(Form(), nullptr);
    // The line is chosen before the first point, since changing it later would empty the route.
    if (route.Rhumb)
        Click(Form()->rdoRhumbline);
    Add(10, 0);
    EXPECT_NEAR(static_cast<double>(View().GetFreeRouteDistance()), 0.0, 1e-9) << "one point measures nothing";
    Add(0, 0);
    Add(0, 10);

    // Half a unit is close enough to tell the two lines apart: in nautical miles the totals are
    // 1198.19 and 1202.15.
    EXPECT_NEAR(static_cast<double>(View().GetFreeRouteDistance()), route.Total, 0.5);
    Click(Form()->btnPause);
    EXPECT_TRUE(Form()->Pause());
    EXPECT_EQ(Form()->lblDistance->text(), QStringLiteral("Distance:   ") + QLatin1String(route.Caption))
        << "pausing shows the total";

    // Each leg is drawn with a point every 10 units between its two ends.
    ASSERT_EQ(Legs().Count(), 2);
    auto &first = static_cast<TGeoDataObject &>(Legs().GetObject(0));
    // In nautical miles 601.08 / 10 rounds up to 61, and 2 more make 63 points. In kilometres
    // 1113.19 gives 112 + 2 = 114, so the step follows the chosen unit.
    EXPECT_EQ(first.Chains().GetChain(0).Count(), static_cast<int>(std::ceil(route.FirstLeg / 10)) + 2);
}

TEST_F(MouseFreeRoute, PointsAndLegsAreLinked)
{
    View().SetFreeRoute(true);
    Add(-20, 10);
    Add(0, 10);
    Add(20, 10);
    ASSERT_EQ(Points().Count(), 3);
    ASSERT_EQ(Legs().Count(), 2);
    TmtGlobeRouteRecords &records = Map.RouteRecords();
    // Three points make two legs, and leg n runs from point n to point n + 1.
    for (int leg = 0; leg < 2; ++leg) {
        // The records are kept apart from the objects and looked up by the object's address.
        const TLineData *line = records.Line(&Legs().GetObject(leg));
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->FromPoint, &Points().GetObject(leg));
        EXPECT_EQ(line->ToPoint, &Points().GetObject(leg + 1));
        EXPECT_EQ(Legs().GetObject(leg).PresenterID(),
                  Map.GetPresenter(QStringLiteral("FreeRouteLine"))->PresenterID());
    }
    const TPointData *first = records.Point(&Points().GetObject(0));
    const TPointData *middle = records.Point(&Points().GetObject(1));
    const TPointData *last = records.Point(&Points().GetObject(2));
    ASSERT_TRUE(first && middle && last);
    // FromLine is the leg that arrives at a point and ToLine the one that leaves it, so the first
    // point lacks the former and the last point the latter.
    EXPECT_EQ(first->FromLine, nullptr);
    EXPECT_EQ(first->ToLine, &Legs().GetObject(0));
    EXPECT_EQ(middle->FromLine, &Legs().GetObject(0));
    EXPECT_EQ(middle->ToLine, &Legs().GetObject(1));
    EXPECT_EQ(last->FromLine, &Legs().GetObject(1));
    EXPECT_EQ(last->ToLine, nullptr);
    // A measured point belongs to no way point sequence and no port, which -1 and the empty name
    // express.
    EXPECT_EQ(last->Seq, -1);
    EXPECT_EQ(last->PortIdx, -1);
    EXPECT_TRUE(last->Name.isEmpty());

    Click(Form()->btnReset);
    EXPECT_EQ(Points().Count(), 0);
    EXPECT_EQ(Legs().Count(), 0);
    // Records are keyed by object, so one left behind would refer to an object that no longer
    // exists.
    EXPECT_EQ(records.Count(), 0u) << "the link records go with their objects";
    EXPECT_EQ(Form()->lblDistance->text(), QStringLiteral("Distance:   0 NM"));
}

TEST_F(MouseFreeRoute, PauseRefusesPointsUntilTheRouteIsEmpty)
{
    View().SetFreeRoute(true);
    // Pausing an empty route is the special case: the next point is taken and ends the pause by
    // itself. With a point already there, only the button resumes.
    Click(Form()->btnPause);
    ASSERT_TRUE(Form()->Pause());
    Add(0, 0);
    EXPECT_EQ(Points().Count(), 1) << "a first point starts measuring";
    EXPECT_FALSE(Form()->Pause());

    Click(Form()->btnPause);
    Add(10, 0);
    EXPECT_EQ(Points().Count(), 1) << "a paused form takes no points";
    // A text the form would not write itself shows whether resuming touches the read-out.
    Form()->lblDistance->setText(QStringLiteral("kept"));
    Click(Form()->btnPause);
    EXPECT_FALSE(Form()->Pause());
    EXPECT_EQ(Form()->lblDistance->text(), QStringLiteral("kept")) << "resuming writes nothing";

    // The off-map marker: 180 degrees of longitude or latitude.
    Add(180, 0);
    // Both off-map points are refused although the form is measuring again, so the count stays at
    // 1. The next point, 179.9, lies just inside the limit and is taken.
    Map.AddFreeRoutePoint(PointLL(0, 180 * kGlobeUnitsPerDegree));
    EXPECT_EQ(Points().Count(), 1);
    Add(179.9, 0);
    EXPECT_EQ(Points().Count(), 2);
}

TEST_F(MouseFreeRoute, OpeningTwiceKeepsOneFormAndClosingEndsMeasuringOnce)
{
    View().SetFreeRoute(true);
    // A QPointer turns null when its object is destroyed, which tells a freed form from one that
    // is merely hidden.
    QPointer<TAtlasFreeRouteForm> first = Form();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->pos(), Map.mapToGlobal(QPoint(0, 0)) + QPoint(30, 30));
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Free Route"));
    EXPECT_TRUE(first->rdoCreatCircleLine->isChecked());
    EXPECT_FALSE(first->Pause());
    Add(0, 0);
    Add(5, 5);
    View().SetFreeRoute(true);
    EXPECT_EQ(Form(), first.data());
    EXPECT_EQ(Points().Count(), 2) << "bringing the form to the front keeps the points";

    Click(first->Image2);
    // Deletion is only posted by the close, so without this turn the pointer would still be set at
    // the next check.
    FreeClosedForms();
    EXPECT_EQ(first, nullptr) << "the closed form is freed";
    EXPECT_EQ(Form(), nullptr);
    EXPECT_EQ(Ends, 1);
    EXPECT_TRUE(View().FreeRoute()) << "the close mark leaves the option on";
    EXPECT_EQ(Points().Count(), 0);
    EXPECT_EQ(Map.RouteRecords().Count(), 0u);

    // The option is still on from before, so setting it to true again must open a form even though
    // its value doesn't change.
    View().SetFreeRoute(true);
    ASSERT_NE(Form(), nullptr) << "a new form opens";
    View().SetFreeRoute(false);
    FreeClosedForms();
    EXPECT_EQ(Form(), nullptr);
    EXPECT_EQ(Ends, 2) << "closing through the option ends measuring too";
    View().SetFreeRoute(false);
    EXPECT_EQ(Ends, 2) << "no form, nothing to close";
}

TEST_F(MouseFreeRoute, ChangingTheLineTypeStartsANewRoute)
{
    // Set before the form opens, so that the first read-out is already in kilometres.
    Map.Properties().SetDistanceUnit(TdtDistanceUnit::KM);
    View().SetFreeRoute(true);
    EXPECT_EQ(Form()->lblDistance->text(), QStringLiteral("Distance:   0 KM")) << "opening resets the read-out";
    Add(0, 0);
    Add(3, 4);
    Click(Form()->rdoRhumbline);
    EXPECT_TRUE(Form()->Rhumbline());
    EXPECT_EQ(Points().Count(), 0);
    EXPECT_EQ(Form()->lblDistance->text(), QStringLiteral("Distance:   0 KM"));
    Add(0, 0);
    // The button is already checked, so this click is no change and must spare the point just
    // added.
    Click(Form()->rdoRhumbline);
    EXPECT_EQ(Points().Count(), 1) << "clicking the chosen line again changes nothing";
}

// The band runs from the last point to the pointer and the read-out adds
// its length; the equator arc of 120 degrees is 7,212.9 NM on WGS84.
TEST_F(MouseFreeRoute, RubberBandToThePointerWhileMeasuring)
{
    View().SetFreeRoute(true);
    // With a single point there is no leg yet, so the whole read-out is the band's length.
    Add(-60, 0);
    Map.FCurrentPointLL = DDToPointLL(60, 0);
    // Rendering draws the band and also writes the read-out, so the picture has to be grabbed
    // before the label is checked.
    const QImage measuring = Map.grab().toImage();
    SaveScreenshot(measuring, QStringLiteral("free-route-band"));
    EXPECT_EQ(Form()->lblDistance->text(), QStringLiteral("Distance:   7,213 NM"));
    SaveScreenshot(Form()->grab().toImage(), QStringLiteral("free-route-form"));
    // Looks two pixels up and down from the expected row, because the line's exact row may differ
    // slightly. Each colour channel may be off by less than 40, which leaves room for blending.
    const auto bandAt = [](const QImage &AImage, const QPoint &AXY) {
        for (int dy = -2; dy <= 2; ++dy) {
            const QColor colour = AImage.pixelColor(AXY.x(), AXY.y() + dy);
            if (std::abs(colour.red() - 0x6E) < 40 && std::abs(colour.green() - 0x54) < 40
                && std::abs(colour.blue() - 0x34) < 40)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(bandAt(measuring, XY(0, 0)));
    EXPECT_TRUE(bandAt(measuring, XY(50, 0)));
    EXPECT_FALSE(bandAt(measuring, XY(80, 0))) << "the band ends at the pointer";

    // The off-map marker in both coordinates. Grabbing again removes the band and takes its length
    // out of the read-out.
    Map.FCurrentPointLL = PointLL(180 * kGlobeUnitsPerDegree, 180 * kGlobeUnitsPerDegree);
    EXPECT_FALSE(bandAt(Map.grab().toImage(), XY(0, 0))) << "no band while the pointer is off the map";
    EXPECT_EQ(Form()->lblDistance->text(), QStringLiteral("Distance:   0 NM")) << "the measured legs alone";

    // The pointer is put back on the map first, so that the pause alone accounts for the missing
    // band.
    Map.FCurrentPointLL = DDToPointLL(60, 0);
    Click(Form()->btnPause);
    EXPECT_FALSE(bandAt(Map.grab().toImage(), XY(0, 0))) << "a paused form gets no band";
}

TEST_F(MouseFreeRoute, RhumbLineBandInTenUnitSteps)
{
    View().SetFreeRoute(true);
    Click(Form()->rdoRhumbline);
    Add(-30, -20);
    Map.FCurrentPointLL = DDToPointLL(30, 20);
    const QImage shot = Map.grab().toImage();
    SaveScreenshot(shot, QStringLiteral("free-route-rhumb-band"));
    // On a flat map the rhumb line between points symmetric about (0, 0)
    // passes through it.
    const QPoint middle = XY(0, 0);
    // Searches the 5 by 5 pixels around the middle for one with blue below 0x80, since the line
    // may pass a pixel or two beside it.
    bool found = false;
    for (int dx = -2; dx <= 2 && !found; ++dx)
        for (int dy = -2; dy <= 2 && !found; ++dy)
            found = shot.pixelColor(middle.x() + dx, middle.y() + dy).blue() < 0x80;
    EXPECT_TRUE(found);
    // The same line type as the form's, so the read-out must match this result after the form's
    // own rounding and formatting.
    const long double expected =
        TmtGlobe::GetDistanceLL(DDToPointLL(-30, -20), DDToPointLL(30, 20), TAtlasUnitTypes::NauticalMile, true);
    EXPECT_EQ(Form()->lblDistance->text(), Map.FreeRouteDistanceCaption(expected));
}

TEST_F(MouseFreeRoute, FormIsDraggedByItsFrame)
{
    View().SetFreeRoute(true);
    TAtlasFreeRouteForm &form = *Form();
    const QPoint before = form.pos();
    // Positions are relative to Shape1. From (100, 110) to (130, 150) is 30 right and 40 down, and
    // the release at the same place must not shift the form again.
    QTest::mousePress(form.Shape1, Qt::LeftButton, {}, QPoint(100, 110));
    QTest::mouseMove(form.Shape1, QPoint(130, 150));
    QTest::mouseRelease(form.Shape1, Qt::LeftButton, {}, QPoint(130, 150));
    EXPECT_EQ(form.pos(), before + QPoint(30, 40));
}
