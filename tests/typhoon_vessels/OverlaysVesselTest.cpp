// Monitored voyages, captain reports and AIS points on the program's map:
// the screen angles that turn their glyphs, the vessel in port or under way,
// the vessel pictures, the captain-report titles and the AIS positions.

#include "../mtglobe/GlobeFixture.h"
#include "../mtglobe/MapTestFixture.h"
#include "TimeZoneGuard.h"
#include "mtCustomUtils.h"
#include "mtGlobePointPictures.h"
#include "mtGlobeViewOptions.h"

#include <QDateTime>

#include <vector>

namespace {

// Makes inherited members public so that the tests can call them on the map directly. The
// constructors are taken over as well, which lets the fixture build this type in place of its
// base.
class TestGlobe : public TmtGlobe
{
public:
    using TmtGlobe::DrawSHWOneDayCircles;
    using TmtGlobe::FSHWFrameIndex;
    using TmtGlobe::GetPassRouteIdx;
    using TmtGlobe::TmtGlobe;
};

delphi::TDateTime Utc(int AMonth, int ADay, int AHour)
{
    return delphi::FromQDateTime(QDateTime(QDate(2026, AMonth, ADay), QTime(AHour, 0), Qt::UTC));
}

// A day from now, either way.
delphi::TDateTime Tomorrow()
{
    // A TDateTime counts days, so 1.0 is one day. Departures are set relative to now because
    // drawing a vessel compares them with the current time, and a fixed date would change sides
    // one day.
    return TmtCustomUtils::GetGMTTime() + 1.0;
}
delphi::TDateTime Yesterday()
{
    return TmtCustomUtils::GetGMTTime() - 1.0;
}

class OverlaysVessel : public BasicMapFixture<TestGlobe>
{
protected:
    OverlaysVessel()
    {
        maptest::AddWorkingLayers(Map);
        TmtGlobeSHWImages &images = Map.Properties().SHWOptions().SHWImages();
        // The four pictures have different widths, so a point size or image width in a test tells
        // which was chosen.
        images.SetAnchor(maptest::Picture(14, Qt::darkBlue));
        images.SetForecastAnchor(maptest::Picture(15, Qt::darkCyan));
        images.SetCaptainReportPoint1(maptest::Picture(6, Qt::darkGreen));
        images.SetCaptainReportPoint2(maptest::Picture(7, Qt::darkRed));
    }

    TAtlasLayer &Layer(const char *AName) { return *Map.GetLayer(QString::fromLatin1(AName)); }

    TPointPresenter &PresenterOf(TAtlasLayer &ALayer, std::int32_t AIndex)
    {
        // Looks the presenter up by the ID the object stores, so the index is that of the object.
        auto *presenter =
            dynamic_cast<TPointPresenter *>(ALayer.Presenters().ByID(ALayer.Objects().GetPresenterID(AIndex), false));
        EXPECT_NE(presenter, nullptr);
        return *presenter;
    }

    // A voyage of the given legs, heading from 0,0 towards 30,30.
    TmtVoyageData2 &Voyage(std::vector<TmtPortList> ALegs)
    {
        // The legs are moved into the fixture before their addresses are taken. A second call
        // replaces them and returns the same Data, so an earlier voyage reference then shows the
        // new legs.
        Legs = std::move(ALegs);
        Data.PortLists.clear();
        for (TmtPortList &leg : Legs)
            Data.PortLists.push_back(&leg);
        // Drops the presenter IDs of an earlier drawing. Fields not set here, such as WithoutDest
        // or CaptainReports, keep what the test gave them.
        Data.GlobePoints = {};
        Data.ID = 7;
        Data.Speed = 12;
        Data.VesselColor = 0x00AA00;
        Data.AnglePoint1 = TGeoPoint::Create(0, 0);
        Data.AnglePoint2 = TGeoPoint::Create(30, 30);
        return Data;
    }

    int PixelsOf(const QImage &AImage, const QColor &AColor) const
    {
        // Counts exact matches over the whole picture, so it suits a colour that nothing else on
        // the map uses.
        int count = 0;
        for (int y = 0; y < AImage.height(); ++y)
            for (int x = 0; x < AImage.width(); ++x)
                count += AImage.pixelColor(x, y) == AColor;
        return count;
    }

