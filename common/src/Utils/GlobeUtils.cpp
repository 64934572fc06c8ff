#include "GlobeUtils.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <limits>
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

// Near the antipode the passes creep: each moves lambda by nearly the same
// part of the move before it, so the passes still to come can be foreseen.
// Once two such parts agree and foretell far more passes than the bound
// allows, the passes are given up for the azimuth search at once instead of
// at the bound. The foresight is left a wide margin, so that the passes
// still settle every pair they settled when they always ran to the bound.
constexpr TReal kSteadyCreep = 0.05; // two parts agree within this share
constexpr int kForesightMargin = 2; // passes foreseen over those left

bool WillNotSettle(int APass, TReal AChange, TReal ALastChange, TReal AChangeBefore)
{
    const TReal part = AChange / ALastChange;
    const TReal partBefore = ALastChange / AChangeBefore;
    if (!(part < 1.0) || std::fabs(part - partBefore) > kSteadyCreep * part)
        return false;
    // After n more passes the move is the change times part^n: the passes
    // will not settle if it still exceeds the tolerance after the margin
    // times the passes left (the power taken by squaring).
    TReal power = 1.0;
    TReal square = part;
    for (int n = kForesightMargin * (kMaxVincentyPasses - APass); n > 0; n >>= 1) {
        if (n & 1)
            power *= square;
        square *= square;
    }
    return AChange * power > kLambdaTolerance;
}

// What every distance on a spheroid takes of it, worked out once for the
// table rather than at each call.
struct TSpheroidTerms
{
    TReal F; // flattening
    TReal OneMinusF;
    TReal A; // semi-major axis, globe units
    TReal B; // semi-minor axis, globe units
    TReal SecondEccentricity2; // 1 / (1 - f)^2 - 1, which makes u^2 of cos^2 alpha
};

const TSpheroidTerms &SpheroidTerms(TSpheroid ASpheroid)
{
    static const std::array<TSpheroidTerms, kSpheroidCount> kTerms = [] {
        std::array<TSpheroidTerms, kSpheroidCount> terms{};
        for (std::size_t i = 0; i < terms.size(); ++i) {
            const TSpheroidParameters parameters = SpheroidParameters(static_cast<TSpheroid>(i));
            const TReal f = parameters.Flattening;
            const TReal oneMinusF = 1.0 - f;
            const TReal a = static_cast<TReal>(parameters.SemiMajorAxis);
            terms[i] = {f, oneMinusF, a, oneMinusF * a, 1.0 / (oneMinusF * oneMinusF) - 1.0};
        }
        return terms;
    }();
    return kTerms.at(static_cast<std::size_t>(ASpheroid));
}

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

// tan U = (1 - f) tan(latitude), as sine and cosine. Beyond a pole the signs
// follow the tangent as the formula has them.
TReducedLatitude Reduce(const TLatitudeTerms &ALatitude, TReal AOneMinusF)
{
    const TReal y = AOneMinusF * ALatitude.Sin * (ALatitude.Cos < 0.0 ? -1.0 : 1.0);
    const TReal x = std::fabs(ALatitude.Cos);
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
    TReal SecondEccentricity2; // 1 / (1 - f)^2 - 1
};

// The geodesic on the auxiliary sphere that both methods end with.
struct TArc
{
    TReal Sigma, SinSigma, CosSigma;
    TReal SinAlpha, Cos2Alpha; // azimuth at the equator crossing
    TReal Cos2SigmaM; // cosine of twice the arc from the equator crossing to the midpoint
};

// Ellipsoidal minus spherical longitude difference (Vincenty's C series),
// of sin alpha times sigma and sin alpha times sin sigma.
TReal LongitudeCorrection(TReal AF, TReal ACos2Alpha, TReal ASinAlphaSigma, TReal ASinAlphaSinSigma, TReal ACosSigma,
                          TReal ACos2SigmaM)
{
    const TReal c = AF / 16.0 * ACos2Alpha * (4.0 + AF * (4.0 - 3.0 * ACos2Alpha));
    return (1.0 - c) * AF
           * (ASinAlphaSigma
              + c * ASinAlphaSinSigma * (ACos2SigmaM + c * ACosSigma * (2.0 * ACos2SigmaM * ACos2SigmaM - 1.0)));
}

TReal LongitudeCorrection(TReal AF, const TArc &AArc)
{
    return LongitudeCorrection(AF, AArc.Cos2Alpha, AArc.SinAlpha * AArc.Sigma, AArc.SinAlpha * AArc.SinSigma,
                               AArc.CosSigma, AArc.Cos2SigmaM);
}

// Length of the arc on the ellipsoid (Vincenty's series in k1).
TReal SeriesDistance(const TEnds &AEnds, const TArc &AArc)
{
    const TReal uSquared = AArc.Cos2Alpha * AEnds.SecondEccentricity2;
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
                                         - b * (1.0 / 6.0) * c2sm * (4.0 * sinSigma2 - 3.0) * (4.0 * c2sm2 - 3.0)));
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
constexpr TReal kNearDelta = kSmallAngle;

