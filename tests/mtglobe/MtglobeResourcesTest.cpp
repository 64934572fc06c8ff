// What the map control brings with it: its cursors by number, the fonts it
// registers and the symbol font's two glyphs drawn by a symbol presenter.

#include "GlobeFixture.h"
#include "mtGlobeCursors.h"
#include "mtGlobeFonts.h"
#include "mtGlobePointPictures.h"

#include <QFontDatabase>
#include <QFontInfo>

namespace {

TEST(MtglobeCursors, FourRegisteredCursorsWithTheirHotSpots)
{
    // Must come before the lookups, since a number that is not registered yields the arrow.
    RegisterGlobeCursors();
    // Each number is paired with its hot spot, the pixel inside the 32 by 32 picture that counts
    // as the pointer's position.
    const std::tuple<std::int32_t, QPoint> cursors[] = {{crGlobeHand, {10, 1}},
                                                        {crGlobeHandDown, {15, 15}},
                                                        {crGlobeZoomIn, {12, 12}},
                                                        {crGlobePolygonPoint, {15, 15}}};
    for (const auto &[number, hotSpot] : cursors) {
        const QCursor cursor = GlobeCursor(number);
        // The bitmap shape proves that the registered picture came back and not the arrow used as
        // fallback.
        EXPECT_EQ(cursor.shape(), Qt::BitmapCursor) << number;
        EXPECT_EQ(cursor.pixmap().size(), QSize(32, 32)) << number;
        EXPECT_EQ(cursor.hotSpot(), hotSpot) << number;
    }
    // These two numbers map to Qt's own cursor shapes.
    EXPECT_EQ(GlobeCursor(crGlobeDefault).shape(), Qt::ArrowCursor);
    EXPECT_EQ(GlobeCursor(crGlobeSizeAll).shape(), Qt::SizeAllCursor);
    EXPECT_EQ(GlobeCursor(14).shape(), Qt::ArrowCursor) << "an unregistered number is the arrow";
}

TEST(MtglobeFonts, RobotoIsRegisteredAndArialIsDrawnWithLiberationSans)
{
    EXPECT_TRUE(RegisterMapFonts().isEmpty());
    EXPECT_TRUE(QFontDatabase::families().contains(QStringLiteral("Roboto")));
    // QFontInfo reports the font really used and not the one asked for, so this fails if Qt
    // silently substitutes another family.
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("Roboto"), 10)).family(), QStringLiteral("Roboto"));
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("Arial"), 10)).family(), QStringLiteral("Liberation Sans"));
    EXPECT_NE(AtlasSymbolGlyph(QStringLiteral("HXSSYMBOL"), mtGlobePointPictures::SymbolVessel), nullptr)
        << "font names ignore case";
    // An index without a glyph gives null, even though the font itself is known.
    EXPECT_EQ(AtlasSymbolGlyph(mtGlobePointPictures::SymbolFontName, 99), nullptr);
}

using MtglobeSymbolGlyphs = GlobeFixture;

TEST_F(MtglobeSymbolGlyphs, SymbolPresenterFillsTheGlyphOfItsIndex)
{
    // The symbol font has to be registered before the presenters can find its glyphs.
    RegisterMapFonts();
    // The layer name is spelled as the working layers spell it. Names are matched by their
    // letters, so correcting it in one place would break the lookup.
    Map.AddGlobeLayer(QStringLiteral("VesselForWeahter"), true, false);
    TAtlasLayer &layer = *Map.GetLayer(QStringLiteral("VesselForWeahter"));
    // The order matters. Presenters are numbered from 1 as they are added, so the vessel glyph
    // becomes 1 and the forecast glyph 2, which are the numbers the two marks below pass.
    for (const std::int16_t index :
         {mtGlobePointPictures::SymbolVessel, mtGlobePointPictures::SymbolForecastPosition}) {
        auto presenter = std::make_unique<TPointPresenter>(&Map, 0);
        presenter->SetPointType(TPointPresenterType::ppFontSymbol);
        presenter->SetSymbolIndex(index);
        // The size is fixed at 40 pixels, and the pixel offsets probed below hold only for that
        // size.
        presenter->PointFont().Define(mtGlobePointPictures::SymbolFontName, clRed, 40, TAtlasUnitTypes::Pixel, 0, {});
        layer.Presenters().Add(std::move(presenter));
    }
    MarkOn(QStringLiteral("VesselForWeahter"), -60, 0, 1);
    MarkOn(QStringLiteral("VesselForWeahter"), 60, 0, 2);
    const QImage image = Paint();

    const QPoint vessel = XY(-60, 0);
    EXPECT_EQ(image.pixelColor(vessel), QColor(Qt::red)) << "the hull";
    // White 14 pixels to the left shows that the glyph's outline was filled and not a whole 40
    // pixel box.
    EXPECT_EQ(image.pixelColor(vessel + QPoint(-14, 0)), kWhite) << "beside the hull";
    const QPoint forecast = XY(60, 0);
    EXPECT_EQ(image.pixelColor(forecast), QColor(Qt::red)) << "the centre dot";
    // Together with the next check this brackets the ring: 9 pixels from the centre is still white
    // and 16 pixels is red, so the ring's inner edge lies between them.
    EXPECT_EQ(image.pixelColor(forecast + QPoint(9, 0)), kWhite) << "inside the ring";
    EXPECT_EQ(image.pixelColor(forecast + QPoint(0, 16)), QColor(Qt::red)) << "the ring";
}

} // namespace
