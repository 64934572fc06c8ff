#pragma once

// Geographic point records shared by route, port, area and map code.

#include <QString>

#include <vector>

// Decimal degrees, east and north positive, longitude first.
struct TGeoPoint
{
    double Longitude = 0.0;
    double Latitude = 0.0;

    static constexpr TGeoPoint Create(double ALongitude, double ALatitude) { return {ALongitude, ALatitude}; }
    friend constexpr bool operator==(const TGeoPoint &, const TGeoPoint &) = default;
};

// A position with two integer gaps; the map's view state carries three of these.
struct TGeoPointEx
{
    long double Longitude = 0.0L;
    long double Latitude = 0.0L;
    int LeftTopYGap = 0;
    int RightBottomYGap = 0;
};

// One point of a leg split at emission-control-area borders; Seca is true when
// the stretch that begins at this point lies inside an area.
struct TGeoPointForSeca
{
    double Longitude = 0.0;
    double Latitude = 0.0;
    bool Seca = false;

    friend constexpr bool operator==(const TGeoPointForSeca &, const TGeoPointForSeca &) = default;
};

// A leg split at area borders, ordered from the start of the leg.
using TGeoPointsForSeca = std::vector<TGeoPointForSeca>;

struct TGeoPointForPositionName
{
    double Longitude = 0.0;
    double Latitude = 0.0;
    QString Name;
};

// A point in the globe's Cartesian frame, in globe units: X toward 90 degrees
// east on the equator, Y toward the north pole, Z toward longitude 0.
struct TPoint3D
{
    int iWorldX = 0;
    int iWorldY = 0;
    int iWorldZ = 0;
};

// Rotation quaternion: (X, Y, Z) the vector part, W the scalar part.
struct TQuaternion
{
    long double X = 0.0L;
    long double Y = 0.0L;
    long double Z = 0.0L;
    long double W = 0.0L;
};
