#pragma once

// What the polygon maker's suites check of a drawn polygon.

#include "mtGlobePolygonMaker.h"

#include <gtest/gtest.h>

#include <vector>

// The maker's polygon is the expected one, point by point, within ATolerance degrees.
inline void ExpectPolygonNear(const TmtGlobePolygonMaker &AMaker, const std::vector<TGeoPoint> &AExpected,
                              double ATolerance)
{
    const std::vector<TGeoPoint> polygon = AMaker.GetPolygonArray();
    ASSERT_EQ(polygon.size(), AExpected.size());
    for (std::size_t index = 0; index < polygon.size(); ++index) {
        EXPECT_NEAR(polygon[index].Longitude, AExpected[index].Longitude, ATolerance) << index;
        EXPECT_NEAR(polygon[index].Latitude, AExpected[index].Latitude, ATolerance) << index;
    }
}
