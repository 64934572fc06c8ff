/*
 * Checks how pens, brushes and fonts become the drawing state of a canvas. Define stores the
 * wanted values, RenderAttribute turns them into device sizes and colours and selects them, and
 * the tests read the outcome from Selection() and from the attribute itself. The handle tells
 * whether an attribute was rebuilt: it stays the same while nothing relevant changes and differs
 * after a change of zoom, for sizes in map units, or of colour adjustment. Equality, copying and
 * the end of a canvas's life are covered as well.
 */
#include "AtlasProjections.h"
#include "AtlasTestMap.h"

#include <gtest/gtest.h>

namespace {

TEST(CanvasPen, WidthInMapUnitsFollowsTheZoom)
{
    TTestAtlasMap map;
    TAtlasCanvas &canvas = map.GlobeCanvas();
    map.Projection().SetScaleFactor(1e-5L);
    TAtlasPen pen;
    pen.Define(clGreen, TPenStyle::psSolid, 2, TAtlasUnitTypes::NauticalMile);
    pen.RenderAttribute(canvas, false);
    EXPECT_EQ(pen.DeviceWidth(), 2) << "2 x 90,000 x 1e-5 = 1.8, rounded";
    EXPECT_EQ(canvas.Selection().Pen.width(), 2);
    EXPECT_EQ(canvas.Selection().PenHandle, pen.AttributeHandle());
    EXPECT_EQ(canvas.Selection().Pen.color(), QColor(0, 128, 0));

    // Ten times the zoom: 2 x 90,000 x 1e-4 = 18 pixels.
    map.Projection().SetScaleFactor(1e-4L);
    // Read before the render that has to replace it.
    const std::uint64_t before = pen.AttributeHandle();
    pen.RenderAttribute(canvas, false);
    EXPECT_EQ(pen.DeviceWidth(), 18);
    EXPECT_NE(pen.AttributeHandle(), before) << "rebuilt after the zoom";

    TAtlasPen pixels;
    pixels.Define(clBlack, TPenStyle::psSolid, 1, TAtlasUnitTypes::Pixel);
    // The screen has 96 pixels per inch, so 1 x 600 / 96 = 6.25, rounded to 6.
    canvas.SetCanvasPixelsPerInch(600);
    pixels.RenderAttribute(canvas, false);
    EXPECT_EQ(pixels.DeviceWidth(), 6) << "a screen pixel on a 600 pixels-per-inch canvas";
    const std::uint64_t pixelHandle = pixels.AttributeHandle();
    // A hundred times the first zoom, yet the handle must survive, since a width in pixels depends
    // on the resolution and not on the scale.
    map.Projection().SetScaleFactor(1e-3L);
    pixels.RenderAttribute(canvas, false);
    EXPECT_EQ(pixels.AttributeHandle(), pixelHandle) << "pixel widths do not follow the zoom";
}

TEST(CanvasPen, ColourAdjustmentRebuildsEveryAttributeOnItsNextRender)
{
    TTestAtlasMap map;
    TAtlasCanvas &canvas = map.GlobeCanvas();
    TAtlasPen pen;
    pen.Define(clRed, TPenStyle::psSolid, 1, TAtlasUnitTypes::Pixel);
    TAtlasBrush brush;
    brush.Define(clRed, TAtlasBrushStyle::bsSolid);
    pen.RenderAttribute(canvas, false);
    brush.RenderAttribute(canvas, false);
    const std::uint64_t penHandle = pen.AttributeHandle();
    const std::uint64_t brushHandle = brush.AttributeHandle();
    // A second render with nothing changed sets the baseline: without it, a handle that changed on
    // every render would also pass the checks below.
    pen.RenderAttribute(canvas, false);
    EXPECT_EQ(pen.AttributeHandle(), penHandle) << "reused while nothing changes";

    // Halfway towards a grey of 192 in each channel: 255 becomes 223.5, rounded to 224, and 0
    // becomes 96. The attributes pick it up on their next render, with no call to them in between.
    canvas.SetColorAdjustPercent(50);
    pen.RenderAttribute(canvas, false);
    brush.RenderAttribute(canvas, false);
    EXPECT_NE(pen.AttributeHandle(), penHandle);
    EXPECT_NE(brush.AttributeHandle(), brushHandle);
    EXPECT_EQ(canvas.Selection().Pen.color(), QColor(224, 96, 96));
    EXPECT_EQ(canvas.Selection().Brush.Color, QColor(224, 96, 96));
}

// With the second argument true, the attribute's own colour and style give way to the map's
// selection attributes: the green dashed pen selects the map's pen handle and draws red.
TEST(CanvasPen, SelectedObjectsDrawWithTheMapsSelectionAttributes)
{
    TTestAtlasMap map;
    TAtlasCanvas &canvas = map.GlobeCanvas();
    TAtlasPen pen;
    pen.Define(clGreen, TPenStyle::psDash, 1, TAtlasUnitTypes::Pixel);
    pen.RenderAttribute(canvas, true);
    EXPECT_EQ(canvas.Selection().PenHandle, map.SelectedPen().AttributeHandle());
    EXPECT_EQ(canvas.Selection().Pen.color(), QColor(Qt::red));
    TAtlasBrush brush;
    brush.Define(clGreen, TAtlasBrushStyle::bsCross);
    brush.RenderAttribute(canvas, true);
    EXPECT_EQ(canvas.Selection().Brush.Color, QColor(Qt::yellow));
    TAtlasFont font;
    font.Define(QStringLiteral("Roboto"), clGreen, 12, TAtlasUnitTypes::Pixel, 0, {});
    font.RenderAttribute(canvas, true);
    EXPECT_EQ(canvas.Selection().TextColor, QColor(Qt::red));
}

TEST(CanvasBrush, PatternsAndBackgroundsAreSelectedAsTheStyleSays)
{
    TTestAtlasMap map;
    TAtlasCanvas &canvas = map.GlobeCanvas();
    TAtlasBrush brush;
    // Define alone leaves the background equal to the colour, which counts as transparent. Pattern
    // 3 is loaded as BRUSH_10, again an offset of 7.
    brush.Define(clNavy, BrushPattern(3));
    brush.RenderAttribute(canvas, false);
    EXPECT_EQ(canvas.Selection().Brush.Pattern, *LoadBrushPattern(QStringLiteral("BRUSH_10")));
    EXPECT_TRUE(canvas.Selection().TransparentBackground) << "colour equal to the background colour";
    EXPECT_EQ(canvas.Selection().TextColor, QColor(0, 0, 128)) << "patterns draw their 0 bits in the text colour";

    // A background that differs from the colour makes the pattern opaque.
    brush.SetBrushBkColor(clYellow);
    brush.RenderAttribute(canvas, false);
    EXPECT_FALSE(canvas.Selection().TransparentBackground);
    EXPECT_EQ(canvas.Selection().BackgroundColor, QColor(Qt::yellow));

    // The same yellow background as before, but on a hatch style, where it does not switch
    // transparency off.
    TAtlasBrush hatch;
    hatch.Define(clRed, TAtlasBrushStyle::bsDiagCross);
    hatch.SetBrushBkColor(clYellow);
    hatch.RenderAttribute(canvas, false);
    EXPECT_TRUE(canvas.Selection().TransparentBackground) << "hatch gaps are never filled";
    EXPECT_EQ(canvas.DeviceBrush().style(), Qt::DiagCrossPattern);
}

// The alpha value stays with its object: Assign leaves the target's 200 alone, Equals ignores 30
// against 200, and a clone has 128 and not the source's 30. Code that copies a brush has to carry
// the alpha over itself.
TEST(CanvasBrush, AlphaIsNeitherCopiedNorCompared)
{
    TAtlasBrush source;
    source.Define(clRed, TAtlasBrushStyle::bsSolid);
    source.BrushAlpha = 30;
    TAtlasBrush target;
    target.BrushAlpha = 200;
    target.Assign(source);
    EXPECT_EQ(target.BrushAlpha, 200);
    EXPECT_TRUE(target.Equals(source));
    EXPECT_EQ(dynamic_cast<TAtlasBrush &>(*source.Clone()).BrushAlpha, 128);
    target.SetBrushBkColor(clYellow);
    EXPECT_FALSE(target.Equals(source));
    // Another kind of attribute compares as unequal and does not throw.
    TAtlasPen pen;
    EXPECT_FALSE(target.Equals(pen));
}

// The two limits work differently: a font above the maximum is reduced to it, 40 to 30, while one
// below the minimum, 5 against 6, is not built at all.
TEST(CanvasFont, HeightsStayWithinTheMapsTextLimits)
{
    TTestAtlasMap map;
    TAtlasCanvas &canvas = map.GlobeCanvas();
    map.SetTextHeights(6, 30);
    TAtlasFont small;
    small.Define(QStringLiteral("Roboto"), clBlack, 5, TAtlasUnitTypes::Pixel, 0, {});
    TAtlasFont large;
    large.Define(QStringLiteral("Roboto"), clBlack, 40, TAtlasUnitTypes::Pixel, 450, fsBold | fsItalic);
    // Rendered before the small font, so there is a selected font that the small one must leave in
    // place.
    large.RenderAttribute(canvas, false);
    EXPECT_EQ(large.DeviceHeight(), 30);
    const TAtlasSelection &selection = canvas.Selection();
    EXPECT_EQ(selection.Font.Font.pixelSize(), 30);
    EXPECT_TRUE(selection.Font.Font.bold());
    EXPECT_TRUE(selection.Font.Font.italic());
    EXPECT_EQ(selection.Font.Angle, 450);

    small.RenderAttribute(canvas, false);
    EXPECT_EQ(small.AttributeHandle(), 0u) << "too small to be drawn at this zoom";
    EXPECT_EQ(selection.FontHandle, large.AttributeHandle()) << "the previous font stays selected";

    // One nautical mile is 90,000 units: 9 pixels at 1e-4 and 18 at 2e-4, both inside the limits
    // of 6 and 30, so no limit hides the effect of the zoom.
    TAtlasFont inMiles;
    inMiles.Define(QStringLiteral("Roboto"), clBlack, 1, TAtlasUnitTypes::NauticalMile, 0, {});
    map.Projection().SetScaleFactor(1e-4L);
    inMiles.RenderAttribute(canvas, false);
    EXPECT_EQ(inMiles.DeviceHeight(), 9);
    map.Projection().SetScaleFactor(2e-4L);
    inMiles.RenderAttribute(canvas, false);
    EXPECT_EQ(inMiles.DeviceHeight(), 18) << "map-unit fonts follow the zoom";
}

TEST(CanvasFont, NamesCompareWithoutLetterCaseAndChangesDropTheHandle)
{
    TTestAtlasMap map;
    TAtlasFont first;
    first.Define(QStringLiteral("Roboto"), clRed, 12, TAtlasUnitTypes::Pixel, 0, fsUnderline);
    TAtlasFont second;
    second.Define(QStringLiteral("ROBOTO"), clRed, 12, TAtlasUnitTypes::Pixel, 0, fsUnderline);
    EXPECT_TRUE(first.Equals(second));
    // A tenfold step is not needed: a difference in the angle alone ends the equality.
    second.SetFontAngle(10);
    EXPECT_FALSE(first.Equals(second));

    first.RenderAttribute(map.GlobeCanvas(), false);
    // Without a built font the zero expected below would prove nothing.
    ASSERT_NE(first.AttributeHandle(), 0u);
    // The setter drops the handle at once, before another render, and also takes the font out of
    // the canvas's selection, so the canvas does not keep a handle that is gone.
    first.SetFontColor(clBlue);
    EXPECT_EQ(first.AttributeHandle(), 0u) << "a font is rebuilt on its next render";
    EXPECT_EQ(map.GlobeCanvas().Selection().FontHandle, 0u) << "and no longer selected";
}

TEST(CanvasFont, AttributesOutlivingTheirCanvasForgetIt)
{
    // Declared outside the block so that it outlives the map and its canvas.
    TAtlasPen pen;
    pen.Define(clRed, TPenStyle::psSolid, 1, TAtlasUnitTypes::Pixel);
    {
        TTestAtlasMap map;
        pen.RenderAttribute(map.GlobeCanvas(), false);
        EXPECT_EQ(pen.GlobeCanvas(), &map.GlobeCanvas());
    }
    // The canvas's end must clear the pen's pointer and handle; the pen can then be rendered on a
    // second canvas and gets a new handle there.
    EXPECT_EQ(pen.GlobeCanvas(), nullptr);
    EXPECT_EQ(pen.AttributeHandle(), 0u);
    TTestAtlasMap other;
    pen.RenderAttribute(other.GlobeCanvas(), false);
    EXPECT_NE(pen.AttributeHandle(), 0u);
}

} // namespace