TSinCos SinCosOfSmall(TReal ADelta)
{
    const TReal d2 = ADelta * ADelta;
    return {SinOfSmallAngle(ADelta), 1.0 - d2 * 0.5 * (1.0 - d2 * (1.0 / 12.0) * (1.0 - d2 * (1.0 / 30.0)))};
}

TSinCos Turned(const TSinCos &ABase, const TSinCos &ADelta)
{
    return {ABase.Sin * ADelta.Cos + ABase.Cos * ADelta.Sin, ABase.Cos * ADelta.Cos - ABase.Sin * ADelta.Sin};
}

TSinCos SinCosNear(const TSinCos &ABase, TReal ADelta)
{
    return Turned(ABase, SinCosOfSmall(ADelta));
}

// A latitude is a whole number of 64ths of a quarter turn and a rest of at
// most half of one, 0.0123 radians, within the reach of SinCosNear: the
// sine and cosine of the 64ths are worked out once, in the extended type.
constexpr int kLatitudeSteps = 64;
constexpr std::int32_t kLatitudeStep = kQuarterTurn / kLatitudeSteps;
static_assert(kLatitudeStep * kLatitudeSteps == kQuarterTurn);
static_assert(static_cast<TReal>(kLatitudeStep) / 2.0 / kHalfTurn * kHalfCircle < kNearDelta);

const std::array<TSinCos, kLatitudeSteps + 1> &LatitudeStepTerms()
{
    static const std::array<TSinCos, kLatitudeSteps + 1> kTerms = [] {
        std::array<TSinCos, kLatitudeSteps + 1> terms{};
        const long double radiansPerStep = kPi / (2 * kLatitudeSteps);
        for (int i = 0; i <= kLatitudeSteps; ++i)
            terms[static_cast<std::size_t>(i)] = {static_cast<TReal>(std::sin(i * radiansPerStep)),
                                                  static_cast<TReal>(std::sin((kLatitudeSteps - i) * radiansPerStep))};
        return terms;
    }();
    return kTerms;
}

// The sine and cosine of a latitude. The cosine is the sine of the distance
// to the pole in whole units, so that a pole has a cosine of exactly 0:
// cos(pi/2) rounded to extended precision is a tiny negative number, which
// would move the north pole to the south pole. Latitudes beyond a pole take
// the library's sine.
TLatitudeTerms LatitudeTerms(std::int32_t ALatitude)
{
    // The rest of a step needs no exact quarter turns: a product in place of AngleOf's quotient.
    constexpr TReal kRadiansPerUnit = static_cast<TReal>(kPi / kHalfTurn);
    const std::int64_t toPole = kQuarterTurn - std::llabs(ALatitude);
    if (toPole < 0)
        return {std::sin(AngleOf(ALatitude)), std::sin(AngleOf(toPole))};
    const std::int32_t magnitude = kQuarterTurn - static_cast<std::int32_t>(toPole);
    const std::int32_t step = (magnitude + kLatitudeStep / 2) / kLatitudeStep;
    const TSinCos terms = SinCosNear(LatitudeStepTerms()[static_cast<std::size_t>(step)],
                                     static_cast<TReal>(magnitude - step * kLatitudeStep) * kRadiansPerUnit);
    return {ALatitude < 0 ? -terms.Sin : terms.Sin, terms.Cos};
}

// A short arc (its sine under this) is the arc sine of its sine, whose
// series to the ninth power leaves out terms below a rounding: the same angle
// as atan2 of sine and cosine, at a fraction of its cost. An arc short of
// half a turn by as little (its cosine negative: nearly antipodal ends) is
// half a turn less the same series.
constexpr TReal kShortArcSine = 1.0 / 64.0;

// The short arc divided by its sine, of the square of the sine.
TReal ShortArcBySine(TReal ASin2)
{
    return 1.0 + ASin2 * (1.0 / 6.0 + ASin2 * (3.0 / 40.0 + ASin2 * (5.0 / 112.0 + ASin2 * (35.0 / 1152.0))));
}

TReal ArcOf(TReal ASin, TReal ACos)
{
    if (ASin >= kShortArcSine || ACos == 0.0)
        return std::atan2(ASin, ACos);
    const TReal arc = ASin * ShortArcBySine(ASin * ASin);
    return ACos > 0.0 ? arc : kHalfCircle - arc;
}

// A line whose chord is shorter than this part of the semi-major axis (some
// 100 km) is measured along its chord.
constexpr TReal kShortChord = 1.0 / 64.0;

