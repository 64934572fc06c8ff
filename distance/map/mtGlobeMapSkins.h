#pragma once

// The colour sets of the six map skins, one row of colours per skin, as the
// view options apply them to the map's layers and presenters.

#include "AtlasColors.h"
#include "mtConstsCommon.h"

#include <array>
#include <optional>

struct TmtMapSkinColors
{
    TColor Surface;
    // None: the skin keeps the graticule pen that the previous one set.
    std::optional<TColor> Graticule;
    TColor CountryBorder;
    // Presenter i of a country layer takes entry i.
    std::array<TColor, 8> CountryFill;
    TColor Antarctica;
    TColor CountryNameTitle;
    TColor SeaNameTitle;
    TColor RiverLine;
    TColor RiverFill;
    TColor LakeLine;
    TColor LakeFill;
    TColor OceanDepthLine;
    TColor RouteLine;
    TColor MonitoredRouteLine;
    TColor PortTitle;
    TColor ECATitle;
    TColor PiracyTitle;
    bool AreaTitlesBold;
    TColor IceOver80;
    TColor IceUnder80;
    bool ShowLoadLineZones;
};

// The colour set of a skin.
const TmtMapSkinColors &MapSkinColors(TmtMapSkin ASkin);
