/*
 * Translates MapInfo colour, pen and brush numbers into the engine's values through independent
 * functions that share no changing state. A colour out of range raises an exception, while a pen
 * or brush number without a counterpart falls back to solid, so an unfamiliar pattern does not
 * stop the caller. Brush numbers are looked up in a table indexed by the MapInfo number itself.
 */
#include "AtlasMIFStyles.h"

#include "AtlasSysUtils.h"

#include <array>

TColor MIFColorToColor(std::int64_t AMIFColor)
{
    if (AMIFColor < 0 || AMIFColor > 0xFFFFFF)
        throw EAtlasException(QStringLiteral("Invalid MapInfo colour %1").arg(AMIFColor));
    // Red and blue change places, because the result holds red in its low byte: 0xFF8000 splits
    // into red 255, green 128 and blue 0 and becomes 0x0080FF.
    const std::int64_t red = (AMIFColor >> 16) & 0xFF;
    const std::int64_t green = (AMIFColor >> 8) & 0xFF;
    const std::int64_t blue = AMIFColor & 0xFF;
    return static_cast<TColor>(blue << 16 | green << 8 | red);
}

TPenStyle MIFPenPatternToStyle(std::int32_t APattern)
{
    if (APattern == 1)
        return TPenStyle::psClear;
    if (APattern >= 3 && APattern <= 9)
        return TPenStyle::psDash;
    if (APattern >= 10 && APattern <= 13)
        return TPenStyle::psDot;
    if (APattern >= 14 && APattern <= 16)
        return TPenStyle::psDashDot;
    if (APattern >= 20 && APattern <= 25)
        return TPenStyle::psDashDotDot;
    if (APattern >= 71 && APattern <= 77)
        return TPenStyle::psInsideFrame;
    // Takes every number outside the ranges above, such as 0, 2, 17 to 19 and 78.
    return TPenStyle::psSolid;
}

namespace {

using B = TAtlasBrushStyle;

// Patterns 0..68; entries above 8 (bsPattern1) are the engine's pattern numbers.
constexpr int P(int ANumber)
{
    // P(1) is 8 and P(50) is 57, so the table relies on the numeric values of TAtlasBrushStyle.
    return 7 + ANumber;
}

// An entry's position is its MapInfo number, so inserting or removing one shifts all later
// patterns. Number 40, for instance, finds P(26), which is 33.
constexpr std::array<int, 69> kBrushTable = {
    // 0..8
    int(B::bsSolid),
    int(B::bsClear),
    int(B::bsSolid),
    int(B::bsHorizontal),
    int(B::bsVertical),
    int(B::bsBDiagonal),
    int(B::bsFDiagonal),
    int(B::bsCross),
    int(B::bsDiagCross),
    // 9..16
    P(1),
    P(32),
    P(26),
    P(29),
    P(33),
    P(1),
    P(35),
    int(B::bsHorizontal),
    // 17..21
    P(3),
    P(4),
    P(5),
    P(6),
    int(B::bsVertical),
    // 22..26
    P(8),
    P(9),
    P(10),
    P(11),
    int(B::bsFDiagonal),
    // 27..31
    P(13),
    P(14),
    P(15),
    P(16),
    int(B::bsBDiagonal),
    // 32..36
    P(18),
    P(19),
    P(20),
    P(21),
    int(B::bsCross),
    // 37..64: bsPattern23..bsPattern50
    P(23),
    P(24),
    P(25),
    P(26),
    P(27),
    P(28),
    P(29),
    P(30),
    P(31),
    P(32),
    P(33),
    P(34),
    P(35),
    P(36),
    P(37),
    P(38),
    P(39),
    P(40),
    P(41),
    P(42),
    P(43),
    P(44),
    P(45),
    P(46),
    P(47),
    P(48),
    P(49),
    P(50),
    // 65..68
    P(46),
    P(45),
    P(44),
    P(50),
};

} // namespace

TAtlasBrushStyle MIFBrushPatternToStyle(std::int32_t APattern)
{
    // Must come before the lookup: a negative number cast to size_t would index far beyond the
    // table.
    if (APattern < 0 || APattern >= static_cast<std::int32_t>(kBrushTable.size()))
        return TAtlasBrushStyle::bsSolid;
    return static_cast<TAtlasBrushStyle>(kBrushTable[static_cast<std::size_t>(APattern)]);
}
