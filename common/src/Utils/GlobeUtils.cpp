#include "GlobeUtils.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>

namespace {

// The working precision. Double carries these series well: its rounding
// (nanometres) lies far below the series' own error (under 0.1 mm), while the
// extended type's trigonometry runs on the x87 unit at four times the cost.
using TReal = double;

// The passes stop when the longitude on the auxiliary sphere moves by less
// than this; the distance then lies within about 6 micrometres of the settled
// one. Away from the antipode they settle in a few passes; near it they
// creep or run past half a turn, and the azimuth search takes over.
constexpr TReal kLambdaTolerance = 1e-12;
constexpr int kMaxVincentyPasses = 40;
constexpr int kMaxSearchSteps = 128;
// The azimuth search stops when the longitude it reaches misses by no more
// than this, far below what moves the distance by a micrometre.
constexpr TReal kAzimuthTolerance = 1e-15;
constexpr TReal kHalfCircle = kPi;

// An angle in radians from globe units, exact for whole quarter and half turns.
TReal AngleOf(std::int64_t AGlobeUnits)
{
    return static_cast<TReal>(AGlobeUnits) / kHalfTurn * kHalfCircle;
}

struct TReducedLatitude
{
    TReal Sin;
    TReal Cos;
};

// tan U = (1 - f) tan(latitude), as sine and cosine. The cosine of the
// latitude comes from the distance to the pole in whole units, so that a pole
// has a cosine of exactly 0: cos(pi/2) rounded to extended precision is a tiny
// negative number, which would move the north pole to the south pole. Beyond a
// pole the signs follow the tangent as the formula has them.
TReducedLatitude Reduce(std::int32_t ALatitude, TReal AOneMinusF)
{
    const std::int64_t toPole = kQuarterTurn - std::llabs(ALatitude);
    const TReal cosPhi = std::sin(AngleOf(toPole));
    const TReal sinPhi = std::sin(AngleOf(ALatitude));
    const TReal y = AOneMinusF * sinPhi * (cosPhi < 0.0 ? -1.0 : 1.0);
    const TReal x = std::fabs(cosPhi);
    const TReal length = std::sqrt(x * x + y * y);
    return {y / length, x / length};
}

// The longitude difference brought into [-180, 180] degrees in whole units.
std::int64_t LongitudeDifference(std::int32_t AFrom, std::int32_t ATo)
{
    std::int64_t d = (static_cast<std::int64_t>(ATo) - AFrom) % kFullTurn;
    if (d > kHalfTurn)
        d -= kFullTurn;
    else if (d < -kHalfTurn)
        d += kFullTurn;
    return d;
}

struct TEnds
{
    TReal SinU1, CosU1, SinU2, CosU2;
    TReal L; // longitude difference, radians
    TReal F; // flattening
    TReal A; // semi-major axis, globe units
    TReal B; // semi-minor axis, globe units
};

// The geodesic on the auxiliary sphere that both methods end with.
struct TArc
{
    TReal Sigma, SinSigma, CosSigma;
    TReal SinAlpha, Cos2Alpha; // azimuth at the equator crossing
    TReal Cos2SigmaM; // cosine of twice the arc from the equator crossing to the midpoint
};

// Ellipsoidal minus spherical longitude difference (Vincenty's C series).
TReal LongitudeCorrection(TReal AF, const TArc &AArc)
{
    const TReal c = AF / 16.0 * AArc.Cos2Alpha * (4.0 + AF * (4.0 - 3.0 * AArc.Cos2Alpha));
    return (1.0 - c) * AF * AArc.SinAlpha
           * (AArc.Sigma
              + c * AArc.SinSigma
                    * (AArc.Cos2SigmaM + c * AArc.CosSigma * (2.0 * AArc.Cos2SigmaM * AArc.Cos2SigmaM - 1.0)));
}

// Length of the arc on the ellipsoid (Vincenty's series in k1).
TReal SeriesDistance(const TEnds &AEnds, const TArc &AArc)
{
    const TReal oneMinusF = 1.0 - AEnds.F;
    const TReal uSquared = AArc.Cos2Alpha * (1.0 / (oneMinusF * oneMinusF) - 1.0);
    // (sqrt(1 + u2) - 1) / (sqrt(1 + u2) + 1), without the cancellation of the numerator.
    const TReal root = std::sqrt(1.0 + uSquared) + 1.0;
    const TReal k1 = uSquared / (root * root);
    const TReal a = (1.0 + k1 * k1 / 4.0) / (1.0 - k1);
    const TReal b = k1 * (1.0 - 3.0 * k1 * k1 / 8.0);
    const TReal c2sm = AArc.Cos2SigmaM;
    const TReal c2sm2 = c2sm * c2sm;
    const TReal sinSigma2 = AArc.SinSigma * AArc.SinSigma;
    const TReal deltaSigma = b * AArc.SinSigma
                             * (c2sm
                                + b / 4.0
                                      * (AArc.CosSigma * (2.0 * c2sm2 - 1.0)
                                         - b / 6.0 * c2sm * (4.0 * sinSigma2 - 3.0) * (4.0 * c2sm2 - 3.0)));
    return AEnds.B * a * (AArc.Sigma - deltaSigma);
}

struct TSinCos
{
    TReal Sin, Cos;
};

// Every pass after the first moves lambda from L by a small delta (about
// the flattening times the arc): its sine and cosine follow from those of L
// by the sum formulas, with short series for delta's own, which leave out
// terms below a rounding of the result while delta stays under this.
constexpr TReal kNearDelta = 1.0 / 64.0;

TSinCos SinCosNear(const TSinCos &ABase, TReal ADelta)
{
    const TReal d2 = ADelta * ADelta;
    const TReal sinDelta = ADelta * (1.0 - d2 / 6.0 * (1.0 - d2 / 20.0 * (1.0 - d2 / 42.0)));
    const TReal cosDelta = 1.0 - d2 / 2.0 * (1.0 - d2 / 12.0 * (1.0 - d2 / 30.0));
    return {ABase.Sin * cosDelta + ABase.Cos * sinDelta, ABase.Cos * cosDelta - ABase.Sin * sinDelta};
}

// A short arc (its sine under this, its cosine positive) is the arc sine of
// its sine, whose series to the ninth power leaves out terms below a
// rounding: the same angle as atan2 of sine and cosine, at a fraction of
// its cost.
constexpr TReal kShortArcSine = 1.0 / 64.0;

TReal ArcOf(TReal ASin, TReal ACos)
{
    if (ASin >= kShortArcSine || ACos <= 0.0)
        return std::atan2(ASin, ACos);
    const TReal s2 = ASin * ASin;
    return ASin * (1.0 + s2 * (1.0 / 6.0 + s2 * (3.0 / 40.0 + s2 * (5.0 / 112.0 + s2 * (35.0 / 1152.0)))));
}

// Vincenty's passes over the longitude on the auxiliary sphere. Empty for
// antipodal ends (sin sigma vanishes) and when the passes do not settle
// within the bound or run past half a turn, which only nearly antipodal ends do.
std::optional<TEllipsoidInverse> VincentyPasses(const TEnds &AEnds)
{
    const TReal sinU1 = AEnds.SinU1, cosU1 = AEnds.CosU1;
    const TReal sinU2 = AEnds.SinU2, cosU2 = AEnds.CosU2;
    const TSinCos atL{std::sin(AEnds.L), std::cos(AEnds.L)};
    TReal lambda = AEnds.L;
    for (int pass = 0; pass < kMaxVincentyPasses; ++pass) {
        const TReal delta = lambda - AEnds.L;
        const TSinCos atLambda = pass == 0                       ? atL
                                 : std::fabs(delta) < kNearDelta ? SinCosNear(atL, delta)
                                                                 : TSinCos{std::sin(lambda), std::cos(lambda)};
        const TReal sinLambda = atLambda.Sin;
        const TReal cosLambda = atLambda.Cos;
        const TReal t1 = cosU2 * sinLambda;
        const TReal t2 = cosU1 * sinU2 - sinU1 * cosU2 * cosLambda;
        TArc arc{};
        arc.SinSigma = std::sqrt(t1 * t1 + t2 * t2);
        arc.CosSigma = sinU1 * sinU2 + cosU1 * cosU2 * cosLambda;
        if (arc.SinSigma == 0.0) {
            if (arc.CosSigma > 0.0)
                return TEllipsoidInverse{0.0, TEllipsoidSolution::Coincident};
            return std::nullopt;
        }
        arc.Sigma = ArcOf(arc.SinSigma, arc.CosSigma);
        arc.SinAlpha = cosU1 * cosU2 * sinLambda / arc.SinSigma;
        arc.Cos2Alpha = 1.0 - arc.SinAlpha * arc.SinAlpha;
        arc.Cos2SigmaM = arc.Cos2Alpha > 0.0 ? arc.CosSigma - 2.0 * sinU1 * sinU2 / arc.Cos2Alpha : 2.0 * sinU1 * sinU2;
        const TReal next = AEnds.L + LongitudeCorrection(AEnds.F, arc);
        if (std::fabs(next) > kHalfCircle)
            return std::nullopt;
        const bool settled = std::fabs(next - lambda) <= kLambdaTolerance;
        lambda = next;
        if (settled)
            return TEllipsoidInverse{SeriesDistance(AEnds, arc), TEllipsoidSolution::Vincenty};
    }
    return std::nullopt;
}

void Normalize(TReal &ASin, TReal &ACos)
{
    const TReal length = std::sqrt(ASin * ASin + ACos * ACos);
    if (length == 0.0)
        return;
    ASin /= length;
    ACos /= length;
}

struct TAzimuthTrial
{
    TArc Arc;
    TReal Omega12; // longitude difference on the auxiliary sphere
};

// The arc of the geodesic that leaves the first end at azimuth alpha1 and
// first reaches the latitude of the second end heading north, the ends in the
// order of SolveByAzimuth.
TAzimuthTrial TrialArc(TReal AAlpha1, TReal ASinBeta1, TReal ACosBeta1, TReal ASinBeta2, TReal ACosBeta2)
{
    const TReal sinAlpha1 = std::sin(AAlpha1);
    const TReal cosAlpha1 = std::cos(AAlpha1);
    const TReal sinAlpha0 = sinAlpha1 * ACosBeta1;
    const TReal cosAlpha0 = std::hypot(cosAlpha1, sinAlpha1 * ASinBeta1);

    TReal sinSigma1 = ASinBeta1;
    TReal cosSigma1 = cosAlpha1 * ACosBeta1;
    const TReal sinOmega1 = sinAlpha0 * ASinBeta1;
    const TReal cosOmega1 = cosSigma1;
    Normalize(sinSigma1, cosSigma1);

    // cos(alpha2) >= 0 at the second end. The difference of the squared
    // cosines is taken in the better-conditioned of its two forms.
    TReal cosAlpha2 = std::fabs(cosAlpha1);
    if (ACosBeta2 != ACosBeta1 || std::fabs(ASinBeta2) != -ASinBeta1) {
        const TReal t = cosAlpha1 * ACosBeta1;
        const TReal difference = ACosBeta1 < -ASinBeta1 ? (ACosBeta2 - ACosBeta1) * (ACosBeta1 + ACosBeta2)
                                                        : (ASinBeta1 - ASinBeta2) * (ASinBeta1 + ASinBeta2);
        cosAlpha2 = std::sqrt(t * t + difference) / ACosBeta2;
    }
    TReal sinSigma2 = ASinBeta2;
    TReal cosSigma2 = cosAlpha2 * ACosBeta2;
    const TReal sinOmega2 = sinAlpha0 * ASinBeta2;
    const TReal cosOmega2 = cosSigma2;
    Normalize(sinSigma2, cosSigma2);

    TAzimuthTrial trial{};
    TArc &arc = trial.Arc;
    arc.SinSigma = std::fmax(0.0, cosSigma1 * sinSigma2 - sinSigma1 * cosSigma2);
    arc.CosSigma = cosSigma1 * cosSigma2 + sinSigma1 * sinSigma2;
    arc.Sigma = std::atan2(arc.SinSigma, arc.CosSigma);
    arc.SinAlpha = sinAlpha0;
    arc.Cos2Alpha = cosAlpha0 * cosAlpha0;
    arc.Cos2SigmaM = cosSigma1 * cosSigma2 - sinSigma1 * sinSigma2;
    trial.Omega12 = std::atan2(std::fmax(0.0, cosOmega1 * sinOmega2 - sinOmega1 * cosOmega2),
                               cosOmega1 * cosOmega2 + sinOmega1 * sinOmega2);
    return trial;
}

// Nearly antipodal ends, where the passes over lambda creep or run away: the
// same series are solved for the start azimuth instead, whose longitude
// difference grows steadily from 0 to half a turn as the azimuth turns from
// north to south, so that bisection always finds it. The ends are first
// brought into the order in which that holds: the end farther from the
// equator first and south of it, the longitude difference not negative.
// (Ends on the equator that the equator joins never come here: along it the
// longitude difference jumps from 0 to (1 - f) half turns at an azimuth of 90
// degrees.)
TEllipsoidInverse SolveByAzimuth(const TEnds &AEnds)
{
    TReal sinBeta1 = AEnds.SinU1, cosBeta1 = AEnds.CosU1;
    TReal sinBeta2 = AEnds.SinU2, cosBeta2 = AEnds.CosU2;
    if (std::fabs(sinBeta1) < std::fabs(sinBeta2)) {
        std::swap(sinBeta1, sinBeta2);
        std::swap(cosBeta1, cosBeta2);
    }
    if (sinBeta1 > 0.0) {
        sinBeta1 = -sinBeta1;
        sinBeta2 = -sinBeta2;
    }
    const TReal lambda12 = std::fabs(AEnds.L);

    // The azimuth is bracketed and the bracket narrowed by regula falsi with
    // the Illinois step, which settles in a handful of trials where halving
    // took some fifty; a step that would not fall well inside the bracket,
    // and every step until both sides have a value, halves it instead.
    TReal low = 0.0;
    TReal high = kHalfCircle;
    std::optional<TReal> missLow; // the longitude missed at low, below zero
    std::optional<TReal> missHigh; // the longitude missed at high, zero or above
    int lastSide = 0;
    TReal azimuth = kHalfCircle / 2.0;
    TAzimuthTrial trial = TrialArc(azimuth, sinBeta1, cosBeta1, sinBeta2, cosBeta2);
    for (int step = 0; step < kMaxSearchSteps; ++step) {
        const TReal miss = trial.Omega12 - LongitudeCorrection(AEnds.F, trial.Arc) - lambda12;
        if (std::fabs(miss) <= kAzimuthTolerance)
            break;
        if (miss < 0.0) {
            low = azimuth;
            missLow = miss;
            if (lastSide < 0 && missHigh)
                *missHigh /= 2.0;
            lastSide = -1;
        } else {
            high = azimuth;
            missHigh = miss;
            if (lastSide > 0 && missLow)
                *missLow /= 2.0;
            lastSide = 1;
        }
        TReal next = (low + high) / 2.0;
        if (missLow && missHigh) {
            const TReal falsi = low + (high - low) * (-*missLow / (*missHigh - *missLow));
            if (falsi > low && falsi < high)
                next = falsi;
        }
        if (next <= low || next >= high)
            break;
        azimuth = next;
        trial = TrialArc(azimuth, sinBeta1, cosBeta1, sinBeta2, cosBeta2);
    }
    return {SeriesDistance(AEnds, trial.Arc), TEllipsoidSolution::AzimuthSearch};
}

} // namespace