    std::vector<TmtPortList> Legs;
    TmtVoyageData2 Data;
};

} // namespace

TEST_F(OverlaysVessel, AngleTableOfScreenDirections)
{
    // One pixel a degree from the map's centre; up on the screen is north.
    struct TCase
    {
        double Lon, Lat;
        double Bearing;
        std::int32_t FontAngle;
    };
    // The bearing runs clockwise from north. The font angle is in tenths, counter-clockwise, and
    // stays within 180 degrees either way: 135 gives -1350, while 225 gives (360 - 225) * 10 =
    // 1350. Straight north, east and south come out as 359, 89 and 181, and two equal points as
    // 315.
    const TCase cases[] = {
        {50, 50, 45, -450}, {-50, 50, 315, 450}, {50, -50, 135, -1350}, {-50, -50, 225, 1350},
        {0, 0, 315, 450},   {0, 50, 359, 10},    {50, 0, 89, -890},     {0, -50, 181, 1790},
    };
    for (const TCase &c : cases) {
        EXPECT_EQ(Map.GetAngle(0, 0, c.Lon, c.Lat), c.Bearing) << c.Lon << "," << c.Lat;
        EXPECT_EQ(Map.GetCPVoyageAngle(0, 0, c.Lon, c.Lat), c.FontAngle) << c.Lon << "," << c.Lat;
    }
}

TEST_F(OverlaysVessel, PassedLegIsTheFirstWithItsFlagSet)
{
    TmtPortList open;
    TmtPortList passed;
    passed.PassRoute = 1;
    // Without a flagged leg the index is -1, the same answer as for a null voyage; of two flagged
    // legs the first counts.
    EXPECT_EQ(TestGlobe::GetPassRouteIdx(&Voyage({open, open})), -1);
    EXPECT_EQ(TestGlobe::GetPassRouteIdx(&Voyage({open, passed, passed})), 1);
    EXPECT_EQ(TestGlobe::GetPassRouteIdx(nullptr), -1);
}

