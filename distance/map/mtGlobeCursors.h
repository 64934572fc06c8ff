#pragma once

// The map's screen cursors by number, as the map code names them: 0 the
// default arrow, -22 the four-way size cursor while the map is panned, and
// the four registered by the map control at construction from its cursor
// pictures (the program's resources ":/cursors/"). A number with no cursor
// registered, or a picture that cannot be read, gives the default arrow.

#include <QCursor>

#include <cstdint>

inline constexpr std::int32_t crGlobeDefault = 0;
inline constexpr std::int32_t crGlobeSizeAll = -22;
inline constexpr std::int32_t crGlobeHand = 10; // over an object that reacts to clicks or drags
inline constexpr std::int32_t crGlobeHandDown = 11; // pressing the editable custom port
inline constexpr std::int32_t crGlobeZoomIn = 12; // right button held (zoom rectangle)
inline constexpr std::int32_t crGlobePolygonPoint = 13; // polygon maker active and not paused

// Loads and registers the four cursors; registering again replaces them.
void RegisterGlobeCursors();
QCursor GlobeCursor(std::int32_t ANumber);