TEllipsoidEnd::TEllipsoidEnd(const TPointLL &APoint, TSpheroid ASpheroid) : Point(APoint)
{
    const TReducedLatitude u = Reduce(APoint.iLatY, 1.0 - SpheroidParameters(ASpheroid).Flattening);
    SinU = u.Sin;
    CosU = u.Cos;
}

TEllipsoidInverse SolveEllipsoidInverse(const TPointLL &AFromLL, const TPointLL &AToLL, TSpheroid ASpheroid)
{
    if (AFromLL.iLongX == AToLL.iLongX && AFromLL.iLatY == AToLL.iLatY)
        return {0.0, TEllipsoidSolution::Coincident};
    return SolveEllipsoidInverse(TEllipsoidEnd(AFromLL, ASpheroid), TEllipsoidEnd(AToLL, ASpheroid), ASpheroid);
}

TEllipsoidInverse SolveEllipsoidInverse(const TEllipsoidEnd &AFrom, const TEllipsoidEnd &ATo, TSpheroid ASpheroid)
{
    const TPointLL &fromLL = AFrom.Point;
    const TPointLL &toLL = ATo.Point;
    if (fromLL.iLongX == toLL.iLongX && fromLL.iLatY == toLL.iLatY)
        return {0.0, TEllipsoidSolution::Coincident};

    const TSpheroidParameters spheroid = SpheroidParameters(ASpheroid);
    const TReal f = spheroid.Flattening;
    const TReal a = static_cast<TReal>(spheroid.SemiMajorAxis);
    const TEnds ends{
        AFrom.SinU, AFrom.CosU, ATo.SinU,     ATo.CosU, AngleOf(LongitudeDifference(fromLL.iLongX, toLL.iLongX)),
        f,          a,          (1.0 - f) * a};

    // The equator is the shortest line between two of its points while they
    // lie no more than (1 - f) half turns apart; beyond, the line over a pole is.
    if (ends.SinU1 == 0.0 && ends.SinU2 == 0.0 && std::fabs(ends.L) <= (1.0 - f) * kHalfCircle)
        return {a * std::fabs(ends.L), TEllipsoidSolution::Equatorial};

    if (const std::optional<TEllipsoidInverse> settled = VincentyPasses(ends))
        return *settled;
    return SolveByAzimuth(ends);
}

