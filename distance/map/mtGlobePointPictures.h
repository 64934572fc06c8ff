#pragma once

// The program's own pictures of the working layers' point marks, drawn once
// at their fixed sizes, and the two glyphs of its symbol font. The views give
// the pictures to a map's point images as their form resources would; the
// width of each picture is the point size of its presenter and so the width
// of its hit box.

#include "AtlasSymbolGlyphs.h"

#include <QImage>
#include <QSize>

class TmtGlobeForDistancePointImage;
class TmtGlobeSHWImages;

namespace mtGlobePointPictures {

inline constexpr QSize PortSize{8, 8};
inline constexpr QSize SECAPortSize{8, 8};
inline constexpr QSize WaypointSize{10, 10};
inline constexpr QSize SelectedPortSize{18, 18};
inline constexpr QSize FreeRouteSize{10, 10};
inline constexpr QSize RoutingPointSize{12, 12};
inline constexpr QSize SelectedRoutingPointSize{22, 22};
inline constexpr QSize AnchorSize{22, 22};

QImage Port();
QImage SECAPort();
QImage Waypoint();
QImage SelectedPort();
QImage FreeRoute();
QImage RoutingPoint();
QImage SelectedRoutingPoint();
// A vessel lying in port: an anchor on a disc; the forecast one on a disc of
// the forecast position's colour.
QImage Anchor();
QImage ForecastAnchor();

// Every picture, as the distance map view gives them.
void GiveAll(TmtGlobeForDistancePointImage &AImages);
// Port, SECAPort and RoutingPoint only, as the custom-port dialog gives them.
void GiveForCustomPort(TmtGlobeForDistancePointImage &AImages);
// The two anchors of the voyage-monitoring pictures, as the distance map view
// gives them for its weather vessel.
void GiveAnchors(TmtGlobeSHWImages &AImages);

// The symbol font's name and its two characters.
inline const QString SymbolFontName = QStringLiteral("hxsSymbol");
inline constexpr std::int16_t SymbolVessel = 97;
inline constexpr std::int16_t SymbolForecastPosition = 98;
// A vessel (or storm) seen from above, bow up; a ring around a dot.
TAtlasSymbolGlyphs SymbolGlyphs();

} // namespace mtGlobePointPictures