TEST_F(OverlaysVessel, VesselInPortShowsTheAnchorAndUnderWayItsTurnedGlyphs)
{
    TmtPortList underWay;
    underWay.FDepReportTime = Yesterday();
    TmtPortList notLeft;
    // A departure still to come leaves the vessel in port, though the leg has no arrival.
    notLeft.FDepReportTime = Tomorrow();
    TmtPortList arrived = underWay;
    arrived.TArrReportTimeIn = 1;
    TmtPortList firstInPort = underWay;
    // This mark holds for the first leg: below, the same leg is in port at index 0 and under way
    // at index 1.
    firstInPort.FArrReportTimeIn = 1;
    // The number is the leg index passed to DrawSHW, and the flag says whether the anchor is
    // expected.
    const std::tuple<TmtPortList, std::int32_t, bool> cases[] = {
        {underWay, 0, false}, {notLeft, 0, true}, {arrived, 1, true}, {firstInPort, 0, true}, {firstInPort, 1, false}};
    for (const auto &[leg, index, inPort] : cases) {
        // Both legs are copies of the case's leg, so that index 1 is valid too.
        TmtVoyageData2 &voyage = Voyage({leg, leg});
        ASSERT_TRUE(Map.DrawSHW(TGeoPoint::Create(10, 10), QStringLiteral("A&B"), 0, clRed, &voyage, index));
        TAtlasLayer &layer = Layer("SHW");
        // In port there is the anchor alone; under way there is a black outline and then the body
        // in the vessel's colour.
        ASSERT_EQ(layer.Objects().Count(), inPort ? 1 : 2) << index;
        // The title is on the last object, which is the anchor itself in port and the body under
        // way.
        TAtlasObject &titled = layer.Objects().GetObject(layer.Objects().Count() - 1);
        // An ampersand in the name is doubled in the title.
        EXPECT_EQ(titled.Title(), QStringLiteral("\r\nA&&B"));
        EXPECT_EQ(titled.UserObject(), &voyage);
        if (inPort) {
            EXPECT_EQ(PresenterOf(layer, 0).PointSize(), 14) << "the anchor";
            EXPECT_EQ(voyage.GlobePoints.Voyage1, layer.Objects().GetPresenterID(0));
        } else {
            EXPECT_EQ(PresenterOf(layer, 0).PointFont().FontColor(), clBlack);
            EXPECT_EQ(PresenterOf(layer, 0).PointFont().FontSize(), 20);
            EXPECT_EQ(PresenterOf(layer, 1).PointFont().FontColor(), 0x00AA00);
            EXPECT_EQ(PresenterOf(layer, 1).PointFont().FontAngle(), -450);
            // Voyage1 is the titled object's presenter in both states. Voyage2 is the outline's
            // and is filled in under way.
            EXPECT_EQ(voyage.GlobePoints.Voyage1, layer.Objects().GetPresenterID(1));
            EXPECT_EQ(voyage.GlobePoints.Voyage2, layer.Objects().GetPresenterID(0));
        }
        Map.DeleteSHW(voyage.GlobePoints.Voyage1);
        // In port Voyage2 is still as Voyage reset it, and the call removes nothing.
        Map.DeleteSHW(voyage.GlobePoints.Voyage2);
        EXPECT_EQ(layer.Objects().Count(), 0);
        EXPECT_EQ(layer.Presenters().Count(), 0);
    }
    // Index -1 names no leg, so nothing is drawn unless the voyage is marked as having no
    // destination, as the next one is.
    EXPECT_FALSE(Map.DrawSHW(TGeoPoint::Create(10, 10), QString(), 0, clRed, &Voyage({underWay}), -1));

    TmtVoyageData2 &withoutDest = Voyage({});
    // Without legs there is no departure to compare, so the state comes from the captain reports.
    withoutDest.WithoutDest = true;
    TmtCaptainReport2 report;
    report.ReportTime = Yesterday();
    withoutDest.CaptainReports = {&report};
    ASSERT_TRUE(Map.DrawSHW(TGeoPoint::Create(10, 10), QString(), 0, clRed, &withoutDest, -1));
    EXPECT_EQ(Layer("SHW").Objects().Count(), 2) << "under way since its first report";
}

TEST_F(OverlaysVessel, VesselPictureFrameByHeadingAndColouredAsTheVessel)
{
    // Eight frames, each blue on a distinct grey so that the frame shows.
    std::vector<QImage> frames;
    // Frame 3 is filled with grey 60 and frame 7 with grey 140, so one pixel tells the frame.
    for (int frame = 0; frame < 8; ++frame) {
        QImage image(4, 4, QImage::Format_ARGB32);
        image.fill(QColor(frame * 20, frame * 20, frame * 20));
        // Blue and red are the key colours of a frame: blue is repainted in the vessel's colour
        // and red is made transparent.
        image.setPixelColor(0, 0, Qt::blue);
        image.setPixelColor(1, 0, Qt::red);
        frames.push_back(image);
    }
    // The options take the list by address, so the frames have to outlive the drawing.
    Map.Properties().SHWOptions().SetVoyageImageList(&frames);
    // With the arrow off the vessel is shown by one of the pictures and not by the turned glyphs.
    Map.Properties().SHWOptions().VoyageArrow = false;

    TmtPortList passed;
    passed.PassRoute = 1;
    TmtPortList open;
    // The distance still to sail. With a speed of 12 an arrival can be estimated from it, with a
    // speed of 0 it cannot.
    open.DistanceData.Distance = 100;
    struct TCase
    {
        TGeoPoint Heading;
        double Speed;
        bool Animate;
        int Frame;
    };
    // Frames 0 to 3 head left and 4 to 7 head right. A vessel at rest takes the last of its four,
    // so 3 or 7, and the animation starts at the first, so 4 for the right.
    const TCase cases[] = {
        {TGeoPoint::Create(30, 30), 12, false, 7}, // heading right, passed leg, not animated: at rest
        {TGeoPoint::Create(-30, 30), 12, false, 3}, // heading left
        {TGeoPoint::Create(30, 30), 0, false, 7}, // no estimate of arrival
        {TGeoPoint::Create(30, 30), 12, true, 4}, // animated frame 0 of the right frames
    };
    for (const TCase &c : cases) {
        TmtVoyageData2 &voyage = Voyage({passed, open});
        // The heading starts at 0, 0, so the sign of this longitude decides between left and
        // right.
        voyage.AnglePoint2 = c.Heading;
        voyage.Speed = c.Speed;
        Map.Properties().SHWOptions().AnimateVoyage = c.Animate;
        ASSERT_TRUE(Map.DrawSHW(TGeoPoint::Create(10, 10), QStringLiteral("A&B"), 0, clRed, &voyage, 0));
        TAtlasLayer &layer = Layer("SHW");
        ASSERT_EQ(layer.Objects().Count(), 1);
        EXPECT_EQ(layer.Objects().GetObject(0).Title(), QStringLiteral("A&&B")) << "no line break";
        const TPointPresenter &presenter = PresenterOf(layer, 0);
        // The presenter's size is 32 although the frame has four pixels a side; the image itself
        // is not scaled, so its pixels can be read one by one.
        EXPECT_EQ(presenter.PointSize(), 32);
        ASSERT_NE(presenter.Image(), nullptr);
        const QImage &picture = *presenter.Image();
        // Pixel 2, 2 holds neither key colour and so keeps the frame's grey.
        EXPECT_EQ(picture.pixelColor(2, 2), QColor(c.Frame * 20, c.Frame * 20, c.Frame * 20)) << c.Frame;
        EXPECT_EQ(picture.pixelColor(0, 0), QColor(0, 0xAA, 0)) << "blue takes the vessel's colour";
        EXPECT_EQ(qAlpha(picture.pixel(1, 0)), 0) << "red is transparent";
        Map.DeleteSHW(voyage.GlobePoints.Voyage1);
    }
}

