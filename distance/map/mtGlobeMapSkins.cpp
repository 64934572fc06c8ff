/*
 * Keeps one fixed row of colours per skin and hands out the row that a skin value selects. The
 * rows are filled by position, both across the fields and down the skins, so reordering the struct
 * or the enumeration without this table gives wrong colours, with no compile error where the types
 * match.
 */
#include "mtGlobeMapSkins.h"

#include <cstddef>

namespace {

// Gives the eight country presenters one shared colour, for the two skins that have no fill table.
constexpr std::array<TColor, 8> Uniform(TColor AColor)
{
    return {AColor, AColor, AColor, AColor, AColor, AColor, AColor, AColor};
}

// Antarctica repeats a value of its row's table: entry 2 of TableA, TableB and TableC, entry 4 of
// TableD. Change both together to keep them alike.
constexpr std::array<TColor, 8> TableA{0xDDD0D2, 0xF2E3FF, 0xB4FCFF, 0xBCE5A1, 0x95BCCF, 0x65CEFF, 0x9AE8E8, 0x8EDD8E};
constexpr std::array<TColor, 8> TableB{0xE6D9CF, 0xD3BDAA, 0xECE2D9, 0xD7C6B3, 0xD3BEAB, 0xDBC9BA, 0xD1B49E, 0xD7C3B2};
constexpr std::array<TColor, 8> TableC{0xCBD2D5, 0x8E8E86, 0x87837B, 0x6D7CB4, 0x9FB9C9, 0x3E6292, 0x819CA0, 0x81878C};
constexpr std::array<TColor, 8> TableD{0x373737, 0x545454, 0x212121, 0x373737, 0x454445, 0x383838, 0x3E3E3E, 0x1D1D1D};

constexpr TColor Route = 0x2556D5;
constexpr TColor MonitoredRoute = 0xFEE7A9;
constexpr TColor AreaTitle = 0x000080;

// In the order of TmtMapSkin.
const std::array<TmtMapSkinColors, 6> Skins{{
    // msOriginal
    {0xF8DB8D, 0xBC9273,  0x808080,  TableA,   0xB4FCFF, 0x00008D, 0x987456,
     0xCFB191, 0xF8DB8D,  0x808080,  0xF8DB8D, 0xD0AF92, Route,    MonitoredRoute,
     0x000000, AreaTitle, AreaTitle, false,    0xFFF5DE, 0xFFFFFF, false},
    // msSkyBlue
    {0xCCB298,  0xC1A88F, 0xD6D6D6, Uniform(0xE9EFF2), 0xE9EFF2, 0x858585,       0x987456, 0xDEC7B0,
     0xCCB298,  0xCFB191, 0xCCB298, 0xC1A88F,          Route,    MonitoredRoute, 0x000000, AreaTitle,
     AreaTitle, false,    0xFFF0C6, 0xFFF7E1,          false},
    // msSkyBlue2
    {0xCFB191, 0xD5BEA5,  0xB9977B,  TableB,   0xECE2D9, 0x858585, 0x987456,
     0xDEC7B0, 0xCFB191,  0xCFB191,  0xCFB191, 0xC1A88F, Route,    MonitoredRoute,
     0x000000, AreaTitle, AreaTitle, false,    0xFFF5DE, 0xFFFFFF, false},
    // msKhaki
    {0xCFB191, 0xD5BEA5,  0xB9B9B9,  TableC,   0x87837B, 0x666666, 0x987456,
     0xDEC7B0, 0xCFB191,  0xCFB191,  0xCFB191, 0xC1A88F, Route,    MonitoredRoute,
     0x000000, AreaTitle, AreaTitle, false,    0xFFF5DE, 0xFFFFFF, false},
    // msBlack
    {0x656565, 0x555455, 0x808080,       TableD,   0x454445, 0x8B8B8B, 0x4E3A1A, 0x656565, 0x656565, 0x808080, 0x656565,
     0x565656, Route,    MonitoredRoute, 0xC7C7C7, 0xFFFFFF, 0xFFFFFF, true,     0xFFF5DE, 0xFFFFFF, false},
    // msLoadLineZone
    {0xFFF5EF,  std::nullopt, 0xE3D79D, Uniform(0xFFFFFF), 0xFFFFFF, 0x858585,       0x987456, 0xE3D79D,
     0xFFFFFF,  0xE3D79D,     0xFFFFFF, 0xC1A88F,          Route,    MonitoredRoute, 0x000000, AreaTitle,
     AreaTitle, false,        0xF6F3BE, 0xF9F7D5,          true},
}};

} // namespace

const TmtMapSkinColors &MapSkinColors(TmtMapSkin ASkin)
{
    // A value outside the enumeration falls back to the first row: 6 fails the size test, and -1
    // becomes a huge unsigned number that fails it too.
    const auto index = static_cast<std::size_t>(ASkin);
    return Skins.at(index < Skins.size() ? index : 0);
}
