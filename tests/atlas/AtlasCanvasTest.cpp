/*
 * Draws chains, surfaces, textures and pattern brushes into the canvas's bitmap and reads the
 * result back pixel by pixel; units, colour adjustment, clipping and resizing are checked by
 * numbers alone. A drawing follows a fixed order: SelectBMP, then the attributes and drawing
 * calls, then ReleaseBMP, and after that BufferBMP is read. Attributes have to be rendered before
 * the call that draws with them. The CanvasDrawing fixture sets one pixel per degree, so expected
 * pixels follow from longitude and latitude. The pictures are also saved under canvas-png, without
 * a check that saving worked.
 */
#include "AtlasProjections.h"
#include "AtlasTexture.h"
#include "AtlasTestMap.h"

#include <QDataStream>
#include <QDir>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Whole degrees are multiplied by this in 32 bits: 180 degrees make 972,000,000, which fits.
constexpr std::int32_t kDegree = kGlobeUnitsPerDegree;

// A flat map one pixel per degree, the origin in the middle: longitude L is
// at x = 180 + L, latitude B at y = 90 - B.
class CanvasDrawing : public ::testing::Test
{
protected:
    // The canvas is 360 by 180 pixels, so a scale of 360 pixels per full turn puts the whole world
    // on it, and the centre (180, 90) is longitude 0 on the equator.
    CanvasDrawing() : FMap(360, 180)
    {
        TAtlasProjection &projection = FMap.Projection();
        projection.SetProjectionModel(std::make_unique<TCartesianPrj>(projection));
        projection.SetScaleFactor(360.0L / kFullTurn);
        projection.SetCenterXY(QPoint(180, 90));
        FFill.Define(clRed, TAtlasBrushStyle::bsSolid);
        FOutline.Define(clBlack, TPenStyle::psSolid, 1, TAtlasUnitTypes::Pixel);
    }

    TAtlasCanvas &Canvas() { return FMap.GlobeCanvas(); }

    // Opens the bitmap, paints it white and selects the outline and the fill. A test that wants
    // another outline must define it before this call, as the antialiasing test does, because the
    // pen is rendered here.
    void BeginWhite()
    {
        Canvas().SelectBMP();
        Canvas().DC()->fillRect(0, 0, Canvas().CanvasWidth(), Canvas().CanvasHeight(), Qt::white);
        FOutline.RenderAttribute(Canvas(), false);
        FFill.RenderAttribute(Canvas(), false);
    }

    // Ends the drawing and keeps the picture under the build folder.
    QImage End(const QString &AName)
    {
        // The bitmap has to be released before its pixels are read.
        Canvas().ReleaseBMP(nullptr);
        QDir().mkpath(QStringLiteral("canvas-png"));
        // Held by value, so the texture test can draw a second picture without disturbing the
        // first result.
        const QImage image = Canvas().BufferBMP();
        image.save(QStringLiteral("canvas-png/%1.png").arg(AName));
        return image;
    }

    // Adds one chain with its corners in whole degrees, each pair being longitude, then latitude.
    static TPointStore &Ring(TChainStore &AChains, const std::vector<std::pair<int, int>> &ADegrees)
    {
        // The index just past the last chain asks the store for a new one; an empty store gives
        // chain 0.
        TPointStore &ring = AChains.GetChain(AChains.Count());
        for (const auto &[lon, lat] : ADegrees)
            ring.Add(PointLL(lon * kDegree, lat * kDegree));
        return ring;
    }

    // Valid from -180 to 179 in longitude and from 90 to -89 in latitude; 180 E would be column
    // 360, outside the picture.
    static QColor Pixel(const QImage &AImage, int ALong, int ALat) { return AImage.pixelColor(180 + ALong, 90 - ALat); }

    TTestAtlasMap FMap;
    TAtlasBrush FFill;
    TAtlasPen FOutline;
};