TEST_F(OverlaysVessel, CharterPartyAndForecastPositionsByTheirLegs)
{
    TmtPortList leg;
    leg.FDepReportTime = Yesterday();
    leg.TDepReportTime = Utc(3, 10, 0);
    // The arrival is before the departure: the vessel lies in port from March 1 to March 10, which
    // decides the forecast drawings below.
    leg.TArrReportTime = Utc(3, 1, 0);
    TmtVoyageData2 &voyage = Voyage({leg});
    voyage.Angle = 1230;
    ASSERT_TRUE(Map.DrawCPSHW(TGeoPoint::Create(5, 5), QStringLiteral("CP"), 0, clRed, &voyage, 0));
    TAtlasLayer &cp = Layer("CPSHW");
    ASSERT_EQ(cp.Objects().Count(), 2);
    // The colour is the charter party's own, neither the red passed in nor the green of the
    // vessel.
    EXPECT_EQ(PresenterOf(cp, 1).PointFont().FontColor(), 0xC07000);
    // Voyage sets the first two angle points, which this drawing does not use, so the voyage's own
    // angle turns the glyph.
    EXPECT_EQ(PresenterOf(cp, 1).PointFont().FontAngle(), 1230) << "the voyage's angle without angle points";
    // The order is the reverse of DrawSHW: the outline has the lower number, Voyage3, and the body
    // Voyage4.
    EXPECT_EQ(voyage.GlobePoints.Voyage3, cp.Objects().GetPresenterID(0));
    EXPECT_EQ(voyage.GlobePoints.Voyage4, cp.Objects().GetPresenterID(1));

    // The forecast date between the leg's arrival and departure reports
    // shows the anchor, elsewhere the forecast glyph.
    ASSERT_TRUE(Map.DrawForecastSHW(TGeoPoint::Create(6, 6), QString(), 0, clNavy, &voyage, 0, Utc(3, 5, 0)));
    TAtlasLayer &forecast = Layer("ForecastSHW");
    // March 5 falls within the stay in port, so there is one object, the forecast's own anchor.
    ASSERT_EQ(forecast.Objects().Count(), 1);
    EXPECT_EQ(PresenterOf(forecast, 0).PointSize(), 15);
    // Removed first, so that the count of 2 below is that of the new outline and body.
    Map.DeleteForecastSHW(voyage.GlobePoints.Voyage5);
    // From 10, 10 to 0, 20 is up and to the left, 45 degrees counter-clockwise, hence 450.
    voyage.AnglePoint5 = TGeoPoint::Create(10, 10);
    voyage.AnglePoint6 = TGeoPoint::Create(0, 20);
    ASSERT_TRUE(Map.DrawForecastSHW(TGeoPoint::Create(6, 6), QString(), 0, clNavy, &voyage, 0, Utc(3, 12, 0)));
    ASSERT_EQ(forecast.Objects().Count(), 2);
    EXPECT_EQ(PresenterOf(forecast, 1).SymbolIndex(), mtGlobePointPictures::SymbolForecastPosition);
    EXPECT_EQ(PresenterOf(forecast, 1).PointFont().FontColor(), clNavy);
    EXPECT_EQ(PresenterOf(forecast, 1).PointFont().FontAngle(), 450);
}

