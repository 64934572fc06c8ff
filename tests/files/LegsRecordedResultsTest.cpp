#include "GlobeUtils.h"
#include "InstallationTestSupport.h"
#include "InstalledAreas.h"
#include "SplitMix64.h"
#include "mtGlobeCalcUtil.h"
#include "mtGlobeSECAPolygonUtil.h"
#include "mtGlobeUtils.h"
#include "mtPGNFile.h"

#include <QtGlobal>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// Large fixed sets of legs, points and routes, measured and split, every
// figure checked against the figures recorded from the measurement as it
// stood when the sets were recorded: the measurement may be made faster, but
// no figure may move by more than a user could see, since users compare the
// figures with their distance tables.
//
// The sets hold millions of figures, too many to keep one by one. The figures
// of each kind are taken in blocks of kBlock, in order, and each block keeps
// the sum of its figures weighted by their place (1 to 2, so that two figures
// that change places show as well). A block must hold the recorded number of
// figures and its sum must lie within the kind's allowance of the recorded
// one: any one figure that moves by more than the allowance shows. The
// allowances lie far above what the C library's functions give on another
// processor or another code path (a last bit), and far below what a user
// could see: 1e-6 of a distance unit, 1e-6 degree (0.1 m), 2 globe units
// (4 cm) for map points rounded after the trigonometry, nothing at all for
// counts, flags and map points rounded from the input.
//
// DISTANCE_RECORD_LEGS=1 in the environment records the figures anew into
// the file of recorded figures in place of checking them.

namespace {

constexpr auto NM = TAtlasUnitTypes::NauticalMile;
constexpr auto KM = TAtlasUnitTypes::Kilometer;
constexpr auto MI = TAtlasUnitTypes::Mile;

constexpr std::size_t kBlock = 4096;

constexpr long double kExact = 0.5L; // counts, flags, exact map points
constexpr long double kDistance = 1e-6L; // in the figure's unit
constexpr long double kDegrees = 1e-6L; // positions and distances side by side
constexpr long double kRoundedPoints = 2.0L; // globe units: a one-unit rounding either way, twice
constexpr long double kEllipsoidUnits = 0.05L; // globe units of distance, about 1 mm

struct TBlock
{
    std::size_t Count = 0;
    long double Sum = 0.0L;
};

using TRecordedKinds = std::map<std::string, std::vector<TBlock>>;

bool Recording()
{
    return qEnvironmentVariableIntValue("DISTANCE_RECORD_LEGS") == 1;
}

// The recorded figures, read once; in recording mode the blocks made.
TRecordedKinds &RecordedKinds()
{
    static TRecordedKinds kinds = [] {
        TRecordedKinds read;
        if (Recording())
            return read;
        std::ifstream file(LEGS_RECORDED_FIGURES);
        std::string line;
        while (std::getline(file, line)) {
            if (line.empty() || line[0] == '#')
                continue;
            std::istringstream fields(line);
            std::string kind, sum;
            TBlock block;
            fields >> kind >> block.Count >> sum;
            block.Sum = std::strtold(sum.c_str(), nullptr);
            read[kind].push_back(block);
        }
        return read;
    }();
    return kinds;
}

void WriteRecordedKinds()
{
    std::ofstream file(LEGS_RECORDED_FIGURES);
    file << "# The figures of the large sets of legs, points and routes, in blocks of " << kBlock << ":\n"
         << "# kind, number of figures, their sum weighted by place.\n";
    char sum[64];
    for (const auto &[kind, blocks] : RecordedKinds()) {
        for (const TBlock &block : blocks) {
            std::snprintf(sum, sizeof sum, "%.21Lg", block.Sum);
            file << kind << ' ' << block.Count << ' ' << sum << '\n';
        }
    }
}

// The figures of one kind, compared with the recorded ones at Check.
class TFigures
{
public:
    TFigures(std::string AKind, long double AAllowance) : FKind(std::move(AKind)), FAllowance(AAllowance) {}

    void Add(long double AFigure)
    {
        if (FBlocks.empty() || FBlocks.back().Count == kBlock)
            FBlocks.emplace_back();
        TBlock &block = FBlocks.back();
        block.Sum += (1.0L + static_cast<long double>(block.Count) / kBlock) * AFigure;
        ++block.Count;
    }
    void Add(std::int64_t AValue) { Add(static_cast<long double>(AValue)); }
    void Add(double AValue) { Add(static_cast<long double>(AValue)); }
    void Add(const TPointLL &APoint)
    {
        Add(std::int64_t{APoint.iLongX});
        Add(std::int64_t{APoint.iLatY});
        Add(std::int64_t{APoint.iHeightZ});
    }

