#pragma once

// Distance on the ellipsoid and points on the great circle, on map points.

#include "AtlasSysUtils.h"

#include <cstdint>
#include <optional>
#include <utility>

// How an ellipsoidal distance was found.
enum class TEllipsoidSolution : std::uint8_t {
    Coincident, // the ends are the same place
    // Vincenty's passes over the longitude on the auxiliary sphere settle; a
    // short line's length, the same to micrometres, comes from its chord.
    Vincenty,
    Equatorial, // both ends on the equator, the equator the shortest line
    AzimuthSearch, // nearly antipodal ends: the passes did not settle, the azimuth was searched
};

struct TEllipsoidInverse
{
    long double Distance = 0.0L; // globe units
    TEllipsoidSolution Solution = TEllipsoidSolution::Coincident;
};

// The distance of two map points on the spheroid, in globe units, by
// Vincenty's inverse formula; heights are ignored. A line whose chord is
// shorter than a 64th of the semi-major axis (some 100 km) takes its length
// from the chord and the spheroid's curvature along it, closer to the
// geodesic than Vincenty's series. Where Vincenty's passes do not settle
// (nearly antipodal ends) the same series are solved for the start azimuth
// instead, so every pair of map points has a distance.
TEllipsoidInverse SolveEllipsoidInverse(const TPointLL &AFromLL, const TPointLL &AToLL, TSpheroid ASpheroid);

long double EllipsoidDistance(const TPointLL &FromLL, const TPointLL &ToLL, TSpheroid Spheroid);

// Below this an angle has its sine from a short series, which leaves out
// terms below a rounding of the result.
inline constexpr double kSmallAngle = 1.0 / 64.0;

inline double SinOfSmallAngle(double AAngle)
{
    const double a2 = AAngle * AAngle;
    return AAngle * (1.0 - a2 * (1.0 / 6.0) * (1.0 - a2 * (1.0 / 20.0) * (1.0 - a2 * (1.0 / 42.0))));
}

// The sine and cosine of a map point's latitude, in double.
struct TLatitudeTerms
{
    double Sin = 0.0;
    double Cos = 0.0;
};

// A map point with the sine and cosine of its latitude and of its reduced
// latitude on one spheroid: the part of the inverse problem that belongs to
// one end alone, worked out once for both legs that meet at a way point.
struct TEllipsoidEnd
{
    TEllipsoidEnd(const TPointLL &APoint, TSpheroid ASpheroid);

    TPointLL Point;
    TLatitudeTerms Latitude;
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

// A vector in double.
struct TVectorD
{
    double X = 0.0, Y = 0.0, Z = 0.0;
};

// One end of great circles: the map point's place on the engine's sphere in
// whole units, as Point3D rounds it, and its unit vector in double, with the
// longitude and latitude of that vector in globe units before they are
// truncated. Made once for both legs that meet at a way point.
class TGreatCircleEnd
{
public:
    explicit TGreatCircleEnd(const TPointLL &APoint);
    // With the terms of its latitude as TEllipsoidEnd has them.
    TGreatCircleEnd(const TPointLL &APoint, const TLatitudeTerms &ALatitude);

    // The point at fraction 0 of every great circle from this end, where the
    // double type is sure of it: the point both legs that meet here share
    // when each is a single veer-point piece. Empty where only the extended
    // type knows it.
    const std::optional<TPointLL> &AtStart() const { return FAtStart; }

private:
    friend class TGreatCircle;

    // The map point of the vector where no error of the vector within
    // AVectorError could truncate its angles otherwise.
    std::optional<TPointLL> PointFar(double AVectorError) const;

    TPoint3D FWhole;
    TVectorD FUnit;
    // The distance of the vector from the polar axis, on which the
    // longitude's and the latitude's sensitivity to rounding depend.
    double FFromAxis = 0.0;
    // The angles of the vector truncated, and the largest error of the
    // vector below which both truncations hold: worked out once for the
    // circles that start or end here.
    TPointLL FTruncated;
    double FErrorHeadroom = 0.0;
    std::optional<TPointLL> FAtStart;
};

// The same great circle set up once for its points at many fractions; each
// point is exactly the one the extended type's rotation of the start by
// alpha times the arc gives (algorithm of GreatCirclePoint). The points are
// worked out in double, which is several times cheaper; where the double
// value lies so close to a whole globe unit that the rounding of either
// type could truncate it to the other side, the point is worked out in the
// extended type instead, so that no point differs from it. The terms a point
// needs are kept once worked out, so one circle serves one thread at a time.
class TGreatCircle
{
public:
    TGreatCircle(const TPointLL &AFromLL, const TPointLL &AToLL);
    TGreatCircle(const TGreatCircleEnd &AStart, const TGreatCircleEnd &AEnd);

    TPointLL Point(long double AAlpha) const;

    // The points at fractions 0 and 1 of the circle from AStart to AEnd, as
    // Point gives them; the circle is set up only where the double type is
    // not sure of them.
    static std::pair<TPointLL, TPointLL> Ends(const TGreatCircleEnd &AStart, const TGreatCircleEnd &AEnd);

private:
    struct TExtendedCircle
    {
        TV3D Start;
        TV3D Axis;
        long double Sigma;
    };
    // The start turned a quarter turn toward the end, and the arc.
    struct TDoubleTurn
    {
        TVectorD Toward;
        double Sigma;
    };

    static bool DoubleTurns(const TGreatCircleEnd &AStart, const TGreatCircleEnd &AEnd, double ASinSigmaSquared);
    static std::optional<TPointLL> EndInDouble(const TGreatCircleEnd &AEnd, double ASinSigmaSquared);
    std::optional<TPointLL> PointInDouble(double AAlpha) const;
    TPointLL PointInExtended(long double AAlpha) const;
    const TDoubleTurn &Turn() const;

    TGreatCircleEnd FStart;
    TGreatCircleEnd FEnd;
    // The cross product of the ends, not normalised, and its length.
    TVectorD FAxis;
    double FSinSigma = 0.0;
    // False where the extended type leaves the axis of the turn as short as
    // it is (ends within about 1e-5 radians of each other or of the antipode),
    // so that its points are no rotation the double type could follow.
    bool FTurns = false;
    // Worked out the first time a point needs them: the points at the ends
    // need neither.
    mutable std::optional<TDoubleTurn> FTurn;
    mutable std::optional<TExtendedCircle> FExtended;
};