TEST_F(OverlaysVessel, CaptainReportTitlesAndPictures)
{
    // Sized once and not resized, because the voyage and the layer's objects keep the addresses of
    // the reports.
    std::vector<TmtCaptainReport2> reports(4);
    const char *statuses[] = {"Departure", "Noon", "Noon", "Noon"};
    for (int index = 0; index < 4; ++index) {
        reports[index].Status = QString::fromLatin1(statuses[index]);
        reports[index].ReportTime = Utc(3, 4 + index, 20);
        // Hours and minutes, so the last report at 20:00 on March 7 is shown as 01:30 on March 8.
        reports[index].ReportTimeGap = 5.30;
        reports[index].Longitude = 10 + index;
        reports[index].Latitude = 20;
    }
    // A report with an input user gets the second presenter, the others share the first.
    reports[2].InputUser = QStringLiteral("operator");
    TmtVoyageData2 &voyage = Voyage({});
    for (TmtCaptainReport2 &report : reports) {
        report.Voyage = &voyage;
        voyage.CaptainReports.push_back(&report);
    }
    TmtGlobeViewOptions &view = Map.Properties().ViewOptions();
    TAtlasLayer &layer = Layer("CaptainReports");

    // Newest first; the time shifted by its gap (20:00 + 5:30 is the next day).
    view.SetShowLastNoonReport(false);
    view.SetShowNoonReportDate(true);
    ASSERT_TRUE(Map.DrawCaptainReports(&voyage));
    ASSERT_EQ(layer.Objects().Count(), 4);
    // The departure report has no date in its title. The newest one is marked as last.
    const char *titles[] = {"Mar 08 (LAST)", "Mar 07", "Mar 06", ""};
    for (int index = 0; index < 4; ++index) {
        EXPECT_EQ(layer.Objects().GetObject(index).Title(), QLatin1String(titles[index])) << index;
        // Objects run from the newest report to the oldest, so object 0 belongs to report 3.
        EXPECT_EQ(layer.Objects().GetObject(index).UserObject(), &reports[3 - index]);
    }
    EXPECT_EQ(layer.Objects().GetPresenterID(1), voyage.GlobePoints.CaptainReports2) << "entered by a user";
    EXPECT_EQ(layer.Objects().GetPresenterID(0), voyage.GlobePoints.CaptainReports1);
    EXPECT_EQ(PresenterOf(layer, 0).TitleAlignment(), TTitleAlignment::taTop);

    QPoint position;
    Map.LocateToCaptainReport(&voyage, &reports[1], position);
    // The position comes back in global screen coordinates. XY is asked after the call because
    // locating moves the map.
    EXPECT_EQ(position, XY(11, 20) + Map.mapToGlobal(QPoint(0, 0)));
    EXPECT_EQ(XY(11, 20), QPoint(180, 90)) << "centred on the report";

    // Clearing goes by presenter ID, so both calls are needed to empty the layer.
    Map.ClearCaptainReports(voyage.GlobePoints.CaptainReports1);
    Map.ClearCaptainReports(voyage.GlobePoints.CaptainReports2);
    EXPECT_EQ(layer.Objects().Count(), 0);
    EXPECT_EQ(layer.Presenters().Count(), 0);

    view.SetShowNoonReportDate(false);
    ASSERT_TRUE(Map.DrawCaptainReports(&voyage));
    EXPECT_EQ(layer.Objects().GetObject(0).Title(), QStringLiteral("Mar 08 (LAST)"));
    // Hiding the dates affects the earlier reports; the last one keeps its title.
    EXPECT_EQ(layer.Objects().GetObject(1).Title(), QString()) << "dates hidden";
    Map.ClearCaptainReports(voyage.GlobePoints.CaptainReports1);
    Map.ClearCaptainReports(voyage.GlobePoints.CaptainReports2);

    // The dates stay hidden from the step before, which shows that the last report's title does
    // not depend on that option.
    view.SetShowLastNoonReport(true);
    ASSERT_TRUE(Map.DrawCaptainReports(&voyage));
    EXPECT_EQ(layer.Objects().Count(), 1) << "only the last report";
    EXPECT_EQ(layer.Objects().GetObject(0).Title(), QStringLiteral("Mar 08 (LAST)"));
}

