#pragma once

// What every build of mapshot does with the map: places the view as the
// options say, shades the night, writes the picture and says where given
// positions fall on it. The engine's mapshot and the program's share it.

#include "MapShotOptions.h"

class TAtlas4;

// Sizes the control and its canvas and places the view.
void PlaceMapShotView(TAtlas4 &AMap, const TMapShotOptions &AOptions);
// The night shading at the options' time, when asked for.
void ShadeMapShotNight(TAtlas4 &AMap, const TMapShotOptions &AOptions);
// Renders the map into the PNG file of the options; false, with the reason
// on the error output, when the file cannot be written.
bool WriteMapShot(TAtlas4 &AMap, const TMapShotOptions &AOptions);
// Prints the device position of each "LON LAT" line of the file; -1 -1
// where the position is not on the picture. False on a file that does not read.
bool LocateOnMapShot(const TAtlas4 &AMap, const QString &AFile);
