// The polygon maker on the program's map control: a polygon taken in as
// points becomes point and line objects that know each other, comes out
// again as the same points, follows moved points when resumed, and is edited
// by the commands of the polygon-point menu. Switched off it does nothing.

#include "../mtglobe/GlobeFixture.h"
#include "PolygonExpectations.h"
#include "mtGlobePolygonMaker.h"

#include <QImage>

#include <cmath>
#include <vector>

namespace {

// Leaves room for the rounding when degrees are turned into globe units and back.
constexpr double Tolerance = 1e-6; // degrees

QImage Picture(int ASize, Qt::GlobalColor AColor)
{
    QImage picture(ASize, ASize, QImage::Format_ARGB32);
    picture.fill(AColor);
    return picture;
}

// Runs the maker on a map without mouse input and looks behind the drawn polygon, at the point and
// line objects and the route records that link them. The accessors dereference what they look up,
// so a test switches the maker on and draws before using them.
class OverlaysPolygonMaker : public GlobeFixture
{
protected:
    OverlaysPolygonMaker()
    {
        // The fitting to a polygon works through the auxiliary route on the
        // base map's country layer.
        Map.AddGlobeLayer(QStringLiteral("Country"), true, true);
        // 8 pixels wide, which is the point size the presenter is later expected to take over.
        Maker.SetPointImage(Picture(8, Qt::red));
    }

    // The layer is there once the maker has been switched on; before that GetLayer returns null,
    // as the first test checks.
    TAtlasLayer &PointLayer() const { return *Map.GetLayer(TmtGlobePolygonMaker::PointLayerName); }
    TAtlasLayer &LineLayer() const { return *Map.GetLayer(TmtGlobePolygonMaker::LineLayerName); }
    TAtlasObject &Point(int AIndex) const { return PointLayer().Objects().GetObject(AIndex); }
    TAtlasObject &Line(int AIndex) const { return LineLayer().Objects().GetObject(AIndex); }
    // Link records are looked up by the object's address, so Line and Point must return the stored
    // objects themselves and not copies.
    const TLineData &Link(int ALine) { return *Map.RouteRecords().Line(&Line(ALine)); }
    const TPointData &Ends(int APoint) { return *Map.RouteRecords().Point(&Point(APoint)); }

    // Every line runs from the point before to the point after it, and
    // every point knows the lines on both sides.
    void ExpectChained()
    {
        const int points = Maker.PolygonPointCount();
        // Three points need two lines, one point needs none, and max keeps an empty polygon at 0
        // instead of -1.
        ASSERT_EQ(LineLayer().Objects().Count(), std::max(points - 1, 0));
        // Walks the lines, not the points. With one point the loop does not run, and the count
        // above is the whole check.
        for (int index = 0; index + 1 < points; ++index) {
            EXPECT_EQ(Link(index).FromPoint, &Point(index)) << index;
            EXPECT_EQ(Link(index).ToPoint, &Point(index + 1)) << index;
            EXPECT_EQ(Ends(index).ToLine, &Line(index)) << index;
            EXPECT_EQ(Ends(index + 1).FromLine, &Line(index)) << index;
        }
    }