long double EllipsoidDistance(const TPointLL &FromLL, const TPointLL &ToLL, TSpheroid Spheroid)
{
    return SolveEllipsoidInverse(FromLL, ToLL, Spheroid).Distance;
}

long double EllipsoidDistance(const TEllipsoidEnd &AFrom, const TEllipsoidEnd &ATo, TSpheroid ASpheroid)
{
    return SolveEllipsoidInverse(AFrom, ATo, ASpheroid).Distance;
}

TPointLL GreatCirclePoint(const TPointLL &FromLL, const TPointLL &ToLL, long double alpha)
{
    return TGreatCircle(FromLL, ToLL).Point(alpha);
}

TGreatCircle::TGreatCircle(const TPointLL &AFromLL, const TPointLL &AToLL)
    : TGreatCircle(PointLLToV3D(AFromLL), PointLLToV3D(AToLL))
{}

TGreatCircle::TGreatCircle(const TV3D &AStart, const TV3D &AEnd)
    : FStart(AStart), FAxis(V3DCross(AStart, AEnd)), FSigma(atlas::ArcCos(V3DDot(AStart, AEnd)))
{}

TPointLL TGreatCircle::Point(long double AAlpha) const
{
    // The quaternion matrix turns the other way round its axis, so the
    // negative angle turns the start toward the end.
    const TMatrix rotation = QuatToMatrix(AxisAngleToQuat(FAxis, -AAlpha * FSigma));
    const TPointLL point = V3DtoPointLL(V3DMatrixMul(rotation, FStart));
    return PointLL(point.iLongX, point.iLatY);
}