TEST_F(CanvasDrawing, RingAcrossTheDateLineIsDrawnAtBothEdges)
{
    TChainStore chains;
    // The short way from 170 E to 170 W is 20 degrees over the date line, so the ring covers
    // columns 350 to 359 and 0 to 10. Taken the long way it would fill the middle, which the white
    // pixels at 0, 160 and -160 rule out.
    Ring(chains, {{170, 10}, {-170, 10}, {-170, -10}, {170, -10}});
    BeginWhite();
    Canvas().RenderChainStore(chains, osClosed, 1, false, 128);
    const QImage image = End(QStringLiteral("ring-across-date-line"));
    EXPECT_EQ(Pixel(image, 175, 0), QColor(Qt::red)) << "the eastern part";
    EXPECT_EQ(Pixel(image, -176, 0), QColor(Qt::red)) << "the western part";
    EXPECT_EQ(Pixel(image, 0, 0), QColor(Qt::white)) << "no band across the map";
    EXPECT_EQ(Pixel(image, 160, 0), QColor(Qt::white));
    EXPECT_EQ(Pixel(image, -160, 0), QColor(Qt::white));
}

TEST_F(CanvasDrawing, RingRoundTheSouthPoleIsClosedAlongTheEdge)
{
    TChainStore chains;
    std::vector<std::pair<int, int>> ring;
    // Twelve points along 60 S, from 165 W to 165 E. None lies at the pole, and the last side,
    // from 165 E back to 165 W, crosses the date line, so the drawing itself has to add the way
    // along the bottom edge.
    for (int lon = -165; lon <= 165; lon += 30)
        ring.emplace_back(lon, -60);
    Ring(chains, ring);
    BeginWhite();
    Canvas().RenderChainStore(chains, osClosed, 1, false, 128);
    const QImage image = End(QStringLiteral("ring-round-south-pole"));
    // 75 S is row 165, inside the cap, and 45 S is row 135, above it. The columns at -178 and 178
    // lie beyond the outermost points and show that the fill reaches both edges.
    for (const int lon : {-178, -90, 0, 90, 178}) {
        EXPECT_EQ(Pixel(image, lon, -75), QColor(Qt::red)) << lon;
        EXPECT_EQ(Pixel(image, lon, -45), QColor(Qt::white)) << lon;
    }
}

TEST_F(CanvasDrawing, AntialiasedFillsAreTranslucentAndOutlinedAtFullOpacity)
{
    TChainStore chains;
    Ring(chains, {{-80, 40}, {80, 40}, {80, -40}, {-80, -40}});
    // Defined before BeginWhite, which renders it.
    FOutline.Define(clBlue, TPenStyle::psSolid, 3, TAtlasUnitTypes::Pixel);
    BeginWhite();
    // An alpha of 128 of 255 over white leaves 255 - 128 = 127 in green and blue, while red stays
    // at 255.
    Canvas().RenderChainStore(chains, osClosed, 3, true, 128);
    const QImage image = End(QStringLiteral("translucent-fill"));
    const QColor inside = Pixel(image, 0, 0);
    EXPECT_EQ(inside.red(), 255);
    EXPECT_NEAR(inside.green(), 127, 2) << "half of the red over the white";
    EXPECT_NEAR(inside.blue(), 127, 2);
    // The ring's western side is at -80 and the pen is 3 pixels wide, so -81 is covered by the
    // line but not by the fill: white lies underneath, and a translucent line would leave red
    // high.
    const QColor edge = Pixel(image, -81, 0).toRgb();
    EXPECT_LT(edge.red(), 160) << "the outline's outer half keeps the pen's opacity";
    EXPECT_GT(edge.blue(), 200);
}