// Whether the chord can be short, before the sine and cosine of L. Over the
// semi-major axis its square is (cos U2 - cos U1)^2 + 4 cos U1 cos U2
// sin^2(L / 2) + (b / a)^2 (sin U2 - sin U1)^2, and sin(|L| / 2) is at least
// |L| / pi up to half a turn.
bool MayBeShort(const TEnds &AEnds)
{
    const TReal z = AEnds.SinU2 - AEnds.SinU1;
    constexpr TReal kLongitudeBound = kHalfCircle * kHalfCircle * kShortChord * kShortChord / 4.0;
    return z * z < kShortChord * kShortChord * (1.0 + AEnds.SecondEccentricity2)
           && AEnds.CosU1 * AEnds.CosU2 * AEnds.L * AEnds.L < kLongitudeBound;
}

// The sine of L and 1 - cos L, the latter without cancelling.
struct TSinVersin
{
    TReal Sin, Versin;
};

TSinVersin SinVersinOf(TReal AL)
{
    if (std::fabs(AL) < kNearDelta) {
        const TReal l2 = AL * AL;
        return {SinOfSmallAngle(AL),
                l2 * 0.5 * (1.0 - l2 * (1.0 / 12.0) * (1.0 - l2 * (1.0 / 30.0) * (1.0 - l2 * (1.0 / 56.0))))};
    }
    const TReal half = std::sin(0.5 * AL);
    return {std::sin(AL), 2.0 * half * half};
}

