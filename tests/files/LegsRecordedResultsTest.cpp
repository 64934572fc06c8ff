#include "GlobeUtils.h"
#include "InstallationTestSupport.h"
#include "InstalledAreas.h"
#include "SplitMix64.h"
#include "mtGlobeCalcUtil.h"
#include "mtGlobeSECAPolygonUtil.h"
#include "mtGlobeUtils.h"
#include "mtPGNFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

// Large fixed sets of legs, points and routes, measured and split, every
// figure folded bit for bit into one digest per kind of figure. The digests
// were taken from the measurement as it stood when the sets were recorded:
// the measurement may be made faster, but not one bit of any figure may move,
// since users compare the figures with their distance tables.

namespace {

constexpr auto NM = TAtlasUnitTypes::NauticalMile;
constexpr auto KM = TAtlasUnitTypes::Kilometer;
constexpr auto MI = TAtlasUnitTypes::Mile;

static_assert(std::numeric_limits<long double>::digits == 64, "the digests fold the 80-bit extended format");

// FNV-1a over the exact bits of each figure.
class TDigest
{
public:
    void AddBytes(const void *AData, std::size_t ASize)
    {
        const auto *bytes = static_cast<const unsigned char *>(AData);
        for (std::size_t i = 0; i < ASize; ++i) {
            FHash ^= bytes[i];
            FHash *= 0x100000001b3ULL;
        }
        ++FCount;
    }
    void Add(std::int64_t AValue) { AddBytes(&AValue, sizeof AValue); }
    void Add(double AValue) { AddBytes(&AValue, sizeof AValue); }
    // The ten bytes of the 80-bit format; the rest is padding.
    void Add(long double AValue) { AddBytes(&AValue, 10); }
    void Add(const TPointLL &APoint)
    {
        Add(std::int64_t{APoint.iLongX});
        Add(std::int64_t{APoint.iLatY});
        Add(std::int64_t{APoint.iHeightZ});
    }