TEST_F(OverlaysVessel, AISPointsCarryTheirTitlesAndCourse)
{
    // Fixes the zone for the titles: 06:00 UTC reads 15:00 and 07:00 UTC reads 16:00.
    const TZoneNineHoursAhead zone;
    // The objects on the layer point to these records, so both have to live until the points are
    // deleted.
    TmtrAIS first{QStringLiteral("OCEAN STAR"), 10, 20, 90, Utc(3, 4, 6)};
    TmtrAIS second{QStringLiteral("SEA PEARL"), -30, -10, 225.5, Utc(3, 5, 7)};
    Map.DrawAISPoint(&first);
    Map.DrawAISPoint(&second);
    TAtlasLayer &layer = Layer("AISPoint");
    ASSERT_EQ(layer.Objects().Count(), 4);
    // Each vessel adds an outline and then its body, so objects 0 and 1 are the first vessel's and
    // 2 and 3 the second's.
    for (std::int32_t index = 0; index < 4; ++index) {
        TAtlasObject &object = layer.Objects().GetObject(index);
        EXPECT_EQ(object.ID(), index + 1) << "one above the layer's last";
        EXPECT_EQ(object.UserObject(), index < 2 ? &first : &second);
    }
    const TmtrAIS *records[] = {&first, &second};
    // The course is turned counter-clockwise without going negative: (360 - 90) * 10 = 2700 and
    // (360 - 225.5) * 10 = 1345. The voyage glyphs use negative angles for such easterly headings.
    const std::int32_t angles[] = {2700, 1345};
    for (int vessel = 0; vessel < 2; ++vessel) {
        const TPointPresenter &outline = PresenterOf(layer, vessel * 2);
        const TPointPresenter &body = PresenterOf(layer, vessel * 2 + 1);
        EXPECT_EQ(outline.PointFont().FontColor(), clGray);
        EXPECT_EQ(outline.PointFont().FontSize(), 19);
        EXPECT_EQ(body.PointFont().FontColor(), clLime);
        EXPECT_EQ(body.PointFont().FontSize(), 16);
        EXPECT_EQ(body.TitleFont().FontColor(), clMaroon);
        EXPECT_EQ(body.PointFont().FontAngle(), angles[vessel]);
        EXPECT_EQ(outline.PointFont().FontAngle(), angles[vessel]);
        EXPECT_TRUE(layer.Objects().GetObject(vessel * 2).Title().isEmpty());
        const QString title = layer.Objects().GetObject(vessel * 2 + 1).Title();
        const QString expected = QStringLiteral("\r\n") + records[vessel]->vesselName + QStringLiteral("\r\n");
        // The name and the time are compared exactly; the date between them is checked by its
        // length alone.
        EXPECT_TRUE(title.startsWith(expected)) << title.toStdString();
        const char *times[] = {" 15:00 (GMT+09:00)", " 16:00 (GMT+09:00)"};
        EXPECT_TRUE(title.endsWith(QLatin1String(times[vessel]))) << "local time, zone shown: " << title.toStdString();
        EXPECT_GT(title.size(), expected.size() + 20) << "the date before it";
    }
    // The glyph on the map in lime at the position.
    const QImage picture = Paint();
    // Counts in a box of 13 by 13 pixels around the position, enough to hold part of the body
    // whichever way it is turned.
    int lime = 0;
    const QPoint at = XY(10, 20);
    for (int dy = -6; dy <= 6; ++dy)
        for (int dx = -6; dx <= 6; ++dx)
            lime += picture.pixelColor(at.x() + dx, at.y() + dy) == QColor(0, 255, 0);
    EXPECT_GT(lime, 5);

    Map.LocateToAMIPoint(&second);
    // Locating centres the map on the point, which is 180, 90 in this picture.
    EXPECT_EQ(XY(-30, -10), QPoint(180, 90));
    Map.DeleteAMIPoint();
    EXPECT_EQ(layer.Objects().Count(), 0);
    EXPECT_EQ(layer.Presenters().Count(), 0);
}