TEST_F(CanvasDrawing, OpenLineBehindTheSphereIsCutWhereItGoesOutOfSight)
{
    TAtlasProjection &projection = FMap.Projection();
    projection.SetProjectionModel(std::make_unique<TSphericalPrj>(projection));
    // The number is the globe's radius in globe units, so the disc has a radius of 80 pixels:
    // columns 100 to 260 and rows 10 to 170.
    projection.SetScaleFactor(80.0L / 309397230.0L);
    projection.SetCenterXY(QPoint(180, 90));
    // The tilt opens the equator into an ellipse. Without it the line would lie on row 90, the
    // very row that has to stay white below.
    projection.SetXRotation(30.0L);
    TChainStore chains;
    std::vector<std::pair<int, int>> equator;
    // Once round from 60 W to 60 W in steps of 5 degrees. Values above 180 are brought back into
    // range, so 300 becomes -60. Starting in the visible part makes the line go out of sight and
    // come back.
    for (int lon = -60; lon <= 300; lon += 5)
        equator.emplace_back(lon > 180 ? lon - 360 : lon, 0);
    Ring(chains, equator);
    BeginWhite();
    Canvas().RenderChainStore(chains, {}, 1, false, 128);
    const QImage image = End(QStringLiteral("line-behind-sphere"));
    // From 60 W to 90 E the equator is in sight, then behind the globe, and
    // from 90 W to 60 W in sight again: two lines, and no chord between the
    // two rim points through the middle of the disc.
    int nearArc = 0;
    // The near half crosses the central column at 90 + 80 x sin 30 = row 130; each comparison adds
    // 1 when it is true.
    for (int y = 91; y < 180; ++y)
        nearArc += image.pixelColor(180, y) == QColor(Qt::black);
    EXPECT_EQ(nearArc, 1) << "the near half of the equator crosses the central column once";
    // The rim points are at columns 100 and 260 on row 90, so a chord would run along this row.
    // The loop keeps 10 pixels away from them, and the assertion stops at the first bad pixel.
    for (int x = 110; x < 250; ++x)
        ASSERT_EQ(image.pixelColor(x, 90), QColor(Qt::white)) << x;
}

// The surface in the surface brush and the graticule over it, for each model.
TEST(CanvasSurface, EveryModelPaintsItsSurfaceAndGraticule)
{
    struct TCase
    {
        const char *Name;
        // A plain function pointer, which the lambdas convert to because they capture nothing.
        // Their return type is spelled out, since a lambda returning a pointer to the derived
        // model would not match.
        std::unique_ptr<TCustomProjectionModel> (*Make)(TAtlasProjection &);
        // A pixel off the map; the Mercator map reaches nearly to the poles
        // and fills the canvas.
        QPoint Space;
    };
    const TCase cases[] = {
        {"sphere",
         [](TAtlasProjection &P) -> std::unique_ptr<TCustomProjectionModel> {
             return std::make_unique<TSphericalPrj>(P);
         },
         {5, 5}},
        {"flat",
         [](TAtlasProjection &P) -> std::unique_ptr<TCustomProjectionModel> {
             return std::make_unique<TCartesianPrj>(P);
         },
         {150, 5}},
        {"mercator",
         [](TAtlasProjection &P) -> std::unique_ptr<TCustomProjectionModel> {
             return std::make_unique<TMercatorPrj>(P);
         },
         {-1, -1}},
    };
    for (const TCase &c : cases) {
        TTestAtlasMap map(300, 300);
        TAtlasProjection &projection = map.Projection();
        projection.SetProjectionModel(c.Make(projection));
        // Zero is no usable scale, and the pixels expected below are those of a map fitted to the
        // canvas: a flat world 300 wide is 150 high, which leaves (150, 5) black.
        projection.SetScaleFactor(0.0L);
        TAtlasCanvas &canvas = map.GlobeCanvas();
        TAtlasPen surfacePen, graticulePen;
        surfacePen.Define(clNavy, TPenStyle::psSolid, 1, TAtlasUnitTypes::Pixel);
        graticulePen.Define(clSilver, TPenStyle::psSolid, 1, TAtlasUnitTypes::Pixel);
        TAtlasBrush sea;
        sea.Define(RGBColor(0, 255, 255), TAtlasBrushStyle::bsSolid);
        canvas.SelectBMP();
        canvas.DC()->fillRect(0, 0, 300, 300, Qt::black);
        // The surface is painted with the pen and brush selected at that moment. The graticule pen
        // follows afterwards, and the graticule comes last because the surface would cover it.
        surfacePen.RenderAttribute(canvas, false);
        sea.RenderAttribute(canvas, false);
        projection.ProjectionModel().PaintSurface();
        graticulePen.RenderAttribute(canvas, false);
        projection.ProjectionModel().PaintGraticule();
        canvas.ReleaseBMP(nullptr);
        QDir().mkpath(QStringLiteral("canvas-png"));
        canvas.BufferBMP().save(QStringLiteral("canvas-png/surface-%1.png").arg(QLatin1String(c.Name)));

        const QImage &image = canvas.BufferBMP();
        // The negative point marks the Mercator case, which has no pixel off the map to look at.
        if (c.Space.x() >= 0) {
            EXPECT_EQ(image.pixelColor(c.Space), QColor(Qt::black)) << c.Name << ": off the map";
        }
        // Counts two exact colours in 100 pixels of row 140. The middle row, 150, is avoided
        // because the equator of a centred flat map would run along it and leave no sea to count.
        int sea_ = 0, lines = 0;
        for (int x = 100; x < 200; ++x) {
            const QColor pixel = image.pixelColor(x, 140);
            sea_ += pixel == QColor(0, 255, 255);
            lines += pixel == QColor(192, 192, 192);
        }
        EXPECT_GT(sea_, 50) << c.Name;
        EXPECT_GT(lines, 0) << c.Name << ": meridians cross the row";
    }
}

