// Typhoon tracks on the program's map: the intensity colours, the pictures
// and glyphs of a track's positions, its passed and remaining segments, the
// current position, and the clearing of the layers.

#include "../mtglobe/GlobeFixture.h"
#include "../mtglobe/MapTestFixture.h"
#include "TimeZoneGuard.h"
#include "mtCustomUtils.h"
#include "mtGlobePointPictures.h"

#include <QDateTime>

#include <cmath>

#include <vector>

namespace {

// The pictures differ in size, so a presenter's point size tells which it shows.
enum TPictureSize {
    LeftPassSize = 8,
    LeftRemainSize = 9,
    RightPassSize = 10,
    RightRemainSize = 11,
    LeftSize = 12,
    RightSize = 13
};

// Days are in August 2026, so Utc(16, 23) is 23:00 UTC on the 16th.
delphi::TDateTime Utc(int ADay, int AHour)
{
    return delphi::FromQDateTime(QDateTime(QDate(2026, 8, ADay), QTime(AHour, 0), Qt::UTC));
}

class OverlaysTyphoon : public GlobeFixture
{
protected:
    // The layers are added up front because the tests fetch them by name and use the result
    // without a check.
    OverlaysTyphoon()
    {
        maptest::AddWorkingLayers(Map);
        TmtGlobeTyphoonImages &images = Map.Properties().TyphoonOptions().TyphoonImages();
        images.SetLeftPass(maptest::Picture(LeftPassSize, Qt::darkGray));
        images.SetLeftRemain(maptest::Picture(LeftRemainSize, Qt::darkGray));
        images.SetRightPass(maptest::Picture(RightPassSize, Qt::darkGray));
        images.SetRightRemain(maptest::Picture(RightRemainSize, Qt::darkGray));
        images.SetLeft(maptest::Picture(LeftSize, Qt::darkGray));
        images.SetRight(maptest::Picture(RightSize, Qt::darkGray));
    }

    // Spots at the given positions and levels, in track order.
    TmtTyphoon &Track(const std::vector<TmtSpot> &ASpots)
    {
        // The copy is stored before its addresses are taken. Typhoon holds pointers into Spots, so
        // another call replaces the track behind references handed out earlier, and the tests read
        // what the map writes to a spot through Spots.
        Spots = ASpots;
        Typhoon.Spots.clear();
        for (TmtSpot &spot : Spots)
            Typhoon.Spots.push_back(&spot);
        return Typhoon;
    }

    // The spots of a track share one time, 23:00 UTC on the 16th, and have no name unless the test
    // sets one. What tells them apart is position, level and the base flag.
    static TmtSpot Spot(double ALon, double ALat, const char *ALevel, bool ABase = false)
    {
        TmtSpot spot;
        spot.Lon = ALon;
        spot.Lat = ALat;
        spot.Level = QString::fromLatin1(ALevel);
        spot.Base = ABase;
        spot.SpotTime = Utc(16, 23);
        return spot;
    }

    TAtlasLayer &Layer(const char *AName) { return *Map.GetLayer(QString::fromLatin1(AName)); }

    // Goes by the presenter ID stored with the object, so AIndex counts objects and the order of
    // the presenters does not matter.
    TPointPresenter &PointPresenterOf(TAtlasLayer &ALayer, std::int32_t AIndex)
    {
        auto *presenter =
            dynamic_cast<TPointPresenter *>(ALayer.Presenters().ByID(ALayer.Objects().GetPresenterID(AIndex), false));
        EXPECT_NE(presenter, nullptr);
        return *presenter;
    }

    // Here AIndex counts presenters, not objects. The cast to a reference throws std::bad_cast if
    // the presenter is of another kind.
    TPolylinePresenter &LinePresenter(TAtlasLayer &ALayer, std::int32_t AIndex)
    {
        return dynamic_cast<TPolylinePresenter &>(ALayer.Presenters().GetPresenter(AIndex));
    }

    // Owns the spots that Typhoon points to; resizing it after Track would leave those pointers
    // dangling.
    std::vector<TmtSpot> Spots;
    TmtTyphoon Typhoon;
};

} // namespace

