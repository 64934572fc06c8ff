#pragma once

// The range of a position in decimal degrees: a longitude from -180 to 180
// and a latitude from -90 to 90, both finite. The readers of area files,
// route files and distance replies refuse others, since the measurement can
// take none of them: a longitude of 1e200 overflows the conversion to globe
// units, and NaN turns every figure of its leg into NaN.

#include <QString>

#include <cstdint>

// False for NaN, which fails every comparison.
bool IsPositionInRange(double ALongitude, double ALatitude);

// For the readers whose bad numbers raise the conversion error (route files,
// the distance reply): raises delphi::EConvertError naming the way point and
// AWhere, what it was read from, unless its position is in range.
void RequireWayPointInRange(std::int32_t AID, double ALongitude, double ALatitude, const QString &AWhere);