    TmtGlobePolygonMaker &Maker = Map.Properties().PolygonMaker();
};

TEST_F(OverlaysPolygonMaker, SwitchedOffTouchesNothingNotEvenTheView)
{
    // Compared for exact equality below: switched off, the maker must not even set the view to a
    // nearly equal value. The draw call asks for a fitted view to provoke that.
    const long double scale = Map.Projection().ScaleFactor();
    const TGeoPointEx centre = Map.GetCenterPoint();
    Maker.DrawPolygon({{100.0, 40.0}, {110.0, 45.0}}, true);
    Maker.SetPolygonArray({{100.0, 40.0}});
    EXPECT_FALSE(Maker.AddPolygonPoint(DDToPointLL(10.0, 10.0)));
    EXPECT_EQ(Map.GetLayer(TmtGlobePolygonMaker::PointLayerName), nullptr);
    EXPECT_EQ(Maker.PolygonPointCount(), 0);
    EXPECT_TRUE(Maker.GetPolygonArray().empty());
    EXPECT_EQ(Map.Projection().ScaleFactor(), scale);
    EXPECT_EQ(Map.GetCenterPoint().Longitude, centre.Longitude);
    EXPECT_EQ(Map.GetCenterPoint().Latitude, centre.Latitude);
}

TEST_F(OverlaysPolygonMaker, SwitchingOnMakesTheLayersAndOffEmptiesThem)
{
    Maker.SetActive(true);
    EXPECT_FALSE(Maker.Pause());
    const TAtlasLayerStore &layers = Map.Layers();
    // The fixture's country layer is index 0 and the maker adds two. Higher indexes are drawn
    // later and so lie on top.
    ASSERT_EQ(layers.Count(), 3);
    EXPECT_EQ(layers.GetLayer(1).Name(), TmtGlobePolygonMaker::LineLayerName) << "lines are drawn under the points";
    EXPECT_EQ(layers.GetLayer(2).Name(), TmtGlobePolygonMaker::PointLayerName);
    EXPECT_TRUE(PointLayer().Visible() && PointLayer().ShowTitles());

    // The casts also check the kinds of presenter, since a wrong type gives null and stops the
    // test below.
    auto *line = dynamic_cast<TPolylinePresenter *>(Map.GetPresenter(TmtGlobePolygonMaker::LineLayerName));
    auto *point = dynamic_cast<TPointPresenter *>(Map.GetPresenter(TmtGlobePolygonMaker::PointLayerName));
    ASSERT_TRUE(line && point);
    EXPECT_EQ(line->PolyPen().PenColor(), TmtGlobePolygonMaker::LineColor);
    EXPECT_EQ(line->PolyPen().PenWidth(), 2);
    EXPECT_EQ(point->PointType(), TPointPresenterType::ppImage);
    EXPECT_EQ(point->PointSize(), 8);
    Maker.SetPolygonUserDefineColor(true);
    // Read through the pointer fetched before the change, so the colour has to reach the existing
    // presenter without a redraw.
    EXPECT_EQ(line->PolyPen().PenColor(), TmtGlobePolygonMaker::UserDefineLineColor);
    Maker.SetVisiblePointImage(false);
    EXPECT_FALSE(PointLayer().Visible());

    // Gives switching off something to clear: two points, one line and their link records.
    Maker.DrawPolygon({{0.0, 0.0}, {10.0, 0.0}}, false);
    Maker.SetActive(false);
    EXPECT_TRUE(Maker.Pause());
    EXPECT_EQ(Maker.PolygonPointCount(), 0);
    // The presenters are removed with the objects, so the pointers taken above must not be used
    // from here on.
    EXPECT_EQ(LineLayer().Presenters().Count(), 0);
    EXPECT_EQ(Map.RouteRecords().Count(), 0u) << "no link record outlives its object";
}

TEST_F(OverlaysPolygonMaker, DrawnPointsAreChainedByOneLineLessThanPoints)
{
    Maker.SetActive(true);
    // The second polygon is drawn without clearing the first, so a count of 3 and not 4 shows that
    // drawing replaces.
    const std::vector<std::vector<TGeoPoint>> cases{
        {{5.0, 5.0}},
        {{-20.0, 10.0}, {0.0, 30.0}, {25.5, -12.25}},
    };
    for (const std::vector<TGeoPoint> &polygon : cases) {
        Maker.DrawPolygon(polygon, false);
        EXPECT_EQ(Maker.PolygonPointCount(), static_cast<int>(polygon.size()));
        ExpectPolygonNear(Maker, polygon, Tolerance);
        ExpectChained();
    }
    // Passing no points is not a way to clear: the three points stay until ClearPolygon, which
    // also drops the link records.
    Maker.SetPolygonArray({});
    EXPECT_EQ(Maker.PolygonPointCount(), 3) << "an empty array keeps the polygon";
    Maker.ClearPolygon();
    EXPECT_EQ(Maker.PolygonPointCount(), 0);
    EXPECT_EQ(LineLayer().Objects().Count(), 0);
    EXPECT_EQ(Map.RouteRecords().Count(), 0u);
}

// Drawing with false leaves the view alone, and so does taking in an array while
// AutoLocateToPolygon is off. The view moves once the array is taken in with the setting on.
TEST_F(OverlaysPolygonMaker, TakenInPolygonMovesTheViewOnlyWhenBothAsk)
{
    Maker.SetActive(true);
    const std::vector<TGeoPoint> polygon{{100.0, 30.0}, {120.0, 30.0}, {110.0, 50.0}};
    Maker.DrawPolygon(polygon, false);
    EXPECT_NEAR(static_cast<double>(Map.GetCenterPoint().Longitude), 0.0, Tolerance);
    Maker.AutoLocateToPolygon = false;
    Maker.SetPolygonArray(polygon);
    EXPECT_NEAR(static_cast<double>(Map.GetCenterPoint().Longitude), 0.0, Tolerance);
    Maker.AutoLocateToPolygon = true;
    Maker.SetPolygonArray(polygon);
    // The view goes to the middle of the polygon's extent: (100 + 120) / 2 = 110 and (30 + 50) / 2
    // = 40. The half degree allows for the fitting.
    EXPECT_NEAR(static_cast<double>(Map.GetCenterPoint().Longitude), 110.0, 0.5);
    EXPECT_NEAR(static_cast<double>(Map.GetCenterPoint().Latitude), 40.0, 0.5);
}

TEST_F(OverlaysPolygonMaker, LinesAreRhumbLinesOrGreatCirclesAsTheMapMeasures)
{
    Maker.SetActive(true);
    for (const bool rhumbline : {false, true}) {
        Map.Properties().NavigationOptions().Rhumbline = rhumbline;
        // Both ends lie on latitude 50, 120 degrees apart. The great circle between them climbs to
        // about 67.2 degrees, well clear of the 65 asked for, while the rhumb line stays at 50.
        Maker.DrawPolygon({{-60.0, 50.0}, {60.0, 50.0}}, false);
        const TPointStore &chain = static_cast<TGeoDataObject &>(Line(0)).Chains().GetChain(0);
        // The bend shows in the positions between the ends, so a chain of just two would make the
        // comparison empty.
        ASSERT_GT(chain.Count(), 2);
        double highest = -90.0;
        for (int index = 0; index < chain.Count(); ++index)
            highest = std::max(highest, static_cast<double>(GlobeUnitsToDD(chain.GetLL(index).iLatY)));
        if (rhumbline)
            EXPECT_NEAR(highest, 50.0, Tolerance) << "a rhumb line keeps its latitude";
        else
            EXPECT_GT(highest, 65.0) << "a great circle bends towards the pole";
    }
}

TEST_F(OverlaysPolygonMaker, ResumingDrawsTheLinesToWherePointsWereMoved)
{
    Maker.SetActive(true);
    Maker.DrawPolygon({{0.0, 0.0}, {10.0, 0.0}, {20.0, 0.0}}, false);
    Maker.SetPause(true);
    // Moves the point object alone, behind the maker's back. The lines are brought to the new
    // place by resuming.
    Point(1).SetCentroid(DDToPointLL(10.0, 15.0));
    Maker.SetPause(false);
    ExpectPolygonNear(Maker, {{0.0, 0.0}, {10.0, 15.0}, {20.0, 0.0}}, Tolerance);
    ExpectChained();
    // The first line ends at the moved point, so its last position must now have latitude 15.
    const TPointStore &first = static_cast<TGeoDataObject &>(Line(0)).Chains().GetChain(0);
    EXPECT_NEAR(static_cast<double>(GlobeUnitsToDD(first.GetLL(first.Count() - 1).iLatY)), 15.0, Tolerance);
}

TEST_F(OverlaysPolygonMaker, MenuCommandsInsertAfterTheLineStartAndDeleteThePoint)
{
    Maker.SetActive(true);
    Maker.DrawPolygon({{0.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}}, false);
    Maker.InsertPolygonPoint(Line(1), DDToPointLL(15.0, 5.0));
    ExpectPolygonNear(Maker, {{0.0, 0.0}, {10.0, 0.0}, {15.0, 5.0}, {10.0, 10.0}}, Tolerance);
    ExpectChained();
    // Point 1 is (10, 0), an inner point, so its neighbours have to be linked to each other by a
    // single line afterwards.
    Maker.DeletePolygonPoint(Point(1));
    ExpectPolygonNear(Maker, {{0.0, 0.0}, {15.0, 5.0}, {10.0, 10.0}}, Tolerance);
    ExpectChained();
    // Lines and points are both TAtlasObject, so the compiler accepts a line here; the maker has
    // to tell them apart and leave the polygon as it is.
    Maker.DeletePolygonPoint(Line(0));
    EXPECT_EQ(Maker.PolygonPointCount(), 3) << "a line is no point to delete";
}

} // namespace