    std::string Text() const
    {
        char text[48];
        std::snprintf(text, sizeof text, "%016llx/%llu", static_cast<unsigned long long>(FHash),
                      static_cast<unsigned long long>(FCount));
        return text;
    }

private:
    std::uint64_t FHash = 0xcbf29ce484222325ULL;
    std::uint64_t FCount = 0;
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
        return {from, {Wrapped(from.Longitude + Decimal(ARandom, -3.0, 3.0)),
                       Clamped(from.Latitude + Decimal(ARandom, -3.0, 3.0))}};
    }
    case 4:
        return {{HalfUnit(ARandom, -180.0, 180.0), HalfUnit(ARandom, -90.0, 90.0)},
                {HalfUnit(ARandom, -180.0, 180.0), HalfUnit(ARandom, -90.0, 90.0)}};
    case 5: {
        const TGeoPoint from{ARandom.Uniform(-180.0, 180.0), ARandom.Uniform(-60.0, 60.0)};
        const double reach = ARandom.Below(2) == 0 ? 1e-3 : 1.0;
        return {from, {Wrapped(from.Longitude + 180.0 + ARandom.Uniform(-reach, reach)),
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

    TmtPGNFile FFile;
    TmtPolygonList FImo;
    TmtPolygonList FEveryArea;
    TGeoPolygon FAcrossTheDateLine;
    TGeoPolygon FRoundThePole;
};

void AddSplit(TDigest &ADigest, const TGeoPointsForSeca &APoints)
{
    ADigest.Add(static_cast<std::int64_t>(APoints.size()));
    for (const TGeoPointForSeca &point : APoints) {
        ADigest.Add(point.Longitude);
        ADigest.Add(point.Latitude);
        ADigest.Add(std::int64_t{point.Seca});
    }
}

TEST_F(LegsRecordedResults, LegsMeasureAsRecorded)
{
    SplitMix64 random(20240611);
    TDigest mapPoints, ellipsoid, greatCircle, nauticalMiles, rhumbLine, circlePoints, veerPoints, rhumbPoints;
    for (int i = 0; i < 100000; ++i) {
        const TLeg leg = MakeLeg(random, i % kLegKinds);
        const TPointLL fromLL = TmtGlobeUtils::DecimalToPointLL(leg.From.Longitude, leg.From.Latitude);
        const TPointLL toLL = TmtGlobeUtils::DecimalToPointLL(leg.To.Longitude, leg.To.Latitude);
        mapPoints.Add(fromLL);
        mapPoints.Add(toLL);

        const TEllipsoidInverse inverse = SolveEllipsoidInverse(fromLL, toLL, TSpheroid::WGS84);
        ellipsoid.Add(inverse.Distance);
        ellipsoid.Add(static_cast<std::int64_t>(inverse.Solution));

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
            veerPoints.Add(TmtGlobeCalcUtil::GetDistanceLLToLL(leg.From.Longitude, leg.From.Latitude,
                                                               leg.To.Longitude, leg.To.Latitude, true, units, 100));
            for (const TGeoPoint &point : TmtGlobeUtils::GetRhumVeerPoints(fromLL, toLL, 100)) {
                veerPoints.Add(point.Longitude);
                veerPoints.Add(point.Latitude);
            }
        }
        if (i % 20 == 3) {
            const long double alpha = random.Uniform(-0.1, 1.1);
            rhumbPoints.Add(TmtGlobeCalcUtil::GetRhumblinePoint(leg.From.Longitude, leg.From.Latitude,
                                                                leg.To.Longitude, leg.To.Latitude, alpha));
            rhumbPoints.Add(TmtGlobeCalcUtil::GetRhumblinePointWithVeerPoint(
                leg.From.Longitude, leg.From.Latitude, leg.To.Longitude, leg.To.Latitude, alpha, 50));
        }
    }
    EXPECT_EQ(mapPoints.Text(), "9e78e1dd2d1dbc3c/600000");
    EXPECT_EQ(ellipsoid.Text(), "0bfd9fb5ed3d3b69/200000");
    EXPECT_EQ(greatCircle.Text(), "57283fa54260843d/200000");
    EXPECT_EQ(nauticalMiles.Text(), "9acc76e83f079813/100000");
    EXPECT_EQ(rhumbLine.Text(), "67b9750973209441/200000");
    EXPECT_EQ(circlePoints.Text(), "1e232360c3273e56/300000");
    EXPECT_EQ(veerPoints.Text(), "0be7984be0ad0cfe/164148");
    EXPECT_EQ(rhumbPoints.Text(), "ef2420d927a3ee6d/30000");
}

TEST_F(LegsRecordedResults, LegsSplitAsRecorded)
{
    SplitMix64 random(77031);
    const TSecaPolygonSet imo(FImo);
    const TSecaPolygonSet everyArea(FEveryArea);
    TDigest straight, greatCircle, intervals, lists, inside, mayMeet;
    for (int i = 0; i < 20000; ++i) {
        TLeg leg = MakeLeg(random, i % kLegKinds);
        if (i % 3 == 0) {
            // Near the date-line area and round the pole.
            const TGeoPoint from = random.Below(2) == 0 ? TGeoPoint{random.Uniform(160.0, 200.0) - 360.0 * (i % 2),
                                                                   random.Uniform(-25.0, -5.0)}
                                                        : TGeoPoint{random.Uniform(-180.0, 180.0),
                                                                    random.Uniform(75.0, 85.0)};
            leg = {{Wrapped(from.Longitude), from.Latitude}, Offset(random, {Wrapped(from.Longitude), from.Latitude},
                                                                    i % 2 == 0 ? 1.0 : 12.0)};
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
    EXPECT_EQ(straight.Text(), "84af77358992e089/154412");
    EXPECT_EQ(greatCircle.Text(), "8551850ffdb5e131/156302");
    EXPECT_EQ(intervals.Text(), "511e525814a5bb25/15455");
    EXPECT_EQ(lists.Text(), "3433dac1ecdedcfb/16202");
    EXPECT_EQ(inside.Text(), "b252b2d79ba6ce64/40000");
    EXPECT_EQ(mayMeet.Text(), "57fd406f3a5005a4/20000");
}

// Legs where rounding decides: along the lines of the border edges, before,
// over and beyond each edge, from and to the vertices and through them, and
// points on the edges and their lines.
TEST_F(LegsRecordedResults, LegsOnTheBordersSplitAsRecorded)
{
    SplitMix64 random(180);
    const TSecaPolygonSet everyArea(FEveryArea);
    TDigest splits, inside;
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
                const TGeoPoint moved = TmtGlobeUtils::PointLLToGeoPoint(
                    TmtGlobeUtils::DecimalToPointLL(point.Longitude, point.Latitude));
                inside.Add(std::int64_t{everyArea.Contains(moved.Longitude, moved.Latitude)});
            }
        }
    }
    EXPECT_EQ(splits.Text(), "82d9481d0b06f151/409832");
    EXPECT_EQ(inside.Text(), "b0767bd26cad5b45/5888");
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
    TDigest lengths, inside, veerPoints, wayPoints;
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
    EXPECT_EQ(lengths.Text(), "aade9a8535975335/25");
    EXPECT_EQ(inside.Text(), "3d383dadc067364f/20");
    EXPECT_EQ(veerPoints.Text(), "c929af3674d7f791/54424");
    EXPECT_EQ(wayPoints.Text(), "9148905c4db0f492/50000");
}

} // namespace