// The length of a short line from its chord, with no passes at all. The ends
// lie at (a cos U cos lon, a cos U sin lon, b sin U), U the reduced latitude.
// A geodesic bends as the spheroid does along it: on x'Ax = 1, A = diag(1/a^2,
// 1/a^2, 1/b^2), the curvature at the point p along the unit direction t is
// t'At / |Ap|. An arc of curvature k at its middle over a chord c is
// c (1 + (ck)^2 / 24 + 3 (ck)^4 / 640) to terms in the change of the curvature
// along it and in its torsion; k is taken along the chord at the chord's middle
// lifted onto the spheroid. What that leaves out lies below a nanometre on
// lines of some kilometres and below a micrometre up to kShortChord: closer to
// the geodesic than Vincenty's series, which strays from it by up to some 4
// micrometres even on lines a metre long. Empty where the chord is not short.
std::optional<TEllipsoidInverse> ShortChord(const TEnds &AEnds)
{
    if (!MayBeShort(AEnds))
        return std::nullopt;
    const TSinVersin l = SinVersinOf(AEnds.L);
    // The chord over a (across the axis) and over b (along it), in the plane
    // of the first end's meridian and across it.
    const TReal x = (AEnds.CosU2 - AEnds.CosU1) - AEnds.CosU2 * l.Versin;
    const TReal y = AEnds.CosU2 * l.Sin;
    const TReal z = AEnds.SinU2 - AEnds.SinU1;
    const TReal across = x * x + y * y;
    const TReal aOverB2 = 1.0 + AEnds.SecondEccentricity2;
    const TReal chord2 = across + z * z / aOverB2; // over a^2
    if (!(chord2 < kShortChord * kShortChord))
        return std::nullopt;
    if (chord2 == 0.0)
        return TEllipsoidInverse{0.0, TEllipsoidSolution::Coincident};
    // Twice the chord's middle, over a and b as the chord.
    const TReal mx = AEnds.CosU1 + AEnds.CosU2 - AEnds.CosU2 * l.Versin;
    const TReal middleAcross = mx * mx + y * y;
    const TReal mz = AEnds.SinU1 + AEnds.SinU2;
    const TReal middle2 = middleAcross + mz * mz; // m'Am, times 4
    const TReal bend = across + z * z; // c't A c, times a^2
    const TReal ck2 = bend * bend * middle2 / (chord2 * (middleAcross + mz * mz * aOverB2));
    return TEllipsoidInverse{AEnds.A * std::sqrt(chord2) * (1.0 + ck2 * (1.0 / 24.0 + ck2 * (3.0 / 640.0))),
                             TEllipsoidSolution::Vincenty};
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
    TReal lastChange = 0.0;
    TReal changeBefore = 0.0;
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
        const TReal change = std::fabs(next - lambda);
        if (change <= kLambdaTolerance)
            return TEllipsoidInverse{SeriesDistance(AEnds, arc), TEllipsoidSolution::Vincenty};
        if (pass > 2 && WillNotSettle(pass, change, lastChange, changeBefore))
            return std::nullopt;
        changeBefore = lastChange;
        lastChange = change;
        lambda = next;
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
    const TReal cosAlpha0 = std::sqrt(cosAlpha1 * cosAlpha1 + sinAlpha1 * ASinBeta1 * (sinAlpha1 * ASinBeta1));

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

// The positive root k of k^4 + 2k^3 - (x^2 + y^2 - 1)k^2 - 2y^2 k - y^2 = 0,
// the astroid on which the geodesics from one end cross the parallel of the
// nearly antipodal other end, in the scaled offsets x and y from the exact
// antipode. Solved in closed form (Cardano, or the trigonometric form of
// three real roots), written to lose nothing to cancellation.
TReal AstroidRoot(TReal AX, TReal AY)
{
    const TReal p = AX * AX;
    const TReal q = AY * AY;
    const TReal r = (p + q - 1.0) / 6.0;
    if (q == 0.0 && r <= 0.0)
        return 0.0;
    const TReal s = p * q / 4.0;
    const TReal r2 = r * r;
    const TReal r3 = r * r2;
    const TReal discriminant = s * (s + 2.0 * r3);
    TReal u = r;
    if (discriminant >= 0.0) {
        TReal t3 = s + r3;
        t3 += t3 < 0.0 ? -std::sqrt(discriminant) : std::sqrt(discriminant);
        const TReal t = std::cbrt(t3);
        u += t + (t != 0.0 ? r2 / t : 0.0);
    } else {
        const TReal angle = std::atan2(std::sqrt(-discriminant), -(s + r3));
        u += 2.0 * r * std::cos(angle / 3.0);
    }
    const TReal v = std::sqrt(u * u + q);
    const TReal uv = u < 0.0 ? q / (v - u) : u + v;
    const TReal w = (uv - q) / (2.0 * v);
    return uv / (std::sqrt(uv + w * w) + w);
}

// Where the scaled offsets fall below these, the ends lie on one meridian's
// antipodal neighbourhood and the astroid degenerates to its cusp: the
// azimuth then follows from the longitude offset alone.
constexpr TReal kAstroidCuspY = 1e-13;
constexpr TReal kAstroidCuspX = 1.5e-5;

// A first azimuth for the search, in its order of the ends: near the
// antipode the geodesics from the first end gather along an astroid whose
// size is the flattening times the arc, so the longitude and latitude
// offsets from the exact antipode, scaled by it, give the azimuth to a small
// part of the flattening. Far from the antipode it is still a fair guess.
TReal AstroidAzimuth(TReal ASinBeta1, TReal ACosBeta1, TReal ASinBeta2, TReal ACosBeta2, TReal ALambda12, TReal AF)
{
    const TReal lambdaScale = AF * kHalfCircle * ACosBeta1;
    const TReal x = (ALambda12 - kHalfCircle) / lambdaScale;
    const TReal y = (ASinBeta2 * ACosBeta1 + ACosBeta2 * ASinBeta1) / (lambdaScale * ACosBeta1);
    TReal azimuth = kHalfCircle / 2.0;
    if (y > -kAstroidCuspY && x > -1.0 - kAstroidCuspX) {
        azimuth = kHalfCircle - std::asin(std::fmin(1.0, -x));
    } else {
        const TReal k = AstroidRoot(x, y);
        azimuth = std::atan2(-x / (1.0 + k), y / k);
    }
    return std::isfinite(azimuth) && azimuth > 0.0 && azimuth < kHalfCircle ? azimuth : kHalfCircle / 2.0;
}

// The search's first step from the astroid's azimuth, when it has no
// second trial to draw a secant through: about the astroid's own error.
constexpr TReal kFirstAzimuthStep = 1e-6;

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

    // The search starts at the astroid's azimuth and takes secant steps from
    // it, which settle in three or four trials; a bracket of the azimuths
    // tried on either side of the answer is kept, and a step that would leave
    // it is replaced by regula falsi with the Illinois step inside it (by
    // halving while one side has no value yet), so the search cannot stray.
    TReal low = 0.0;
    TReal high = kHalfCircle;
    std::optional<TReal> missLow; // the longitude missed at low, below zero
    std::optional<TReal> missHigh; // the longitude missed at high, zero or above
    int lastSide = 0;
    std::optional<TReal> previousAzimuth;
    TReal previousMiss = 0.0;
    TReal azimuth = AstroidAzimuth(sinBeta1, cosBeta1, sinBeta2, cosBeta2, lambda12, AEnds.F);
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
        std::optional<TReal> secant;
        if (!previousAzimuth)
            secant = azimuth - std::copysign(kFirstAzimuthStep, miss);
        else if (miss != previousMiss)
            secant = azimuth - miss * (azimuth - *previousAzimuth) / (miss - previousMiss);
        previousAzimuth = azimuth;
        previousMiss = miss;
        TReal next = (low + high) / 2.0;
        if (secant && *secant > low && *secant < high) {
            next = *secant;
        } else if (missLow && missHigh) {
            const TReal falsi = low + (high - low) * (-*missLow / (*missHigh - *missLow));
            if (falsi > low && falsi < high)
                next = falsi;
        }
        if (next <= low || next >= high || next == azimuth)
            break;
        azimuth = next;
        trial = TrialArc(azimuth, sinBeta1, cosBeta1, sinBeta2, cosBeta2);
    }
    return {SeriesDistance(AEnds, trial.Arc), TEllipsoidSolution::AzimuthSearch};
}

} // namespace

