#pragma once

// Distance on the ellipsoid and points on the great circle, on map points.

#include "AtlasSysUtils.h"

#include <cstdint>

// How an ellipsoidal distance was found.
enum class TEllipsoidSolution : std::uint8_t {
    Coincident, // the ends are the same place
    Vincenty, // Vincenty's passes over the longitude on the auxiliary sphere settled
    Equatorial, // both ends on the equator, the equator the shortest line
    AzimuthSearch, // nearly antipodal ends: the passes did not settle, the azimuth was searched
};

struct TEllipsoidInverse
{
    long double Distance = 0.0L; // globe units
    TEllipsoidSolution Solution = TEllipsoidSolution::Coincident;
};

// The distance of two map points on the spheroid, in globe units, by
// Vincenty's inverse formula; heights are ignored. Where Vincenty's passes do
// not settle (nearly antipodal ends) the same series are solved for the start
// azimuth instead, so every pair of map points has a distance.
TEllipsoidInverse SolveEllipsoidInverse(const TPointLL &AFromLL, const TPointLL &AToLL, TSpheroid ASpheroid);

long double EllipsoidDistance(const TPointLL &FromLL, const TPointLL &ToLL, TSpheroid Spheroid);

// A map point with the sine and cosine of its reduced latitude on one
// spheroid: the part of the inverse problem that belongs to one end alone,
// worked out once for both legs that meet at a way point.
struct TEllipsoidEnd
{
    TEllipsoidEnd(const TPointLL &APoint, TSpheroid ASpheroid);

    TPointLL Point;
    double SinU = 0.0;
    double CosU = 0.0;
};

// The same as SolveEllipsoidInverse of the two map points, to the last bit;
// both ends must have been made on ASpheroid.
TEllipsoidInverse SolveEllipsoidInverse(const TEllipsoidEnd &AFrom, const TEllipsoidEnd &ATo, TSpheroid ASpheroid);
long double EllipsoidDistance(const TEllipsoidEnd &AFrom, const TEllipsoidEnd &ATo, TSpheroid ASpheroid);

// The point at fraction alpha of the great circle from FromLL to ToLL on the
// engine's sphere; alpha 0 gives the start, 1 the end, and alpha is not
// limited to [0, 1]. Identical or antipodal ends give the start point.
TPointLL GreatCirclePoint(const TPointLL &FromLL, const TPointLL &ToLL, long double alpha);

// The same great circle set up once for its points at many fractions; each
// point is exactly the one GreatCirclePoint gives.
class TGreatCircle
{
public:
    TGreatCircle(const TPointLL &AFromLL, const TPointLL &AToLL);
    // The ends as PointLLToV3D gives them, for an end that the legs before
    // and after share.
    TGreatCircle(const TV3D &AStart, const TV3D &AEnd);

    TPointLL Point(long double AAlpha) const;

private:
    TV3D FStart;
    TV3D FAxis;
    long double FSigma;
};
