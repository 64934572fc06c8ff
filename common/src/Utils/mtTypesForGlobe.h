#pragma once

// Geographic point records shared by route, port, area and map code.

#include "AtlasSysUtils.h"
#include "FontStyles.h"

#include <QColor>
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

// The unit in which a map shows distances.
enum class TdtDistanceUnit : std::uint8_t { NM, MI, KM };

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

// TPoint3D (a point in the globe's Cartesian frame, in globe units) and
// TMatrix (nine extended reals, row by row) are the map engine's records, so
// that the geodesy and the 3D globe share one set of vector routines.

// Rotation quaternion: (X, Y, Z) the vector part, W the scalar part.
using TQuaternion = TQuat;

// A font of the map and its views, as the map control applies it. A cleared
// font has angle 0, colour black, regular style and no outline.
struct TmtrGlobeFont
{
    int Angle = 0; // tenths of a degree
    QColor Color = Qt::black;
    QString Name;
    int Size = 0;
    TFontStyles Style;
    TAtlasUnitTypes UnitType = TAtlasUnitTypes::Degree;
    bool TitleOutline = false;
};