    void Check() const
    {
        if (Recording()) {
            RecordedKinds()[FKind] = FBlocks;
            return;
        }
        const auto recorded = RecordedKinds().find(FKind);
        ASSERT_NE(recorded, RecordedKinds().end()) << FKind << " was never recorded";
        ASSERT_EQ(FBlocks.size(), recorded->second.size()) << FKind;
        int reported = 0;
        for (std::size_t i = 0; i < FBlocks.size() && reported < 5; ++i) {
            const TBlock &block = FBlocks[i];
            const TBlock &expected = recorded->second[i];
            const long double moved = std::fabs(block.Sum - expected.Sum);
            if (block.Count == expected.Count && moved <= FAllowance)
                continue;
            ++reported;
            ADD_FAILURE() << FKind << ", figures " << i * kBlock << " to " << i * kBlock + block.Count - 1 << ": "
                          << block.Count << " figures (" << expected.Count << " recorded), weighted sum "
                          << static_cast<double>(block.Sum) << " moved by " << static_cast<double>(moved)
                          << ", allowed " << static_cast<double>(FAllowance);
        }
    }

private:
    std::string FKind;
    long double FAllowance;
    std::vector<TBlock> FBlocks;
};

double Wrapped(double ALongitude)
{
    if (ALongitude > 180.0)
        return ALongitude - 360.0;
    if (ALongitude < -180.0)
        return ALongitude + 360.0;
    return ALongitude;
}

double LongitudeStep(double AFrom, double ATo)
{
    return Wrapped(ATo - AFrom);
}

double Clamped(double ALatitude)
{
    return std::fmax(-90.0, std::fmin(90.0, ALatitude));
}

// A coordinate as a user or a file writes it: with 1 to 7 decimals.
double Decimal(SplitMix64 &ARandom, double ALow, double AHigh)
{
    const double scale = std::pow(10.0, 1 + ARandom.Below(7));
    return std::round(ARandom.Uniform(ALow, AHigh) * scale) / scale;
}

// Half a globe unit off a whole one, and the doubles right beside it, where
// the conversion's rounding decides.
double HalfUnit(SplitMix64 &ARandom, double ALow, double AHigh)
{
    const double units = std::floor(ARandom.Uniform(ALow, AHigh) * kGlobeUnitsPerDegree);
    const double value = (units + 0.5) / kGlobeUnitsPerDegree;
    switch (ARandom.Below(3)) {
    case 0:
        return std::nextafter(value, -1000.0);
    case 1:
        return std::nextafter(value, 1000.0);
    default:
        return value;
    }
}

struct TLeg
{
    TGeoPoint From, To;
};

// The regions of the sample areas: Europe and North America.
TGeoPoint NearTheAreas(SplitMix64 &ARandom)
{
    return {ARandom.Uniform(-130.0, 35.0), ARandom.Uniform(15.0, 70.0)};
}

TGeoPoint Offset(SplitMix64 &ARandom, const TGeoPoint &AFrom, double AReach)
{
    return {Wrapped(AFrom.Longitude + ARandom.Uniform(-AReach, AReach)),
            Clamped(AFrom.Latitude + ARandom.Uniform(-AReach, AReach))};
}

// One leg of the kind AKind: anywhere, short and very short legs near the
// areas, decimal and half-unit coordinates, nearly antipodal ends, legs at
// the date line, the ninetieth meridians and the poles, long legs.
TLeg MakeLeg(SplitMix64 &ARandom, int AKind)
{
    switch (AKind) {
    case 0:
        return {{ARandom.Uniform(-180.0, 180.0), ARandom.Uniform(-90.0, 90.0)},
                {ARandom.Uniform(-180.0, 180.0), ARandom.Uniform(-90.0, 90.0)}};
    case 1: {
        const TGeoPoint from = NearTheAreas(ARandom);
        return {from, Offset(ARandom, from, 0.5)};
    }
    case 2: {
        const TGeoPoint from{Decimal(ARandom, -130.0, 35.0), Decimal(ARandom, 15.0, 70.0)};
        return {from, {from.Longitude + Decimal(ARandom, -0.01, 0.01), from.Latitude + Decimal(ARandom, -0.01, 0.01)}};
    }
    case 3: {
        const TGeoPoint from{Decimal(ARandom, -180.0, 180.0), Decimal(ARandom, -89.0, 89.0)};
        return {from,
                {Wrapped(from.Longitude + Decimal(ARandom, -3.0, 3.0)),
                 Clamped(from.Latitude + Decimal(ARandom, -3.0, 3.0))}};
    }
    case 4:
        return {{HalfUnit(ARandom, -180.0, 180.0), HalfUnit(ARandom, -90.0, 90.0)},
                {HalfUnit(ARandom, -180.0, 180.0), HalfUnit(ARandom, -90.0, 90.0)}};
    case 5: {
        const TGeoPoint from{ARandom.Uniform(-180.0, 180.0), ARandom.Uniform(-60.0, 60.0)};
        const double reach = ARandom.Below(2) == 0 ? 1e-3 : 1.0;
        return {from,
                {Wrapped(from.Longitude + 180.0 + ARandom.Uniform(-reach, reach)),
                 -from.Latitude + ARandom.Uniform(-reach, reach)}};
    }
    case 6: {
        static constexpr double kSpecial[] = {180.0, -180.0, 90.0, -90.0, 0.0, 179.9999999, -179.9999999};
        const double lonFrom = kSpecial[ARandom.Below(7)];
        const int at = ARandom.Below(5);
        if (at == 0)
            return {{lonFrom, 0.0}, {ARandom.Uniform(-180.0, 180.0), 0.0}};
        const double latFrom = at == 1 ? (ARandom.Below(2) == 0 ? 90.0 : -90.0) : ARandom.Uniform(-89.0, 89.0);
        const TGeoPoint to = Offset(ARandom, {lonFrom, latFrom}, ARandom.Below(2) == 0 ? 0.2 : 20.0);
        return {{lonFrom, latFrom}, to};
    }
    default: {
        const TGeoPoint from = NearTheAreas(ARandom);
        return {from, Offset(ARandom, from, 40.0)};
    }
    }
}

constexpr int kLegKinds = 8;

class LegsRecordedResults : public ::testing::Test
{
protected:
    LegsRecordedResults()
    {
        LoadInstalledAreas(FFile);
        FFile.GetSECAArrayListByType(TmtPGNFile::kIMOECA, FImo, false);
        FFile.GetSECAArrayListByType(TmtPGNFile::kIMOAndLocalECA, FEveryArea, true);
        // Beside the sample areas: one across the date line and one that
        // winds round the north pole.
        FAcrossTheDateLine = {{170.0, -20.0}, {-170.0, -20.0}, {-172.5, -14.0}, {-170.0, -10.0},
                              {175.0, -8.0},  {170.0, -10.0},  {172.0, -15.0}};
        for (int lon = -180; lon < 180; lon += 15)
            FRoundThePole.push_back({static_cast<double>(lon), 80.0 + (lon % 2 == 0 ? 0.5 : -0.5)});
        FEveryArea.push_back({QString::number(FAcrossTheDateLine.size()), &FAcrossTheDateLine});
        FEveryArea.push_back({QString::number(FRoundThePole.size()), &FRoundThePole});
    }