// A world texture of 36 x 18 pixels, the western half palette index 1 (red),
// the eastern half index 2 (blue).
QByteArray HalvesTexture()
{
    // File header, info header and a palette of 256 entries of 4 bytes, 1078 bytes in all,
    // followed by 648 pixels. Rows of a bitmap file are padded to a multiple of 4 bytes; 36 is one
    // already, so another width would need padding.
    constexpr int width = 36, height = 18, header = 14 + 40 + 256 * 4;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // QDataStream writes big-endian unless told otherwise, and a bitmap file is little-endian.
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint16(0x4D42) << quint32(header + width * height) << quint32(0) << quint32(header);
    out << quint32(40) << qint32(width) << qint32(height) << quint16(1) << quint16(8) << quint32(0)
        << quint32(width * height) << qint32(0) << qint32(0) << quint32(256) << quint32(0);
    // 0x00FF0000 is written as 00 00 FF 00, which puts FF in the place of red.
    for (int i = 0; i < 256; ++i)
        out << quint32(i == 1 ? 0x00FF0000u : i == 2 ? 0x000000FFu : 0u); // blue, green, red, 0
    // A positive height means that rows are stored from the bottom up; here the rows are alike, so
    // the order does not show.
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            out << quint8(column < width / 2 ? 1 : 2);
    return bytes;
}

TEST_F(CanvasDrawing, SurfaceTextureCoversTheFlatMapAndTheGlobe)
{
    TTextureData &texture = FMap.BackgroundTextureMap();
    texture.LoadFromBytes(HalvesTexture());
    ASSERT_TRUE(texture.IsValid());
    // Two opposite corners tie the picture to the map: the top left to 180 W, 90 N, and the bottom
    // right to 180 E, 90 S. The second uses 36 and 18, the outer edge, and not the last pixel.
    texture.MapPoint(-kHalfTurn, kQuarterTurn, 0, 0);
    texture.MapPoint(kHalfTurn, -kQuarterTurn, 36, 18);
    Canvas().SelectBMP();
    // Black and not BeginWhite's white, so a pixel that the texture does not reach can be told
    // from both of its colours.
    Canvas().DC()->fillRect(0, 0, 360, 180, Qt::black);
    FMap.Projection().ProjectionModel().PaintSurface();
    QImage image = End(QStringLiteral("texture-flat"));
    EXPECT_EQ(Pixel(image, -90, 20), QColor(Qt::red));
    EXPECT_EQ(Pixel(image, 90, -20), QColor(Qt::blue));

    TAtlasProjection &projection = FMap.Projection();
    projection.SetProjectionModel(std::make_unique<TSphericalPrj>(projection));
    projection.SetScaleFactor(80.0L / 309397230.0L);
    projection.SetCenterXY(QPoint(180, 90));
    // Turns longitude 0 to the middle of the disc, so the border between red and blue is the
    // central column, 180.
    projection.SetYRotation(0.0L);
    Canvas().SelectBMP();
    Canvas().DC()->fillRect(0, 0, 360, 180, Qt::black);
    projection.ProjectionModel().PaintSurface();
    image = End(QStringLiteral("texture-globe"));
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::black)) << "outside the disc";
    // 40 pixels from the centre on a radius of 80 is 30 degrees west, well inside the red half;
    // column 220 is its mirror image in the blue.
    EXPECT_EQ(image.pixelColor(140, 90), QColor(Qt::red)) << "west of the central meridian";
    EXPECT_EQ(image.pixelColor(220, 90), QColor(Qt::blue));
}