TEST_F(OverlaysVessel, OneDayCirclesAroundTheVesselsThatShowThem)
{
    const QColor circle(0xD5, 0x56, 0x25);
    // The circles are drawn from the render event, so they appear when the map is rendered and not
    // when the vessel is added.
    Map.OnRender = [this](TAtlas4 *) { Map.DrawSHWOneDayCircles(); };
    EXPECT_EQ(PixelsOf(Paint(), circle), 0) << "nothing on the layer";

    TmtVoyageData2 &voyage = Voyage({});
    // 50 knots for 24 hours are 1200 nautical miles, and sixty of them make a degree.
    voyage.Speed = 50; // 1200 nautical miles a day: 20 degrees
    // The circle is centred on this estimated position.
    voyage.EstimateCurrPos = TGeoPoint::Create(0, 0);
    Map.DrawSHW(TGeoPoint::Create(0, 0), QString(), 0, clRed, &voyage, 0);
    voyage.WithoutDest = true;
    ASSERT_TRUE(Map.DrawSHW(TGeoPoint::Create(0, 0), QString(), 0, clRed, &voyage, 0));
    Map.RedrawLayers();
    EXPECT_EQ(PixelsOf(Paint(), circle), 0) << "the voyage does not show its circle";

    voyage.ShowDayCircle = true;
    // The flag is read while rendering, so a new render is asked for before the next picture is
    // taken.
    Map.RedrawLayers();
    const QImage picture = Paint();
    EXPECT_GT(PixelsOf(picture, circle), 40);
    // One pixel is a degree, so the circle crosses the equator 20 pixels east of the centre; the
    // box of three by three allows for rounding.
    int east = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            east += picture.pixelColor(XY(20, 0) + QPoint(dx, dy)) == circle;
    EXPECT_GT(east, 0) << "a day's run east of the position";
}

TEST_F(OverlaysVessel, PortsOfAVoyageCarryItsID)
{
    _PTD_PORT port = maptest::Record(3, 30, "KOBE", 1, 'P', 135.2, 34.7);
    TmtVoyageData2 &voyage = Voyage({});
    // The result is the voyage's ID, which the port's object also carries.
    EXPECT_EQ(Map.AddSHWPort(&voyage, &port, QStringLiteral("KOBE"), 34.7, 135.2), 7);
    // A second voyage calling at the same port gets its own object, so removing one voyage's ports
    // leaves the other's in place.
    TmtVoyageData2 other = voyage;
    other.ID = 8;
    Map.AddSHWPort(&other, &port, QStringLiteral("KOBE"), 34.7, 135.2);
    TAtlasLayer &layer = Layer("SHWPorts");
    ASSERT_EQ(layer.Objects().Count(), 2);
    EXPECT_EQ(layer.Objects().GetObject(0).Title(), QStringLiteral("\r\nKOBE"));
    EXPECT_EQ(layer.Objects().GetObject(0).UserObject(), &port);
    EXPECT_EQ(layer.Objects().GetPresenterID(0), layer.Presenters().GetPresenter(0).PresenterID());
    Map.DeleteSHWPort(&voyage);
    ASSERT_EQ(layer.Objects().Count(), 1);
    EXPECT_EQ(layer.Objects().GetObject(0).ID(), 8);
    // A null voyage matches no port and leaves the layer as it is.
    Map.DeleteSHWPort(nullptr);
    EXPECT_EQ(layer.Objects().Count(), 1);
}

