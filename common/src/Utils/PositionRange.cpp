/*
 * Tests a longitude and latitude against inclusive limits, either returning the result or throwing
 * with the way point's details.
 */
#include "PositionRange.h"

#include "DelphiNumerics.h"

#include <cmath>

bool IsPositionInRange(double ALongitude, double ALatitude)
{
    // The absolute value covers both signs: -180 and 180 pass, 180.1 and infinity fail.
    return std::fabs(ALongitude) <= 180.0 && std::fabs(ALatitude) <= 90.0;
}

void RequireWayPointInRange(std::int32_t AID, double ALongitude, double ALatitude, const QString &AWhere)
{
    if (IsPositionInRange(ALongitude, ALatitude))
        return;
    throw delphi::EConvertError(
        QStringLiteral("The way point %1 at longitude %2, latitude %3 of %4 is outside the range of a position.")
            .arg(AID)
            .arg(ALongitude)
            .arg(ALatitude)
            .arg(AWhere)
            .toStdString());
}