TEST_F(OverlaysTyphoon, ColourTableByLevel)
{
    // A colour that no level in the table has, so a level that falls through to the default is
    // told from one that is found.
    constexpr TColor Default = 0x123456;
    // Colours are written blue, green, red: 0x0066FF is the orange with red 0xFF and green 0x66.
    // The cases show that TD and TS match in either case, a trailing blank is ignored, a blank
    // level is black and not the default, and a digit counts from 1 to 5.
    const std::pair<const char *, TColor> cases[] = {
        {"TD", 0xFFCC00}, {"td", 0xFFCC00}, {"TS", clLime},   {"ts", clLime},    {"", clBlack},
        {"   ", clBlack}, {"C1", clYellow}, {"C2", 0x00CCFF}, {"C3 ", 0x0066FF}, {"STY4", clRed},
        {"C5", 0xCC00CC}, {"C6", Default},  {"C0", Default},  {"TY", Default},
    };
    for (const auto &[level, colour] : cases)
        EXPECT_EQ(TmtGlobe::GetTyphoonLevelColor(QString::fromLatin1(level), Default), colour) << '"' << level << '"';
}

TEST_F(OverlaysTyphoon, TimeTextIsDayAndHourInTheComputersZone)
{
    // Has to be in force before the text is made, because the text follows the computer's zone.
    // 23:00 UTC on the 16th is 08:00 on the 17th nine hours ahead, hence 1708.
    const TZoneNineHoursAhead zone;
    EXPECT_EQ(TmtGlobe::GetTyphoonTimeText(Utc(16, 23)), QStringLiteral("1708 (GMT+09:00)"));
}

TEST_F(OverlaysTyphoon, TrackPositionsTakeTheirPicturesAndTheLastItsGlyph)
{
    // Past, base (north of the equator by a little), forecast on the
    // equator, and the last position 10 degrees east and north of it.
    TmtTyphoon &typhoon =
        Track({Spot(120, -5, "TS"), Spot(125, 0.1, "C1", true), Spot(130, 0, "C3"), Spot(140, 10, "C5")});
    Map.AddTyphoonImg(&typhoon);

    TAtlasLayer &layer = Layer("Typhoon");
    // The last spot gets no picture but two glyph objects, so four spots give 3 + 2 objects.
    ASSERT_EQ(layer.Objects().Count(), 5) << "three pictures, then the glyph's outline and body";
    // The right-hand pictures need a latitude above zero: 0.1 takes one, -5 and the equator itself
    // take the left. The base spot already counts as remaining, so just the first spot has the
    // passed picture.
    const std::int32_t pictureSizes[] = {LeftPassSize, RightRemainSize, LeftRemainSize};
    for (std::int32_t index = 0; index < 5; ++index) {
        const TAtlasObject &object = layer.Objects().GetObject(index);
        EXPECT_EQ(object.ID(), index + 1);
        // Objects 3 and 4 are the outline and body of the same last spot, hence the cap at 3.
        EXPECT_EQ(object.UserObject(), typhoon.Spots[std::min(index, 3)]);
        if (index >= 3)
            continue;
        const TPointPresenter &picture = PointPresenterOf(layer, index);
        EXPECT_EQ(picture.PointType(), TPointPresenterType::ppImage);
        EXPECT_EQ(picture.PointSize(), pictureSizes[index]) << index;
        EXPECT_EQ(picture.Image()->width(), pictureSizes[index]);
        EXPECT_EQ(picture.TitleAlignment(), TTitleAlignment::taBottom);
        // The spots have no name, and the time text that the last position carries is absent here,
        // so the line break is what remains.
        EXPECT_EQ(object.Title(), QStringLiteral("\r\n"));
    }
    EXPECT_EQ(PointPresenterOf(layer, 1).TitleFont().FontColor(), clRed) << "the base spot's title";
    // AddTyphoonImg writes Circle into the caller's spots. It is set for spots after the base, not
    // for the base or those before it.
    EXPECT_FALSE(Spots[0].Circle);
    EXPECT_FALSE(Spots[1].Circle);
    EXPECT_TRUE(Spots[2].Circle) << "a forecast position shows its probability circle";
    EXPECT_TRUE(Spots[3].Circle) << "the last spot comes after the base";

    const TPointPresenter &outline = PointPresenterOf(layer, 3);
    const TPointPresenter &body = PointPresenterOf(layer, 4);
    for (const TPointPresenter *glyph : {&outline, &body}) {
        EXPECT_EQ(glyph->PointType(), TPointPresenterType::ppFontSymbol);
        EXPECT_EQ(glyph->SymbolIndex(), mtGlobePointPictures::SymbolVessel);
        EXPECT_EQ(glyph->PointFont().FontName(), mtGlobePointPictures::SymbolFontName);
        // Font angles are tenths of a degree, counter-clockwise positive. From 130, 0 to 140, 10
        // is 45 degrees clockwise from up, so -450.
        EXPECT_EQ(glyph->PointFont().FontAngle(), -450) << "pointing up and right, from the previous spot";
    }
    EXPECT_EQ(outline.PointFont().FontColor(), clGray);
    // The outline is three sizes larger than the body and comes first on the layer, which leaves a
    // grey rim around the level's colour.
    EXPECT_EQ(outline.PointFont().FontSize(), 19);
    EXPECT_EQ(body.PointFont().FontColor(), 0xCC00CC);
    EXPECT_EQ(body.PointFont().FontSize(), 16);
    EXPECT_EQ(body.TitleFont().FontColor(), clWhite);
    // The title sits on the body alone; on both objects the text would be drawn twice.
    EXPECT_TRUE(layer.Objects().GetObject(3).Title().isEmpty());
    // No zone is fixed in this test, so the expected time comes from the same function and not
    // from a literal.
    EXPECT_EQ(layer.Objects().GetObject(4).Title(), QStringLiteral("\r\n") + TmtGlobe::GetTyphoonTimeText(Utc(16, 23)));
}

