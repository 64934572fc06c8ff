/*
 * Checks the small value records that the rest of the program passes around: the end of a typhoon
 * track, fuel amounts in four slots, distances split by area, pairs of routing-point numbers, and
 * the place behind a port entry. Most comparisons are exact on purpose, since rounding and the
 * order of additions are part of what is tested. The explicit list instantiations test at build
 * time.
 */
#include "vyTypes.h"

#include "mtError.h"
#include "mtGenerics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// Lists of these records are kept by the routing-point history and the port table.
template class TmtList<TvyrRPHistory>;
// Explicit instantiation compiles the list's member functions for the record even if nothing calls
// them, so a record lacking an operation they need stops the build here.
template class TmtList<TvyrCoordinates>;

TEST(VocabTypes, LastPointOfATyphoonTrack)
{
    TvyrTyphoon typhoon;
    // Caught by hand instead of with EXPECT_THROW, because the text of the error is checked too.
    try {
        typhoon.LastPoint();
        ADD_FAILURE() << "an empty track has no last point";
    } catch (const EmtError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Typhoon has not any Point"));
    }

    TvyrTyphoonPoint first;
    first.Name = QStringLiteral("first");
    typhoon.Points.push_back(first);
    EXPECT_EQ(typhoon.LastPoint(), first) << "a track of one point";

    TvyrTyphoonPoint second;
    second.Name = QStringLiteral("second");
    second.Lat = 21.5L;
    typhoon.Points.push_back(second);
    EXPECT_EQ(typhoon.LastPoint(), second);
}

TEST(VocabTypes, BunkerSetsAddInSlotOrderAndCompareExactly)
{
    // The sum of doubles depends on the order of the additions: only slot
    // order gives 1 here (main slots first would give 2).
    const TvyrBunkerSet set{1e16, 1.0, -1e16, 1.0};
    // Doubles near 1e16 lie 2 apart, so 1e16 + 1 rounds back to 1e16. Taking 1e16 away leaves 0,
    // and the last slot makes 1.
    EXPECT_EQ(set.Total(), ((1e16 + 1.0) + -1e16) + 1.0);
    EXPECT_EQ(set.Total(), 1.0);

    const TvyrBunkerSet base{100.5, 20.25, 30.0, 4.0};
    EXPECT_TRUE(base.IsEqual(TvyrBunkerSet{100.5, 20.25, 30.0, 4.0}));
    // One slot at a time is raised by the smallest step a double allows, so a comparison with a
    // tolerance, or one that leaves out a slot, fails here.
    for (int slot = 0; slot < 4; ++slot) {
        TvyrBunkerSet other = base;
        double *amounts[] = {&other.NormalMain, &other.NormalSub, &other.ECAMain, &other.ECASub};
        *amounts[slot] = std::nextafter(*amounts[slot], std::numeric_limits<double>::infinity());
        EXPECT_FALSE(base.IsEqual(other)) << "one unit in the last place of slot " << slot;
    }
}

TEST(VocabTypes, SecaSplitAndRoutingPointHistory)
{
    EXPECT_EQ((TvyrSecaNonSecaSet{120.25, 30.5}.Total()), 150.75);

    const TvyrRPHistory history{101, 202};
    EXPECT_TRUE(history.IsSame(TvyrRPHistory{101, 202}));
    EXPECT_FALSE(history.IsSame(TvyrRPHistory{101, 203}));
    EXPECT_FALSE(history.IsSame(TvyrRPHistory{100, 202}));
    // The same two numbers swapped are a different history: the comparison goes by position.
    EXPECT_FALSE(history.IsSame(TvyrRPHistory{202, 101}));
}

TEST(VocabTypes, PlaceOfEveryKindOfEntry)
{
    _PTD_PORT port{};
    port.Longitude = 4.14;
    port.Latitude = 51.95;
    TvyrCustomPort custom;
    custom.Position = TGeoPoint::Create(-70.5, -33.25);
    // Pairs each kind of entry with the place expected of it. A null port and a bare name have no
    // position and give a default point. The cast on nullptr selects the constructor that takes a
    // port pointer.
    const struct
    {
        TvyPortData Entry;
        TGeoPoint Place;
    } cases[] = {
        {TvyPortData(&port), TGeoPoint::Create(4.14, 51.95)},
        {TvyPortData(static_cast<PPTD_PORT>(nullptr)), TGeoPoint{}},
        {TvyPortData(TvyrCoordinates{12.5, -8.75, 1.0}), TGeoPoint::Create(12.5, -8.75)},
        {TvyPortData(custom), TGeoPoint::Create(-70.5, -33.25)},
        {TvyPortData(QStringLiteral("North Sea")), TGeoPoint{}},
    };
    for (const auto &c : cases) {
        // Adds the entry's type number to a failure message, as the loop shares its assertions
        // among the cases.
        SCOPED_TRACE(static_cast<int>(c.Entry.GetPortType()));
        const TGeoPoint place = PlaceOf(c.Entry);
        EXPECT_EQ(place.Longitude, c.Place.Longitude);
        EXPECT_EQ(place.Latitude, c.Place.Latitude);
    }
}