// The weather view's vessel is under way from its departure to its arrival,
// both ends included, and in port outside them; the forecast position takes
// its own glyph and picture and is marked by the objects' value.
TEST_F(OverlaysVessel, WeatherVesselIsUnderWayFromDepartureToArrival)
{
    const delphi::TDateTime departure = Utc(3, 1, 0);
    const delphi::TDateTime arrival = Utc(3, 9, 12);
    // A TDateTime counts days, so a second is 1 / 86400. It is the step used to get just outside
    // the two ends.
    const delphi::TDateTime second = 1.0 / 86400.0;
    struct Case
    {
        const char *Name;
        delphi::TDateTime Forecast;
        bool ForecastTag;
        int Objects;
        std::int16_t Symbol; // of the titled object; 0 for the anchor picture
        int PictureWidth;
    };
    // The exact departure and the exact arrival still give the two glyph objects; one second
    // outside gives the single anchor. The forecast flag selects the other glyph and the other
    // anchor.
    const Case cases[] = {
        {"at the departure", departure, false, 2, mtGlobePointPictures::SymbolVessel, 0},
        {"at the arrival", arrival, true, 2, mtGlobePointPictures::SymbolForecastPosition, 0},
        {"a second before the departure", departure - second, false, 1, 0, 14},
        {"after the arrival, forecast", arrival + second, true, 1, 0, 15},
    };
    TAtlasLayer &layer = Layer("VesselForWeahter");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // Empties the layer before each case, since drawing adds to it. The first time there is
        // nothing to remove.
        Map.DeleteVesselForWeatherOnDistance();
        ASSERT_TRUE(Map.DrawVesselForWeatherOnDistance(TGeoPoint::Create(10, 20), QStringLiteral("Sea & Sky"),
                                                       TGeoPoint::Create(0, 0), TGeoPoint::Create(30, 30), clLime,
                                                       departure, arrival, c.Forecast, c.ForecastTag));
        ASSERT_EQ(layer.Objects().Count(), c.Objects);
        // The title is on the last object: the body of two, or the anchor alone.
        const std::int32_t titled = c.Objects - 1;
        TAtlasObject &object = layer.Objects().GetObject(titled);
        EXPECT_EQ(object.Title(), QStringLiteral("\r\nSea && Sky"));
        EXPECT_EQ(object.GetCentroid(), DDToPointLL(10, 20));
        TPointPresenter &presenter = PresenterOf(layer, titled);
        EXPECT_EQ(presenter.TitleFont().FontColor(), clMaroon);
        if (c.Symbol != 0) {
            EXPECT_EQ(presenter.SymbolIndex(), c.Symbol);
            EXPECT_EQ(presenter.PointFont().FontColor(), clLime) << "the body in the vessel's colour";
            EXPECT_EQ(PresenterOf(layer, 0).PointFont().FontColor(), clBlack) << "under a black outline";
            EXPECT_TRUE(layer.Objects().GetObject(0).Title().isEmpty());
        } else {
            // Both anchors are shown at size 22, so the width of the image is what tells them
            // apart.
            EXPECT_EQ(presenter.PointSize(), 22);
            ASSERT_NE(presenter.Image(), nullptr);
            EXPECT_EQ(presenter.Image()->width(), c.PictureWidth) << "the anchor of its kind";
        }
        // The mark is on the outline too, so every object of the drawing tells a forecast from a
        // present position.
        for (std::int32_t index = 0; index < layer.Objects().Count(); ++index)
            EXPECT_EQ(layer.Objects().GetObject(index).Value(), c.ForecastTag ? 1.0 : 0.0);
    }
    Map.DeleteVesselForWeatherOnDistance();
    EXPECT_EQ(layer.Objects().Count(), 0);

    // The reference is dead from here on; the call below has to find no layer and report that it
    // drew nothing.
    delete &layer;
    EXPECT_FALSE(Map.DrawVesselForWeatherOnDistance(TGeoPoint::Create(10, 20), QString(), TGeoPoint::Create(0, 0),
                                                    TGeoPoint::Create(30, 30), clLime, departure, arrival, departure,
                                                    false));
}