    static void TearDownTestSuite()
    {
        if (Recording())
            WriteRecordedKinds();
    }

    TmtPGNFile FFile;
    TmtPolygonList FImo;
    TmtPolygonList FEveryArea;
    TGeoPolygon FAcrossTheDateLine;
    TGeoPolygon FRoundThePole;
};

void AddSplit(TFigures &AFigures, const TGeoPointsForSeca &APoints)
{
    AFigures.Add(static_cast<std::int64_t>(APoints.size()));
    for (const TGeoPointForSeca &point : APoints) {
        AFigures.Add(point.Longitude);
        AFigures.Add(point.Latitude);
        AFigures.Add(std::int64_t{point.Seca});
    }
}

TEST_F(LegsRecordedResults, LegsMeasureAsRecorded)
{
    SplitMix64 random(20240611);
    TFigures mapPoints("measure.mapPoints", kExact), ellipsoid("measure.ellipsoid", kEllipsoidUnits),
        solutions("measure.solutions", kExact), greatCircle("measure.greatCircle", kDistance),
        nauticalMiles("measure.nauticalMiles", kDistance), rhumbLine("measure.rhumbLine", kDistance),
        circlePoints("measure.circlePoints", kRoundedPoints), veerPoints("measure.veerPoints", kDegrees),
        rhumbPoints("measure.rhumbPoints", kRoundedPoints);
    for (int i = 0; i < 100000; ++i) {
        const TLeg leg = MakeLeg(random, i % kLegKinds);
        const TPointLL fromLL = TmtGlobeUtils::DecimalToPointLL(leg.From.Longitude, leg.From.Latitude);
        const TPointLL toLL = TmtGlobeUtils::DecimalToPointLL(leg.To.Longitude, leg.To.Latitude);
        mapPoints.Add(fromLL);
        mapPoints.Add(toLL);

        const TEllipsoidInverse inverse = SolveEllipsoidInverse(fromLL, toLL, TSpheroid::WGS84);
        ellipsoid.Add(inverse.Distance);
        solutions.Add(static_cast<std::int64_t>(inverse.Solution));

        const TAtlasUnitTypes units = i % 5 == 0 ? KM : i % 5 == 1 ? MI : NM;
        greatCircle.Add(TmtGlobeCalcUtil::GetGreatCircleDistance(leg.From.Longitude, leg.From.Latitude,
                                                                 leg.To.Longitude, leg.To.Latitude, units));
        greatCircle.Add(TmtGlobeCalcUtil::GetDistanceLLToLL(fromLL, toLL, false, units, 0));
        nauticalMiles.Add(TmtGlobeUtils::GetNauticalMiles(leg.From, leg.To));
        rhumbLine.Add(TmtGlobeCalcUtil::GetRhumbLineDistance(leg.From.Longitude, leg.From.Latitude, leg.To.Longitude,
                                                             leg.To.Latitude, units));
        rhumbLine.Add(TmtGlobeCalcUtil::GetDistanceLLToLL(fromLL, toLL, true, units, 0));
        circlePoints.Add(TmtGlobeCalcUtil::GreatCirclePoint(fromLL, toLL, random.Uniform(-0.2, 1.2)));
        if (i % 40 == 7) {
            veerPoints.Add(TmtGlobeCalcUtil::GetDistanceLLToLL(leg.From.Longitude, leg.From.Latitude, leg.To.Longitude,
                                                               leg.To.Latitude, true, units, 100));
            for (const TGeoPoint &point : TmtGlobeUtils::GetRhumVeerPoints(fromLL, toLL, 100)) {
                veerPoints.Add(point.Longitude);
                veerPoints.Add(point.Latitude);
            }
        }
        if (i % 20 == 3) {
            const long double alpha = random.Uniform(-0.1, 1.1);
            rhumbPoints.Add(TmtGlobeCalcUtil::GetRhumblinePoint(leg.From.Longitude, leg.From.Latitude, leg.To.Longitude,
                                                                leg.To.Latitude, alpha));
            rhumbPoints.Add(TmtGlobeCalcUtil::GetRhumblinePointWithVeerPoint(
                leg.From.Longitude, leg.From.Latitude, leg.To.Longitude, leg.To.Latitude, alpha, 50));
        }
    }
    for (const TFigures *figures : {&mapPoints, &ellipsoid, &solutions, &greatCircle, &nauticalMiles, &rhumbLine,
                                    &circlePoints, &veerPoints, &rhumbPoints})
        figures->Check();
}

TEST_F(LegsRecordedResults, LegsSplitAsRecorded)
{
    SplitMix64 random(77031);
    const TSecaPolygonSet imo(FImo);
    const TSecaPolygonSet everyArea(FEveryArea);
    TFigures straight("split.straight", kDegrees), greatCircle("split.greatCircle", kDegrees),
        intervals("split.intervals", kDegrees), lists("split.lists", kDegrees), inside("split.inside", kExact),
        mayMeet("split.mayMeet", kExact);
    for (int i = 0; i < 20000; ++i) {
        TLeg leg = MakeLeg(random, i % kLegKinds);
        if (i % 3 == 0) {
            // Near the date-line area and round the pole.
            const TGeoPoint from =
                random.Below(2) == 0
                    ? TGeoPoint{random.Uniform(160.0, 200.0) - 360.0 * (i % 2), random.Uniform(-25.0, -5.0)}
                    : TGeoPoint{random.Uniform(-180.0, 180.0), random.Uniform(75.0, 85.0)};
            leg = {{Wrapped(from.Longitude), from.Latitude},
                   Offset(random, {Wrapped(from.Longitude), from.Latitude}, i % 2 == 0 ? 1.0 : 12.0)};
        }
        const TPointLL fromLL = TmtGlobeUtils::DecimalToPointLL(leg.From.Longitude, leg.From.Latitude);
        const TPointLL toLL = TmtGlobeUtils::DecimalToPointLL(leg.To.Longitude, leg.To.Latitude);
        const TSecaPolygonSet &areas = i % 2 == 0 ? everyArea : imo;
        TGeoPointsForSeca points;
        ASSERT_TRUE(GetSecaPointsOfLeg(fromLL, toLL, points, NM, 0, true, areas));
        AddSplit(straight, points);
        points.clear();
        ASSERT_TRUE(GetSecaPointsOfLeg(fromLL, toLL, points, NM, 0, false, areas));
        AddSplit(greatCircle, points);
        if (i % 10 == 1) {
            points.clear();
            ASSERT_TRUE(GetSecaPointsOfLeg(fromLL, toLL, points, NM, 30, true, areas));
            AddSplit(intervals, points);
            points.clear();
            ASSERT_TRUE(GetSecaPointsOfLeg(fromLL, toLL, points, NM, 0, i % 20 == 1, FEveryArea));
            AddSplit(lists, points);
        }
        inside.Add(std::int64_t{areas.Contains(leg.From.Longitude, leg.From.Latitude)});
        inside.Add(std::int64_t{IsPointInSecaPolygons(FImo, leg.To.Longitude, leg.To.Latitude)});
        mayMeet.Add(std::int64_t{areas.MayMeet(leg.From, leg.To)});
    }
    for (const TFigures *figures : {&straight, &greatCircle, &intervals, &lists, &inside, &mayMeet})
        figures->Check();
}

// Legs where rounding decides: along the lines of the border edges, before,
// over and beyond each edge, from and to the vertices and through them, and
// points on the edges and their lines.
TEST_F(LegsRecordedResults, LegsOnTheBordersSplitAsRecorded)
{
    SplitMix64 random(180);
    const TSecaPolygonSet everyArea(FEveryArea);
    TFigures splits("borders.splits", kDegrees), inside("borders.inside", kExact);
    static constexpr double kAlong[] = {-1.0, -0.5, 0.0, 0.25, 0.5, 1.0, 1.5, 2.0};
    for (const TmtPolygonListItem &item : FEveryArea) {
        const TGeoPolygon &polygon = *item.Polygon;
        for (std::size_t k = 0; k < polygon.size(); ++k) {
            const TGeoPoint &c = polygon[k];
            const TGeoPoint &d = polygon[(k + 1) % polygon.size()];
            const auto along = [&](double AT) {
                return TGeoPoint{c.Longitude + AT * (d.Longitude - c.Longitude),
                                 c.Latitude + AT * (d.Latitude - c.Latitude)};
            };
            std::vector<TLeg> legs;
            for (std::size_t i = 0; i < std::size(kAlong); ++i) {
                for (std::size_t j = 0; j < std::size(kAlong); ++j) {
                    if (i != j)
                        legs.push_back({along(kAlong[i]), along(kAlong[j])});
                }
            }
            const TGeoPoint elsewhere = Offset(random, c, 2.0);
            legs.push_back({c, elsewhere});
            legs.push_back({elsewhere, c});
            const TGeoPoint offset{random.Uniform(-0.3, 0.3), random.Uniform(-0.3, 0.3)};
            legs.push_back({{c.Longitude - offset.Longitude, c.Latitude - offset.Latitude},
                            {c.Longitude + offset.Longitude, c.Latitude + offset.Latitude}});
            for (const TLeg &leg : legs) {
                const TPointLL fromLL = TmtGlobeUtils::DecimalToPointLL(leg.From.Longitude, leg.From.Latitude);
                const TPointLL toLL = TmtGlobeUtils::DecimalToPointLL(leg.To.Longitude, leg.To.Latitude);
                for (const bool straightLine : {true, false}) {
                    TGeoPointsForSeca points;
                    ASSERT_TRUE(GetSecaPointsOfLeg(fromLL, toLL, points, NM, 0, straightLine, everyArea));
                    AddSplit(splits, points);
                }
            }
            for (const double t : kAlong) {
                const TGeoPoint point = along(t);
                inside.Add(std::int64_t{everyArea.Contains(point.Longitude, point.Latitude)});
                const TGeoPoint moved =
                    TmtGlobeUtils::PointLLToGeoPoint(TmtGlobeUtils::DecimalToPointLL(point.Longitude, point.Latitude));
                inside.Add(std::int64_t{everyArea.Contains(moved.Longitude, moved.Latitude)});
            }
        }
    }
    splits.Check();
    inside.Check();
}

// A route as routes come: dense way points along the coasts, sparse ones
// across the sea, a few on the ninetieth meridians; it wanders in and out of
// the areas round its start, across the date line where it starts near it.
std::vector<_WAYPOINT> MakeRoute(SplitMix64 &ARandom, std::size_t ACount, TGeoPoint AStart)
{
    std::vector<_WAYPOINT> route;
    TGeoPoint at = AStart;
    double heading = ARandom.Uniform(0.0, 2.0 * kPi);
    for (std::size_t i = 0; i < ACount; ++i) {
        _WAYPOINT point;
        point.Seq = static_cast<std::int32_t>(i);
        point.Longitude = i % 997 == 500 ? (ARandom.Below(2) == 0 ? 90.0 : -90.0) : at.Longitude;
        point.Latitude = at.Latitude;
        route.push_back(point);
        const bool acrossTheSea = (i / 100) % 8 == 7;
        const double step = acrossTheSea ? ARandom.Uniform(0.3, 1.5) : ARandom.Uniform(0.002, 0.05);
        const double east = LongitudeStep(at.Longitude, AStart.Longitude);
        const double north = AStart.Latitude - at.Latitude;
        heading = std::hypot(east, north) > 10.0 ? std::atan2(north, east) + ARandom.Uniform(-0.5, 0.5)
                                                 : heading + ARandom.Uniform(-0.3, 0.3);
        at.Longitude = Wrapped(at.Longitude + step * std::cos(heading));
        at.Latitude = std::fmax(-76.0, std::fmin(76.0, at.Latitude + step * std::sin(heading)));
    }
    return route;
}

TEST_F(LegsRecordedResults, RoutesMeasureAndSplitAsRecorded)
{
    SplitMix64 random(5000);
    TFigures lengths("routes.lengths", kDistance), inside("routes.inside", kDistance),
        veerPoints("routes.veerPoints", kDegrees), wayPoints("routes.wayPoints", kDegrees);
    const TGeoPoint starts[] = {{4.0, 54.0}, {-70.0, 38.0}, {175.0, -12.0}, {121.0, 30.0}, {-119.0, 33.5}};
    for (std::size_t r = 0; r < std::size(starts); ++r) {
        std::vector<_WAYPOINT> route = MakeRoute(random, 5000, starts[r]);
        const TmtPolygonList &areas = r == 1 ? FImo : FEveryArea;
        lengths.Add(TmtGlobeCalcUtil::GetDistanceByWaypoints(route, false, 0, NM));
        lengths.Add(TmtGlobeCalcUtil::GetDistanceByWaypoints(route, false, 0, KM));
        lengths.Add(TmtGlobeCalcUtil::GetDistanceByWaypoints(route, true, 0, NM));
        lengths.Add(TmtGlobeCalcUtil::GetDistanceByWaypoints(route, true, 0, MI));
        inside.Add(TmtGlobeCalcUtil::GetSecaDistanceByWaypoints(route, areas, false, 0, NM));
        inside.Add(TmtGlobeCalcUtil::GetSecaDistanceByWaypoints(route, areas, false, 0, KM));
        inside.Add(TmtGlobeCalcUtil::GetSecaDistanceByWaypoints(route, areas, true, 0, NM));
        {
            lengths.Add(TmtGlobeCalcUtil::GetDistanceByWaypoints(route, true, 100, NM));
            inside.Add(TmtGlobeCalcUtil::GetSecaDistanceByWaypoints(route, areas, true, 100, NM));
            for (const TGeoPoint &point : TmtGlobeUtils::GetRhumVeerPoints(route, 100)) {
                veerPoints.Add(point.Longitude);
                veerPoints.Add(point.Latitude);
            }
        }
        for (const _WAYPOINT &point : route) {
            wayPoints.Add(point.Longitude);
            wayPoints.Add(point.Latitude);
        }
    }
    for (const TFigures *figures : {&lengths, &inside, &veerPoints, &wayPoints})
        figures->Check();
}

} // namespace