TEST_F(OverlaysTyphoon, SegmentsSplitAtTheBaseSpotAndTakeTheLevelOfTheirStart)
{
    TmtTyphoon &typhoon =
        Track({Spot(120, -5, "TS"), Spot(125, 0.1, "C1", true), Spot(130, 0, "C3"), Spot(140, 10, "C5")});
    // The last argument chooses the dotted pen. With the same 3 as second argument the solid line
    // is 3 wide and the dotted one 1.
    const std::int32_t passed = Map.DrawTyphoonPasseRoute(&typhoon, 3, false);
    const std::int32_t remaining = Map.DrawTyphoonRemainRoute(&typhoon, 3, true);

    TAtlasLayer &passedLayer = Layer("TyphoonPasseRoute");
    TAtlasLayer &remainingLayer = Layer("TyphoonRemainRoute");
    // Four spots make three segments: 120 to 125 has passed, while 125 to 130 and 130 to 140
    // remain, because the base at 125 ends the one part and starts the other.
    ASSERT_EQ(passedLayer.Objects().Count(), 1);
    ASSERT_EQ(remainingLayer.Objects().Count(), 2);
    EXPECT_EQ(passed, passedLayer.Presenters().GetPresenter(0).PresenterID());
    EXPECT_EQ(remaining, remainingLayer.Presenters().GetPresenter(1).PresenterID()) << "the last segment's";
    // A segment takes the level of the spot it leaves: TS lime, then C1 yellow and C3 orange. The
    // C5 of the last spot colours no segment.
    EXPECT_EQ(LinePresenter(passedLayer, 0).PolyPen().PenColor(), clLime);
    EXPECT_EQ(LinePresenter(passedLayer, 0).PolyPen().PenWidth(), 3);
    EXPECT_EQ(LinePresenter(passedLayer, 0).PolyPen().PenStyle(), TPenStyle::psSolid);
    EXPECT_EQ(LinePresenter(remainingLayer, 0).PolyPen().PenColor(), clYellow);
    EXPECT_EQ(LinePresenter(remainingLayer, 1).PolyPen().PenColor(), 0x0066FF);
    EXPECT_EQ(LinePresenter(remainingLayer, 1).PolyPen().PenWidth(), 1) << "a dotted line is one pixel wide";
    EXPECT_EQ(LinePresenter(remainingLayer, 1).PolyPen().PenStyle(), TPenStyle::psDot);

    // The remaining segments on the map: the dotted orange from 130,0 to 140,10.
    const QImage picture = Paint();
    int orange = 0;
    for (int step = 1; step < 10; ++step) {
        // The segment climbs one degree for each degree east, so step 4 looks at 134, 4. The rows
        // above and below allow for rounding.
        const QPoint at = XY(130 + step, step);
        for (int dy = -1; dy <= 1; ++dy)
            orange += picture.pixelColor(at.x(), at.y() + dy) == QColor(0xFF, 0x66, 0x00);
    }
    // The dots leave gaps, so only a few of the 27 pixels looked at have to be orange.
    EXPECT_GT(orange, 2);
}

