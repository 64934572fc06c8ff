#include "InstallationTestSupport.h"
#include "InstalledAreas.h"
#include "mtGlobeCalcUtil.h"
#include "mtGlobeSECAPolygonUtil.h"
#include "mtGlobeUtils.h"
#include "mtPGNFile.h"

#include <gtest/gtest.h>

#include <cstring>

// Legs measured against the sample emission control areas as the distance
// calculation gets them: the polygon file's lists.

namespace {

constexpr auto NM = TAtlasUnitTypes::NauticalMile;

class LegsSampleAreas : public ::testing::Test
{
protected:
    LegsSampleAreas() { LoadInstalledAreas(FFile); }

    TmtPolygonList List(quint8 AType, bool AUseChinaLocalECA = false) const
    {
        TmtPolygonList list;
        FFile.GetSECAArrayListByType(AType, list, AUseChinaLocalECA);
        return list;
    }

    TmtPGNFile FFile;
};

_WAYPOINT WayPoint(double ALon, double ALat)
{
    _WAYPOINT point;
    point.Longitude = ALon;
    point.Latitude = ALat;
    return point;
}

TEST_F(LegsSampleAreas, ALocalAreaInsideTheNorthAmericanArea)
{
    // From Los Angeles out to sea: through the regulated California waters
    // and on to the border of the North American area, which holds them.
    const std::vector<_WAYPOINT> route{WayPoint(-118.25, 33.73), WayPoint(-125.0, 30.0)};
    const long double imo =
        TmtGlobeCalcUtil::GetSecaDistanceByWaypoints(route, List(TmtPGNFile::kIMOECA), false, 0, NM);
    const long double local =
        TmtGlobeCalcUtil::GetSecaDistanceByWaypoints(route, List(TmtPGNFile::kLocalECA), false, 0, NM);
    const long double both =
        TmtGlobeCalcUtil::GetSecaDistanceByWaypoints(route, List(TmtPGNFile::kIMOAndLocalECA, true), false, 0, NM);
    EXPECT_GT(imo, 150.0L);
    EXPECT_GT(local, 20.0L);
    EXPECT_LT(local, imo);
    EXPECT_EQ(both, imo);
}

TEST_F(LegsSampleAreas, FromTheBalticThroughTheNorthSeaIntoTheAtlantic)
{
    // Gdansk, the Sound, the Skaw, the Channel, off Ushant: inside the two
    // areas that meet at the Skaw all the way to the border at 5 W.
    std::vector<_WAYPOINT> route{WayPoint(18.7, 54.6), WayPoint(14.5, 55.3), WayPoint(12.7, 55.9), WayPoint(11.5, 57.3),
                                 WayPoint(10.7, 57.9), WayPoint(8.0, 57.6),  WayPoint(4.0, 53.5),  WayPoint(1.5, 51.0),
                                 WayPoint(-1.5, 50.2), WayPoint(-6.5, 49.0)};
    const TmtPolygonList imo = List(TmtPGNFile::kIMOECA);
    const long double total = TmtGlobeCalcUtil::GetDistanceByWaypoints(route, false, 0, NM);
    const long double inside = TmtGlobeCalcUtil::GetSecaDistanceByWaypoints(route, imo, false, 0, NM);

    TGeoPointsForSeca points;
    ASSERT_TRUE(GetSecaPointsOfLeg(TmtGlobeUtils::DecimalToPointLL(-1.5, 50.2),
                                   TmtGlobeUtils::DecimalToPointLL(-6.5, 49.0), points, NM, 0, false, imo));
    ASSERT_EQ(points.size(), 3u);
    EXPECT_NEAR(points[1].Longitude, -5.0, 1e-9);
    EXPECT_TRUE(points[0].Seca);
    EXPECT_FALSE(points[1].Seca);
    const long double outside =
        TmtGlobeCalcUtil::GetGreatCircleDistance(points[1].Longitude, points[1].Latitude, -6.5, 49.0, NM);
    EXPECT_NEAR(static_cast<double>(inside), static_cast<double>(total - outside), 1e-3);
}

struct TPortRecord
{
    std::int32_t ID = 0;
    char CountryCode2[3] = {};
    char Remark[300] = {};
};

TEST_F(LegsSampleAreas, PortsUnderTheAtBerthRule)
{
    const TmtPolygonList imo = List(TmtPGNFile::kIMOECA);
    const TmtPolygonList local = List(TmtPGNFile::kLocalECA);
    TPortRecord lisbon;
    std::strcpy(lisbon.CountryCode2, "PT");
    EXPECT_FALSE(IsPortInSeca(imo, &lisbon, false, -9.14, 38.7));
    EXPECT_TRUE(IsPortInSeca(local, &lisbon, true, -9.14, 38.7));
    std::strcpy(lisbon.Remark, "exception at berth");
    EXPECT_FALSE(IsPortInSeca(local, &lisbon, true, -9.14, 38.7));

    TPortRecord rotterdam;
    std::strcpy(rotterdam.CountryCode2, "NL");
    EXPECT_TRUE(IsPortInSeca(imo, &rotterdam, false, 4.3, 51.9));
    TPortRecord singapore;
    std::strcpy(singapore.CountryCode2, "SG");
    EXPECT_FALSE(IsPortInSeca(local, &singapore, true, 103.8, 1.26));
    EXPECT_TRUE(IsPointInSecaPolygons(List(TmtPGNFile::kLocalECA, true), 122.05, 30.62));
}

} // namespace