TEST_F(CanvasDrawing, GreatCircleStepsAreDrawnAsAnOpenLine)
{
    // A quarter turn about the polar axis in nine steps: the equator from
    // 0 to 90 degrees east.
    const long double step = kPi / 18;
    const TMatrix turn = {std::cos(step), 0, std::sin(step), 0, 1, 0, -std::sin(step), 0, std::cos(step)};
    BeginWhite();
    // Starts from the unit vector and applies the matrix nine times, 10 degrees a step.
    Canvas().DrawVectorMatrixLine(TV3D{0, 0, 1}, turn, 0, 9, false);
    const QImage image = End(QStringLiteral("great-circle-steps"));
    EXPECT_EQ(Pixel(image, 45, 0), QColor(Qt::black));
    // Ten degrees before the start and ten after the end: the line must not run on, nor close into
    // a full circle.
    EXPECT_EQ(Pixel(image, -10, 0), QColor(Qt::white));
    EXPECT_EQ(Pixel(image, 100, 0), QColor(Qt::white));
}

// Fills a 160 by 80 bitmap with 50 cells of 16 by 16 pixels, ten in a row, one pattern in each,
// and then compares the pixels with the pattern rows.
TEST(CanvasPatterns, EveryPatternBrushIsDrawnBitForBit)
{
    TTestAtlasMap map(160, 80);
    TAtlasCanvas &canvas = map.GlobeCanvas();
    TAtlasPen noPen;
    // A clear pen, since a drawn outline would cover the pixels at the border of a cell.
    noPen.Define(clBlack, TPenStyle::psClear, 0, TAtlasUnitTypes::Pixel);
    canvas.SelectBMP();
    // Sized up front, so no brush moves in memory after it has been rendered on the canvas.
    std::vector<TAtlasBrush> brushes(50);
    for (int pattern = 1; pattern <= 50; ++pattern) {
        TAtlasBrush &brush = brushes[static_cast<std::size_t>(pattern - 1)];
        brush.Define(clNavy, BrushPattern(pattern));
        brush.SetBrushBkColor(clYellow);
        noPen.RenderAttribute(canvas, false);
        brush.RenderAttribute(canvas, false);
        // Pattern 12 comes second in the second row: left = 11 % 10 x 16 = 16, top = 11 / 10 x 16
        // = 16.
        const int left = ((pattern - 1) % 10) * 16, top = ((pattern - 1) / 10) * 16;
        // The corners go into the map's point buffer, and DrawClippedPoly is told how many of them
        // to take.
        TDevicePointBuffer &points = map.PointBuffer();
        points[0] = QPoint(left, top);
        points[1] = QPoint(left + 16, top);
        points[2] = QPoint(left + 16, top + 16);
        points[3] = QPoint(left, top + 16);
        canvas.DrawClippedPoly(4, osClosed, 0);
    }
    canvas.ReleaseBMP(nullptr);
    QDir().mkpath(QStringLiteral("canvas-png"));
    canvas.BufferBMP().save(QStringLiteral("canvas-png/patterns.png"));

    const QImage &image = canvas.BufferBMP();
    for (int pattern = 1; pattern <= 50; ++pattern) {
        // Pattern 1 is BRUSH_8 and pattern 50 is BRUSH_57.
        const TBrushPattern rows = *LoadBrushPattern(QStringLiteral("BRUSH_%1").arg(pattern + 7));
        const int left = ((pattern - 1) % 10) * 16, top = ((pattern - 1) / 10) * 16;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                // The highest bit is the leftmost pixel, so column 0 tests bit 7. Cells start at
                // multiples of 16, hence the 8 by 8 pattern starts afresh in each one and the
                // cell's own x and y can be used. A set bit shows the background, a clear bit the
                // brush colour.
                const bool one = (rows[static_cast<std::size_t>(y % 8)] >> (7 - x % 8)) & 1;
                ASSERT_EQ(image.pixelColor(left + x, top + y), one ? QColor(Qt::yellow) : QColor(0, 0, 128))
                    << "pattern " << pattern << " at " << x << "," << y;
            }
        }
    }
}