TEST_F(OverlaysTyphoon, WithoutPassedBaseEveryStretchRemainsAndSeamLongitudesMove)
{
    // The first spot is the base and longitudes 90 and -90 are hit exactly, which are the two
    // conditions this test is about.
    TmtTyphoon &typhoon = Track({Spot(90, 10, "TD", true), Spot(-90, 12, "TS"), Spot(-100, 14, "C2")});
    // Zero stands for no segment drawn; otherwise the result is the last segment's presenter ID.
    EXPECT_EQ(Map.DrawTyphoonPasseRoute(&typhoon, 2, false), 0) << "the first spot is the base";
    EXPECT_EQ(Layer("TyphoonPasseRoute").Objects().Count(), 0);
    EXPECT_NE(Map.DrawTyphoonRemainRoute(&typhoon, 2, false), 0);
    EXPECT_EQ(Layer("TyphoonRemainRoute").Objects().Count(), 2);
    // Drawing writes the moved longitude back to the spot: 90 and -90 shift outwards by a
    // ten-millionth of a degree, while -100 stays as it was.
    EXPECT_EQ(Spots[0].Lon, 90.0000001L);
    EXPECT_EQ(Spots[1].Lon, -90.0000001L);
    EXPECT_EQ(Spots[2].Lon, -100.0L);

    for (TmtSpot &spot : Spots)
        spot.Base = false;
    EXPECT_EQ(Map.DrawTyphoonPasseRoute(&typhoon, 2, false), 0) << "without a base spot nothing has passed";
    // Still the two segments of the earlier call, since drawing the passed route leaves the
    // remaining route's layer alone.
    EXPECT_EQ(Layer("TyphoonRemainRoute").Objects().Count(), 2);
}

TEST_F(OverlaysTyphoon, SingleSpotTrackPointsItsGlyphUp)
{
    // A lone spot is also the last one, so it gets the glyph pair and no picture. TY is not in the
    // colour table, which leaves the body at its default.
    TmtTyphoon &typhoon = Track({Spot(140, 20, "TY")});
    Map.AddTyphoonImg(&typhoon);
    TAtlasLayer &layer = Layer("Typhoon");
    ASSERT_EQ(layer.Objects().Count(), 2);
    // With no previous spot there is no direction to turn to.
    EXPECT_EQ(PointPresenterOf(layer, 1).PointFont().FontAngle(), 0);
    EXPECT_EQ(PointPresenterOf(layer, 1).PointFont().FontColor(), clBlack) << "the presenter's own colour";
    EXPECT_FALSE(Spots[0].Circle) << "no base spot came before it";
}

TEST_F(OverlaysTyphoon, CurrentPositionShowsNameLevelAndThePictureOfItsHemisphere)
{
    // The digit is cut from the level, so STY4 reads STY, while ts keeps its case and an empty
    // level leaves empty brackets. The equator takes the left-hand picture, as on the track.
    const std::tuple<double, const char *, const char *, int> cases[] = {{10.0, "STY4", "KAMMURI (STY)", RightSize},
                                                                         {0.0, "ts", "KAMMURI (ts)", LeftSize},
                                                                         {-3.0, "", "KAMMURI ()", LeftSize}};
    for (const auto &[lat, level, text, size] : cases) {
        // The layer's object keeps the address of this local spot, so the round has to delete the
        // current position before the spot goes out of scope.
        TmtSpot spot = Spot(0, lat, level);
        spot.name = QStringLiteral("KAMMURI");
        spot.EstimateLon = 131.5;
        // Stays north in all the rounds, yet the round at latitude -3 expects the left-hand
        // picture: the hemisphere comes from Lat, the place on the map from the estimate.
        spot.EstimateLat = 12.25;
        Map.AddCurrTyphoonImg(&spot);
        TAtlasLayer &layer = Layer("CurrTyphoon");
        ASSERT_EQ(layer.Objects().Count(), 1);
        TAtlasObject &object = layer.Objects().GetObject(0);
        // Just the start is compared; further lines follow the name and level.
        EXPECT_TRUE(object.Title().startsWith(QStringLiteral("\r\n") + QLatin1String(text) + QStringLiteral("\r\n")))
            << object.Title().toStdString();
        EXPECT_EQ(object.GetCentroid(), DDToPointLL(131.5, 12.25)) << "at the estimated position";
        EXPECT_EQ(object.UserObject(), &spot);
        EXPECT_EQ(PointPresenterOf(layer, 0).PointSize(), size) << level;
        EXPECT_EQ(PointPresenterOf(layer, 0).TitleFont().FontColor(), clRed);
        // Unlike a track spot, the current position needs no base before it to get its circle.
        EXPECT_TRUE(spot.Circle);
        Map.DeleteCurrTyphoon();
        EXPECT_EQ(layer.Objects().Count(), 0);
        EXPECT_EQ(layer.Presenters().Count(), 0);
    }
}