TEllipsoidEnd::TEllipsoidEnd(const TPointLL &APoint, TSpheroid ASpheroid)
    : Point(APoint), Latitude(LatitudeTerms(APoint.iLatY))
{
    const TReducedLatitude u = Reduce(Latitude, SpheroidTerms(ASpheroid).OneMinusF);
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

    const TSpheroidTerms &spheroid = SpheroidTerms(ASpheroid);
    const TEnds ends{AFrom.SinU,
                     AFrom.CosU,
                     ATo.SinU,
                     ATo.CosU,
                     AngleOf(LongitudeDifference(fromLL.iLongX, toLL.iLongX)),
                     spheroid.F,
                     spheroid.A,
                     spheroid.B,
                     spheroid.SecondEccentricity2};

    // The equator is the shortest line between two of its points while they
    // lie no more than (1 - f) half turns apart; beyond, the line over a pole is.
    if (ends.SinU1 == 0.0 && ends.SinU2 == 0.0 && std::fabs(ends.L) <= spheroid.OneMinusF * kHalfCircle)
        return {spheroid.A * std::fabs(ends.L), TEllipsoidSolution::Equatorial};

    if (const std::optional<TEllipsoidInverse> shortLine = ShortChord(ends))
        return *shortLine;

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

namespace {

// The bounds below hold the errors of the double and of the extended
// arithmetic with a wide margin (ten times and more over the worst case of
// each step); a value only has to stay that far from a rounding or
// truncation boundary for both types to come out on the same side of it.
//
// Point3D's coordinates, relative to the radius: the angles (two or three
// roundings), sine and cosine (below one unit in the last place each), two
// products.
constexpr double kPoint3DError = 4e-14;
// A unit vector in double: the vector of whole units normalised, and the
// turn of it, per the two parts of the error that the fraction scales.
constexpr double kDoubleVectorError = 2e-14;
// The same of the extended type, whose arc comes from an arc cosine and so
// loses as much as the sine of the arc is small.
constexpr double kExtendedVectorError = 1e-17;
// Of an angle in globe units, relative to its value: the arc tangent and the
// product with the units per radian, in either type.
constexpr double kAngleError = 4e-15;
// The extended type leaves an axis whose squared length lies below this as
// it is; the double type follows only circles well above it.
constexpr double kShortestAxisSquared = 2e-10;

constexpr double kGlobeUnitsPerRadianD = static_cast<double>(kGlobeUnitsPerRadian);

// Half to even as Point3D rounds, when no value within ABound of AValue
// rounds otherwise; nothing when one may.
std::optional<std::int32_t> RoundedFar(double AValue, double ABound)
{
    constexpr double kLimit = 2147483647.0;
    // Added and taken off, 1.5 * 2^52 leaves no fraction of a value below
    // 2^51 in magnitude and rounds it to the nearest, halves to even, in
    // two additions where the floor takes branches on processors without a
    // rounding instruction. The rest to the rounded value is exact.
    constexpr double kNoFraction = 6755399441055744.0;
    if (!(std::fabs(AValue) < kLimit))
        return std::nullopt;
    const double rounded = AValue + kNoFraction - kNoFraction;
    if (std::fabs(std::fabs(AValue - rounded) - 0.5) <= ABound)
        return std::nullopt;
    return static_cast<std::int32_t>(rounded);
}

// The terms of the 64ths of a quarter turn all round the circle, from those
// of the first quarter turned by whole quarters, so that a longitude takes
// its base without a branch on its quarter.
constexpr int kLongitudeSteps = 4 * kLatitudeSteps;

const std::array<TSinCos, kLongitudeSteps> &LongitudeStepTerms()
{
    static const std::array<TSinCos, kLongitudeSteps> kTerms = [] {
        std::array<TSinCos, kLongitudeSteps> terms{};
        for (int step = 0; step < kLongitudeSteps; ++step) {
            const TSinCos &t = LatitudeStepTerms()[static_cast<std::size_t>(step % kLatitudeSteps)];
            const TSinCos quarters[] = {t, {t.Cos, -t.Sin}, {-t.Sin, -t.Cos}, {-t.Cos, t.Sin}};
            terms[static_cast<std::size_t>(step)] = quarters[step / kLatitudeSteps];
        }
        return terms;
    }();
    return kTerms;
}

// The sine and cosine of a longitude as those of the latitude are found:
// the nearest 64th of a quarter turn from the table, in whichever quarter it
// lies, and the series of the rest. Whole turns are left out in whole units.
TSinCos LongitudeTerms(std::int32_t ALongitude)
{
    constexpr TReal kRadiansPerUnit = static_cast<TReal>(kPi / kHalfTurn);
    std::int64_t units = ALongitude % kFullTurn;
    if (units < 0)
        units += kFullTurn;
    const std::int64_t step = (units + kLatitudeStep / 2) / kLatitudeStep;
    return SinCosNear(LongitudeStepTerms()[static_cast<std::size_t>(step % kLongitudeSteps)],
                      static_cast<TReal>(units - step * kLatitudeStep) * kRadiansPerUnit);
}

// Point3D of a map point, with the sine and cosine of its longitude and
// latitude in double.
struct TSpherePlace
{
    TPoint3D Whole;
    double SinLon, CosLon, SinLat, CosLat;
};

// Point3D in double where every coordinate lies far from a half unit, else
// as Point3D itself works it out.
TSpherePlace SpherePlace(const TPointLL &APoint, const TLatitudeTerms &ALatitude)
{
    const double radius = static_cast<double>(APoint.iHeightZ) + static_cast<double>(kSphereRadius);
    const TSinCos longitude = LongitudeTerms(APoint.iLongX);
    TSpherePlace place{{}, longitude.Sin, longitude.Cos, ALatitude.Sin, ALatitude.Cos};
    const double bound = std::fabs(radius) * kPoint3DError;
    const std::optional<std::int32_t> x = RoundedFar(place.SinLon * place.CosLat * radius, bound);
    const std::optional<std::int32_t> y = RoundedFar(place.SinLat * radius, bound);
    const std::optional<std::int32_t> z = RoundedFar(place.CosLon * place.CosLat * radius, bound);
    place.Whole = x && y && z ? TPoint3D{*x, *y, *z} : Point3D(APoint.iLongX, APoint.iLatY, APoint.iHeightZ);
    return place;
}

// The angle of the direction (ACos, ASin) in globe units, where it lies
// within a small angle of AUnits, whose sine and cosine are given and which
// lies no closer than ALimit units to the branch of the arc tangent: the
// small angle between the two from its sine, the cross product over the
// length of the direction, of which APerLength is the reciprocal, without an
// arc tangent or a quotient. The sine and the tangent of the angle carry
// errors of the same few roundings: the cross product's, and one or two of
// the length's root and reciprocal or of the dot product and the quotient,
// each relative to an angle below 1e-6 radians; the series leaves out less
// than 1e-30 radians. So its error lies as far below that of the arc
// tangent's value in globe units.
std::optional<double> AngleNear(double ASin, double ACos, double ASinNear, double ACosNear, double APerLength,
                                std::int32_t AUnits, std::int32_t ALimit)
{
    constexpr double kSmallSine = 1e-6;
    if (std::abs(AUnits) > ALimit)
        return std::nullopt;
    const double along = ASin * ASinNear + ACos * ACosNear;
    if (!(along > 0.0))
        return std::nullopt;
    const double s = (ASin * ACosNear - ACos * ASinNear) * APerLength;
    if (!(std::fabs(s) < kSmallSine))
        return std::nullopt;
    // arcsin s to well below the last place of a double.
    return AUnits + (s + s * s * s * (1.0 / 6.0)) * kGlobeUnitsPerRadianD;
}

double Dot(const TVectorD &A, const TVectorD &B)
{
    return A.X * B.X + A.Y * B.Y + A.Z * B.Z;
}

TVectorD Cross(const TVectorD &A, const TVectorD &B)
{
    return {A.Y * B.Z - A.Z * B.Y, A.Z * B.X - A.X * B.Z, A.X * B.Y - A.Y * B.X};
}

double Length(const TVectorD &A)
{
    return std::sqrt(Dot(A, A));
}

TVectorD Scaled(const TVectorD &A, double AFactor)
{
    return {A.X * AFactor, A.Y * AFactor, A.Z * AFactor};
}

// The truncation toward zero that V3DtoPointLL makes, and the slack of it:
// no value within a bound below the slack truncates otherwise. Truncation
// changes its value at every whole number but 0; a slack of minus infinity
// holds for no bound.
struct TTruncation
{
    std::int32_t Value = 0;
    double Slack = -std::numeric_limits<double>::infinity();
};

// The distance to the nearest whole number above 0 is that of the fraction
// or of its rest to 1, both exact; the lesser is taken without a branch,
// which either would mispredict half the time.
TTruncation TruncationOf(double AValue)
{
    const double magnitude = std::fabs(AValue);
    if (!(magnitude < 2147483647.0))
        return {};
    const std::int32_t whole = static_cast<std::int32_t>(magnitude);
    const double fraction = magnitude - whole;
    const double distance = std::min(fraction, 1.0 - fraction);
    return {AValue < 0.0 ? -whole : whole, magnitude > 0.5 ? std::min(distance, 0.25) : 0.25};
}

// The largest error of a vector, in the two types together, below which the
// truncations of its longitude and latitude in globe units hold, given its
// distance from the polar axis. Near the poles the angles turn fast with the
// vector: an error e turns them by up to 2 e / AFromAxis radians. The
// condition on each angle, that turn plus the angle's own error below its
// slack, is solved for e once, so that every bound after it is a comparison.
// The headroom rounds a few times more than the condition did, some 1e-16 of
// it, far within the margins of the bounds it is compared with.
double ErrorHeadroom(double ALongitudeUnits, double ALongitudeSlack, double ALatitudeUnits, double ALatitudeSlack,
                     double AFromAxis)
{
    constexpr double kPerTwoUnitsPerRadian = 0.5 / kGlobeUnitsPerRadianD;
    const double spare = std::min(ALongitudeSlack - std::fabs(ALongitudeUnits) * kAngleError,
                                  ALatitudeSlack - std::fabs(ALatitudeUnits) * kAngleError);
    return spare * AFromAxis * kPerTwoUnitsPerRadian;
}

// The map point of a vector where its truncations hold; nothing where an
// error within the bound may truncate either angle otherwise.
std::optional<TPointLL> MapPointFar(double ALongitudeUnits, double ALatitudeUnits, double AFromAxis,
                                    double AVectorError)
{
    const TTruncation longitude = TruncationOf(ALongitudeUnits);
    const TTruncation latitude = TruncationOf(ALatitudeUnits);
    if (!(AVectorError < ErrorHeadroom(ALongitudeUnits, longitude.Slack, ALatitudeUnits, latitude.Slack, AFromAxis)))
        return std::nullopt;
    return PointLL(longitude.Value, latitude.Value);
}

} // namespace

TGreatCircleEnd::TGreatCircleEnd(const TPointLL &APoint) : TGreatCircleEnd(APoint, LatitudeTerms(APoint.iLatY))
{}

TGreatCircleEnd::TGreatCircleEnd(const TPointLL &APoint, const TLatitudeTerms &ALatitude)
{
    const TSpherePlace place = SpherePlace(APoint, ALatitude);
    const TPoint3D &p = place.Whole;
    FWhole = p;
    const TVectorD whole{static_cast<double>(p.iWorldX), static_cast<double>(p.iWorldY),
                         static_cast<double>(p.iWorldZ)};
    // A vector that V3D leaves as it is has no angles the double type could
    // follow; FFromAxis 0 sends its points to the extended type. Whole units
    // squared are exact, neither overflow nor underflow, and are 0 or 1 and
    // more.
    if (!(Dot(whole, whole) >= 1e-10))
        return;
    // Products by the reciprocals of the length and of the distance from the
    // axis take one rounding more than quotients: some 1e-16 of each value,
    // which the bounds' margins hold many times over.
    const double length = Length(whole);
    const double perLength = 1.0 / length;
    FUnit = Scaled(whole, perLength);
    const double fromAxis = std::sqrt(whole.X * whole.X + whole.Z * whole.Z);
    FFromAxis = fromAxis * perLength;
    const double perFromAxis = fromAxis > 0.0 ? 1.0 / fromAxis : 0.0;
    // The rounding to whole units turns the vector by a small angle from the
    // map point's own longitude and latitude, away from the poles.
    constexpr std::int32_t kLongitudeLimit = 971000000;
    constexpr std::int32_t kLatitudeLimit = 485000000;
    const std::optional<double> longitude =
        AngleNear(whole.X, whole.Z, place.SinLon, place.CosLon, perFromAxis, APoint.iLongX, kLongitudeLimit);
    const double longitudeUnits = longitude ? *longitude : std::atan2(whole.X, whole.Z) * kGlobeUnitsPerRadianD;
    const std::optional<double> latitude =
        AngleNear(whole.Y, fromAxis, place.SinLat, place.CosLat, perLength, APoint.iLatY, kLatitudeLimit);
    const double latitudeUnits = latitude ? *latitude : std::atan2(whole.Y, fromAxis) * kGlobeUnitsPerRadianD;
    if (!(FFromAxis > 0.0))
        return;
    const TTruncation longitudeTruncation = TruncationOf(longitudeUnits);
    const TTruncation latitudeTruncation = TruncationOf(latitudeUnits);
    FTruncated = PointLL(longitudeTruncation.Value, latitudeTruncation.Value);
    FErrorHeadroom =
        ErrorHeadroom(longitudeUnits, longitudeTruncation.Slack, latitudeUnits, latitudeTruncation.Slack, FFromAxis);
    // At fraction 0 the rotation is none at all: the start as it is.
    FAtStart = PointFar(kDoubleVectorError + kExtendedVectorError);
}

std::optional<TPointLL> TGreatCircleEnd::PointFar(double AVectorError) const
{
    if (!(AVectorError < FErrorHeadroom))
        return std::nullopt;
    return FTruncated;
}

TGreatCircle::TGreatCircle(const TPointLL &AFromLL, const TPointLL &AToLL)
    : TGreatCircle(TGreatCircleEnd(AFromLL), TGreatCircleEnd(AToLL))
{}

TGreatCircle::TGreatCircle(const TGreatCircleEnd &AStart, const TGreatCircleEnd &AEnd)
    : FStart(AStart),
      FEnd(AEnd),
      FAxis(Cross(FStart.FUnit, FEnd.FUnit)),
      FSinSigma(Length(FAxis)),
      FTurns(DoubleTurns(FStart, FEnd, Dot(FAxis, FAxis)))
{}

bool TGreatCircle::DoubleTurns(const TGreatCircleEnd &AStart, const TGreatCircleEnd &AEnd, double ASinSigmaSquared)
{
    return AStart.FFromAxis > 0.0 && AEnd.FFromAxis > 0.0 && ASinSigmaSquared >= kShortestAxisSquared;
}

// At alpha 1 the start turned by the whole arc is the end, within
// kDoubleVectorError + kExtendedVectorError (2 + 1 / sin sigma). That bound
// lies below the end's headroom where the headroom less its first two terms
// is positive and, squared, exceeds the square of the last one: neither a
// root nor a quotient of the arc is needed.
std::optional<TPointLL> TGreatCircle::EndInDouble(const TGreatCircleEnd &AEnd, double ASinSigmaSquared)
{
    const double spare = AEnd.FErrorHeadroom - (kDoubleVectorError + 2.0 * kExtendedVectorError);
    if (!(spare > 0.0 && spare * spare * ASinSigmaSquared > kExtendedVectorError * kExtendedVectorError))
        return std::nullopt;
    return AEnd.FTruncated;
}

std::pair<TPointLL, TPointLL> TGreatCircle::Ends(const TGreatCircleEnd &AStart, const TGreatCircleEnd &AEnd)
{
    if (AStart.FAtStart) {
        const TVectorD axis = Cross(AStart.FUnit, AEnd.FUnit);
        const double sinSigmaSquared = Dot(axis, axis);
        if (DoubleTurns(AStart, AEnd, sinSigmaSquared)) {
            if (const std::optional<TPointLL> end = EndInDouble(AEnd, sinSigmaSquared))
                return {*AStart.FAtStart, *end};
        }
    }
    const TGreatCircle circle(AStart, AEnd);
    return {circle.Point(0.0L), circle.Point(1.0L)};
}

const TGreatCircle::TDoubleTurn &TGreatCircle::Turn() const
{
    if (!FTurn)
        FTurn = TDoubleTurn{Cross(Scaled(FAxis, 1.0 / FSinSigma), FStart.FUnit),
                            std::atan2(FSinSigma, Dot(FStart.FUnit, FEnd.FUnit))};
    return *FTurn;
}

TPointLL TGreatCircle::Point(long double AAlpha) const
{
    // The fraction's rounding to double moves the point by less than the
    // bound on the double type's turn already allows.
    if (const std::optional<TPointLL> point = PointInDouble(static_cast<double>(AAlpha)))
        return *point;
    return PointInExtended(AAlpha);
}

std::optional<TPointLL> TGreatCircle::PointInDouble(double AAlpha) const
{
    if (AAlpha == 0.0 && FStart.FFromAxis > 0.0)
        return FStart.FAtStart;
    if (!FTurns)
        return std::nullopt;
    if (AAlpha == 1.0)
        return EndInDouble(FEnd, Dot(FAxis, FAxis));
    const double alpha = std::fabs(AAlpha);
    const double extendedError = kExtendedVectorError * (1.0 + alpha * (1.0 + 1.0 / FSinSigma));
    const TDoubleTurn &turn = Turn();
    const double doubleError = kDoubleVectorError * (1.0 + alpha * (1.0 + turn.Sigma / FSinSigma));
    const double theta = AAlpha * turn.Sigma;
    const double sinTheta = std::sin(theta);
    const double cosTheta = std::cos(theta);
    const TVectorD &s = FStart.FUnit;
    const TVectorD &toward = turn.Toward;
    const TVectorD p{s.X * cosTheta + toward.X * sinTheta, s.Y * cosTheta + toward.Y * sinTheta,
                     s.Z * cosTheta + toward.Z * sinTheta};
    // A unit vector's squares never overflow; where they underflow, the
    // point lies so close to a pole that its truncations never hold.
    const double fromAxis = std::sqrt(p.X * p.X + p.Z * p.Z);
    if (!(fromAxis > 0.0))
        return std::nullopt;
    return MapPointFar(std::atan2(p.X, p.Z) * kGlobeUnitsPerRadianD, std::atan2(p.Y, fromAxis) * kGlobeUnitsPerRadianD,
                       fromAxis, doubleError + extendedError);
}

TPointLL TGreatCircle::PointInExtended(long double AAlpha) const
{
    if (!FExtended) {
        // The ends as PointLLToV3D makes them.
        const TPoint3D &s = FStart.FWhole;
        const TPoint3D &e = FEnd.FWhole;
        const TV3D start = V3D(s.iWorldX, s.iWorldY, s.iWorldZ);
        const TV3D end = V3D(e.iWorldX, e.iWorldY, e.iWorldZ);
        FExtended = TExtendedCircle{start, V3DCross(start, end), atlas::ArcCos(V3DDot(start, end))};
    }
    // The quaternion matrix turns the other way round its axis, so the
    // negative angle turns the start toward the end.
    const TMatrix rotation = QuatToMatrix(AxisAngleToQuat(FExtended->Axis, -AAlpha * FExtended->Sigma));
    const TPointLL point = V3DtoPointLL(V3DMatrixMul(rotation, FExtended->Start));
    return PointLL(point.iLongX, point.iLatY);
}