TEST(CanvasPatterns, ResourcesHoldTheRowsUnderTheirNames)
{
    using TRows = TBrushPattern;
    EXPECT_EQ(*LoadBrushPattern(QStringLiteral("BRUSH_10")), (TRows{0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(*LoadBrushPattern(QStringLiteral("BRUSH_38")), (TRows{0x4E, 0xCF, 0xFC, 0xE4, 0x27, 0x3F, 0xF3, 0x72}));
    EXPECT_EQ(*LoadBrushPattern(QStringLiteral("BRUSH_59")), (TRows{0xD7, 0xEB, 0xDD, 0xB6, 0x63, 0xC6, 0x6D, 0xBB}));
    // Unknown names give an empty result and no error. 8 to 59 is the range tried here, and
    // BRUSH_010 shows that the name is matched as text and not as a number.
    EXPECT_FALSE(LoadBrushPattern(QStringLiteral("BRUSH_7")).has_value());
    EXPECT_FALSE(LoadBrushPattern(QStringLiteral("BRUSH_60")).has_value());
    EXPECT_FALSE(LoadBrushPattern(QStringLiteral("BRUSH_010")).has_value());
}

TEST(CanvasUnits, SizesScaleByUnitResolutionAndZoom)
{
    TTestAtlasMap map;
    TAtlasCanvas &canvas = map.GlobeCanvas();
    // The pixel sizes below rest on this: 10 x 600 / 96 = 62.5.
    ASSERT_EQ(canvas.ScreenPixelsPerInch(), 96);
    EXPECT_EQ(canvas.ScaleUnitsToDevice(10, TAtlasUnitTypes::Pixel), 10);
    canvas.SetCanvasPixelsPerInch(600);
    EXPECT_EQ(canvas.ScaleUnitsToDevice(10, TAtlasUnitTypes::Pixel), 63) << "62.5 rounds up";
    EXPECT_EQ(canvas.FontRenderHeight(10, TAtlasUnitTypes::Pixel), 63);
    map.Projection().SetScaleFactor(0.001L);
    // Units of the map follow the zoom and not the 600 pixels per inch: 2 km are about 97,192
    // globe units, times 0.001.
    EXPECT_EQ(canvas.FontRenderHeight(2, TAtlasUnitTypes::Kilometer), 97);
    // The way back divides by the zoom alone, 3 / 0.001; the canvas resolution does not enter.
    EXPECT_EQ(canvas.GlobeUnitsFrom(3, TAtlasUnitTypes::Pixel), 3000);
    struct TCase
    {
        std::int32_t Value;
        TAtlasUnitTypes Unit;
        std::int32_t Pixels;
    };
    // One degree is 5,400,000 globe units, a minute or nautical mile 90,000 and a second 1,500, so
    // 60 seconds give 90 pixels at 0.001. The sign is kept: -3 minutes give -270.
    const TCase cases[] = {
        {1, TAtlasUnitTypes::Degree, 5400},    {2, TAtlasUnitTypes::NauticalMile, 180},
        {10, TAtlasUnitTypes::Kilometer, 486}, {1, TAtlasUnitTypes::Mile, 78},
        {1000, TAtlasUnitTypes::Meter, 49},    {100000, TAtlasUnitTypes::GlobeUnit, 100},
        {60, TAtlasUnitTypes::Second, 90},     {-3, TAtlasUnitTypes::Minute, -270},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(canvas.ScaleUnitsToDevice(c.Value, c.Unit), c.Pixels) << UnitsToStr(c.Unit).toStdString();
}

TEST(CanvasUnits, ColourAdjustmentMovesChannelsTowardsTheTarget)
{
    TTestAtlasMap map;
    TAtlasCanvas &canvas = map.GlobeCanvas();
    EXPECT_EQ(canvas.RenderColor(clRed), clRed);
    const int version = canvas.CanvasVersion();
    canvas.SetColorAdjustPercent(50);
    EXPECT_EQ(canvas.CanvasVersion(), version + 1);
    EXPECT_EQ(canvas.RenderColor(clRed), RGBColor(224, 96, 96));
    // Above 100 the colour passes the target of 192: white goes to 255 - 63 x 1.5 = 160.5, given
    // as 160, and black to 192 x 1.5 = 288, which is held at 255.
    canvas.SetColorAdjustPercent(150);
    EXPECT_EQ(canvas.RenderColor(clWhite), RGBColor(160, 160, 160));
    EXPECT_EQ(canvas.RenderColor(clBlack), RGBColor(255, 255, 255)) << "channels stop at 255";
    // At 100 percent the result is the target itself, whatever the colour was.
    canvas.SetColorAdjustPercent(100);
    canvas.SetColorAdjustTarget(clNavy);
    EXPECT_EQ(canvas.RenderColor(clBtnFace), clNavy) << "a system colour is resolved first";
}

TEST(CanvasClipping, PiecesAddedByClippingStayOutsideTheCanvas)
{
    TTestAtlasMap map(100, 100);
    TAtlasCanvas &canvas = map.GlobeCanvas();
    TDevicePointBuffer &points = map.PointBuffer();
    points[0] = QPoint(10, 10);
    points[1] = QPoint(20, -20);
    points[2] = QPoint(30, 10);
    // The tip at y = -20 is cut at y = -2, the third argument being the distance outside the
    // canvas. The sides meet that line at 10 + 10 x 12 / 30 = 14 and 20 + 10 x 18 / 30 = 26. The
    // result replaces the input in the buffer and can hold more points than went in, here 4 for 3.
    ASSERT_EQ(canvas.ClipPoly(3, osClipTop, 2), 4);
    EXPECT_EQ(points[0], QPoint(10, 10));
    EXPECT_EQ(points[1], QPoint(14, -2));
    EXPECT_EQ(points[2], QPoint(26, -2));
    EXPECT_EQ(points[3], QPoint(30, 10));

    const QPoint above[] = {{10, -50}, {40, -50}, {40, -20}, {10, -20}};
    std::copy(std::begin(above), std::end(above), points.Data());
    // A shape wholly above the canvas leaves no points.
    EXPECT_EQ(canvas.ClipPoly(4, osClosed | osClipTop, 1), 0);

    // A square over every edge comes back inside the cut lines.
    const QPoint across[] = {{-50, -50}, {150, -50}, {-50, 150}};
    std::copy(std::begin(across), std::end(across), points.Data());
    const std::int32_t count = canvas.ClipPoly(4, osClosed | kClipEdges, 1);
    ASSERT_GE(count, 4);
    // The canvas is 100 by 100 and the distance 1, so coordinates may run from -1 to 101.
    for (std::int32_t i = 0; i < count; ++i) {
        EXPECT_GE(points[static_cast<std::size_t>(i)].x(), -1);
        EXPECT_LE(points[static_cast<std::size_t>(i)].x(), 101);
        EXPECT_GE(points[static_cast<std::size_t>(i)].y(), -1);
        EXPECT_LE(points[static_cast<std::size_t>(i)].y(), 101);
    }
    EXPECT_EQ(canvas.ClipPoly(4, osClosed, 1), 4) << "no clip flag, no clipping";
}

// Twice the width and height is twice the diagonal, so the scale doubles and the same place stays
// in the middle.
TEST(CanvasResize, TheScaleFollowsTheDiagonalUnlessItIsKeptConstant)
{
    TTestAtlasMap map(200, 100);
    TAtlasProjection &projection = map.Projection();
    projection.SetProjectionModel(std::make_unique<TCartesianPrj>(projection));
    const long double before = projection.ScaleFactor();
    TPointLL centre;
    ASSERT_TRUE(projection.DeviceXYToLL(100, 50, centre));
    ASSERT_TRUE(map.GlobeCanvas().ResizeProjection(400, 200));
    EXPECT_NEAR(static_cast<double>(projection.ScaleFactor() / before), 2.0, 1e-12);
    TPointLL after;
    ASSERT_TRUE(projection.DeviceXYToLL(200, 100, after));
    // Two pixels of tolerance, converted to globe units at the new scale.
    EXPECT_NEAR(after.iLongX, centre.iLongX, 2.0 / static_cast<double>(projection.ScaleFactor()));

    // With this option the scale must stay exactly as it was, although the canvas doubles again.
    map.SetGlobeOptions(map.GlobeOptions() | goConstantScaleOnResize);
    const long double kept = projection.ScaleFactor();
    ASSERT_TRUE(map.GlobeCanvas().ResizeProjection(800, 400));
    EXPECT_EQ(projection.ScaleFactor(), kept);
    // A size of zero is refused, and the canvas keeps its last width, 800.
    EXPECT_FALSE(map.GlobeCanvas().ResizeProjection(0, 400));
    EXPECT_EQ(map.GlobeCanvas().CanvasWidth(), 800);
}

} // namespace