TEST_F(OverlaysTyphoon, DeleteTyphoonClearsWhatItsLayersAllow)
{
    // The base in the middle leaves one passed and one remaining segment, so a count of 1 or 0
    // tells whether a route layer was cleared.
    TmtTyphoon &typhoon = Track({Spot(120, 5, "TS"), Spot(125, 6, "C1", true), Spot(130, 7, "C3")});
    const auto drawAll = [&] {
        Map.AddTyphoonImg(&typhoon);
        Map.DrawTyphoonPasseRoute(&typhoon, 2, false);
        Map.DrawTyphoonRemainRoute(&typhoon, 2, false);
    };
    drawAll();
    Map.ClearTyphoonImg();
    EXPECT_EQ(Layer("Typhoon").Objects().Count(), 0);
    EXPECT_EQ(Layer("Typhoon").Presenters().Count(), 0);
    EXPECT_EQ(Layer("TyphoonRemainRoute").Objects().Count(), 1) << "the images only";
    Map.DeleteTyphoon();
    EXPECT_EQ(Layer("TyphoonRemainRoute").Objects().Count(), 0);
    EXPECT_EQ(Layer("TyphoonRemainRoute").Presenters().Count(), 0);
    EXPECT_EQ(Layer("TyphoonPasseRoute").Objects().Count(), 0);

    drawAll();
    // Deleting the layer takes it off the map. Layer must not be asked for that name afterwards,
    // as it dereferences what the map finds.
    delete &Layer("TyphoonRemainRoute");
    Map.DeleteTyphoon();
    // The order of the clearing shows here: the pictures go first, then the missing
    // remaining-route layer ends the work before the passed route is reached.
    EXPECT_EQ(Layer("Typhoon").Objects().Count(), 0);
    EXPECT_EQ(Layer("TyphoonPasseRoute").Objects().Count(), 1) << "untouched without the remaining-route layer";

    delete &Layer("Typhoon");
    Map.DeleteTyphoon();
    EXPECT_EQ(Layer("TyphoonPasseRoute").Objects().Count(), 1) << "without the typhoon layer it only repaints";
}

// The render draws a probability circle around each forecast spot after the
// base and a wind circle around the current position, in its level's colour.
TEST_F(OverlaysTyphoon, RenderCirclesTheForecastSpotsAndTheCurrentPosition)
{
    // Black keeps the white and the coloured ring apart from the ground they are drawn on.
    Map.SetSurfaceColor(clBlack);
    TmtTyphoon &typhoon = Track({Spot(-120, 0, "TS", true), Spot(90, 0, "C2")});
    // The radius is in nautical miles, sixty to a degree: 1200 / 60 = 20.
    Spots[0].ProbabilityCircle = 1200; // 20 degrees: no circle around the base all the same
    Spots[1].ProbabilityCircle = 1200;
    Map.AddTyphoonImg(&typhoon);
    ASSERT_TRUE(Spots[1].Circle);
    // Has to live until the picture is painted, because the map keeps its address.
    TmtSpot current = Spot(0, 0, "STY5");
    // The circle is expected at -30, 10 and not at the 0, 0 given to Spot, so the test also shows
    // which position is its centre.
    current.EstimateLon = -30;
    current.EstimateLat = 10;
    current.WindRadius = 600; // 10 degrees
    Map.AddCurrTyphoonImg(&current);

    const QImage picture = Paint();
    // Pixels of the colour on a ring of the radius (in degrees, one pixel a
    // degree here) around the centre, two pixels either way.
    const auto onRing = [&](double ALon, double ALat, int ARadius, const QColor &AColour) {
        const QPoint centre = XY(ALon, ALat);
        int count = 0;
        // The square reaches two pixels past the radius so that the outer edge of the ring is
        // covered.
        for (int y = -ARadius - 2; y <= ARadius + 2; ++y)
            for (int x = -ARadius - 2; x <= ARadius + 2; ++x) {
                const double distance = std::hypot(x, y);
                // For a radius of 20, the offset 12, 16 lies at distance 20 and counts, while 10,
                // 10 lies at about 14 and does not. What is drawn at the centre is thereby left
                // out.
                if (distance >= ARadius - 2 && distance <= ARadius + 2)
                    count += picture.pixelColor(centre.x() + x, centre.y() + y) == AColour;
            }
        return count;
    };
    // The whole circle is some 126 pixels long, so the bound leaves room for parts that are
    // covered or rounded away.
    EXPECT_GT(onRing(90, 0, 20, Qt::white), 10) << "the forecast spot's probability circle, white";
    EXPECT_EQ(onRing(-120, 0, 20, Qt::white), 0) << "none around the base spot";
    EXPECT_GT(onRing(-30, 10, 10, QColor(0xCC, 0x00, 0xCC)), 6)
        << "the current position's wind circle in level 5's colour";
}
