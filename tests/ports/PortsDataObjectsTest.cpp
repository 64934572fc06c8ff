/*
 * Builds the data objects directly in memory, without a ports file, and reads back what their
 * setters and constructors stored. Entries go into rows, and rows hand them on to EU ETS items by
 * shared pointer, whereas leg data and estimation values are copied. The tests tell the two apart
 * by changing the source after it was handed over, or by comparing pointers. Fresh objects are
 * checked as well, because an unset value has to read as empty or zero.
 */
#include "PortsTestSupport.h"

#include "vyTypes.h"

#include <cstring>
#include <memory>

// The port-table data objects: the texts and time gaps of the four kinds of
// entry, the row tests, the estimation's fuel sums and copies, and the
// references that rows, bypass variants and EU ETS items share.

namespace {

TEST(PortsDataObjects, EntriesNameThemselvesByKind)
{
    _PTD_PORT record = PortRecord(1, 101, QStringLiteral("Gävle"), QStringLiteral("Sweden"), QStringLiteral("SE"));
    record.TimeZone = 1.0;
    const TvyPortData port(&record);
    EXPECT_EQ(port.GetPortType(), vyeptPort);
    // The entry keeps the address it was given, not a copy, so the record has to outlive the
    // entry.
    EXPECT_EQ(port.GetPort(), &record);
    EXPECT_EQ(port.GetName(), QStringLiteral("Gävle"));
    EXPECT_EQ(port.GetTimeGap(), 1.0);

    // The name field is 50 bytes long and may be used to the last one, so reading has to stop at
    // the field's end as well as at a zero.
    _PTD_PORT full = record;
    std::memset(full.Name, 'N', sizeof(full.Name));
    EXPECT_EQ(TvyPortData(&full).GetName(), QString(50, QLatin1Char('N'))) << "a full field has no zero";

    // The values are longitude, latitude and time zone, but the text puts latitude first: 139.75
    // and 35.5 become "35.5 139.75".
    const TvyPortData coordinates(TvyrCoordinates{139.75, 35.5, 9.0});
    EXPECT_EQ(coordinates.GetPortType(), vyeptCoordinates);
    EXPECT_EQ(coordinates.GetName(), QStringLiteral("DEC:35.5 139.75"));
    EXPECT_EQ(coordinates.GetTimeGap(), 9.0);
    EXPECT_EQ(coordinates.GetPort(), nullptr);

    TvyrCustomPort custom;
    custom.PortName = QStringLiteral("My Berth");
    // The point is created with the longitude first, too. The entry's text comes from the
    // position, not from PortName, and shows 15 significant digits: 51.123456789012345 ends as
    // 51.1234567890123.
    custom.Position = TGeoPoint::Create(-0.1, 51.123456789012345);
    custom.TimeZone = -3.3;
    const TvyPortData customPort(custom);
    EXPECT_EQ(customPort.GetPortType(), vyeptCustomPort);
    EXPECT_EQ(customPort.GetName(), QStringLiteral("DEC:51.1234567890123 -0.1"));
    EXPECT_EQ(customPort.GetTimeGap(), -3.3);
    EXPECT_EQ(customPort.GetCustomPort(), custom);

    // A plain text makes an area entry, which has no time zone and so a gap of zero.
    const TvyPortData area(QStringLiteral("Gulf of Aden"));
    EXPECT_EQ(area.GetPortType(), vyeptArea);
    EXPECT_EQ(area.GetName(), QStringLiteral("Gulf of Aden"));
    EXPECT_EQ(area.GetTimeGap(), 0.0);
}

TEST(PortsDataObjects, ARowHasALegOnceAnyPartOfItIsSet)
{
    TvyPortTableItem fresh;
    EXPECT_FALSE(fresh.IsExistPort());
    EXPECT_FALSE(fresh.IsExistDistanceData());
    EXPECT_EQ(fresh.GetSECAOption(), vyesoNone);

    // Each of the three legs sets a single part, so each shows that this part alone is enough to
    // count as a leg.
    _DISTANCE_DATA fromOnly;
    fromOnly.FromPort = QStringLiteral("Rotterdam");
    _DISTANCE_DATA distanceOnly;
    distanceOnly.SecaDistance = 0.5L;
    _DISTANCE_DATA pointOnly;
    // A default way point counts as well: what matters is that the list has an entry, not what the
    // entry holds.
    pointOnly.WayPoints.push_back({});
    for (const _DISTANCE_DATA &leg : {fromOnly, distanceOnly, pointOnly}) {
        TvyPortTableItem row;
        row.SetDistanceData(leg);
        EXPECT_TRUE(row.IsExistDistanceData());
    }

    TvyPortTableItem row;
    row.SetPortData(std::make_shared<TvyPortData>(QStringLiteral("Gulf of Aden")));
    EXPECT_TRUE(row.IsExistPort());
}

TEST(PortsDataObjects, ChangedRoutingPointsAreNamedInLegOrder)
{
    _DISTANCE_DATA leg;
    // The last value of each point marks it as changed; the middle one is not, so its name must be
    // left out while the others keep their order.
    leg.RoutingPointArray = {{{}, QStringLiteral("Suez Canal (RP)"), true},
                             {{}, QStringLiteral("Bab el-Mandeb (RP)"), false},
                             {{}, QStringLiteral("Strait of Malacca (RP)"), true}};
    TvyPortTableItem row;
    row.SetDistanceData(leg);
    // Emptied after the row took the leg, so a row that merely referred to it would now report no
    // names.
    leg.RoutingPointArray.clear();
    EXPECT_EQ(row.GetChangedRPNames(),
              (std::vector<QString>{QStringLiteral("Suez Canal (RP)"), QStringLiteral("Strait of Malacca (RP)")}));
    EXPECT_EQ(row.GetDistanceData().RoutingPointArray.size(), 3u) << "the row keeps its own copy";
}

TEST(PortsDataObjects, FuelConsumptionIsSummedBySlotFuel)
{
    TvySimpleEstimationData data;
    // The four amounts pair with the four fuels set below by position. MGO stands in the second
    // and fourth slots, so its sum is 10 + 2 = 12; LNG stands in none and gives 0.
    data.SetTotalBunkerCons({100.0, 10.0, 20.0, 2.0});
    data.SetBunkerTypes({mtebtVLSFO, mtebtMGO, mtebtULSFO, mtebtMGO});
    EXPECT_EQ(data.GetTotalBunkerConsByType(mtebtMGO), 12.0);
    EXPECT_EQ(data.GetTotalBunkerConsByType(mtebtVLSFO), 100.0);
    EXPECT_EQ(data.GetTotalBunkerConsByType(mtebtLNG), 0.0);
    EXPECT_EQ(TvySimpleEstimationData().GetTotalBunkerConsByType(mtebtHSFO), 0.0) << "every slot starts empty";
}

TEST(PortsDataObjects, AssignCopiesEveryEstimationValue)
{
    TvySimpleEstimationData source;
    // Counts up with each call, starting at 2. The numbers handed out are thus all different and
    // none is zero, so a value that Assign skipped or put in the wrong place cannot match by
    // chance.
    double value = 1.0;
    const auto next = [&value] { return value += 1.0; };
    // A braced list is evaluated from left to right, so the four slots get rising values: the
    // first set made below holds 8, 9, 10 and 11.
    const auto set = [&next] { return TvyrBunkerSet{next(), next(), next(), next()}; };
    source.SetAddComm(next());
    source.SetAvrSpeed(next());
    source.SetDailyCost(next());
    source.SetDailyHire(next());
    source.SetOthers(next());
    source.SetPortCharge(next());
    source.SetTotalBunkerCons(set());
    source.SetTotalBunkerCost(set());
    source.SetTotalDays(next());
    source.SetTotalDistance({next(), next()});
    source.SetTotalExpense(next());
    source.SetTotalHire(next());
    source.SetTotalPortDays({next(), next()});
    source.SetTotalSeaDays({next(), next()});
    source.SetUnitBunkerPrice(set());
    source.SetUnitPortBunkerCons(set());
    source.SetUnitSeaBunkerCons(set());
    // Four different fuels, so that a slot copied from its neighbour would show.
    source.SetBunkerTypes({mtebtLNG, mtebtMGO, mtebtULSFO, mtebtVLSFO});

    TvySimpleEstimationData copy;
    copy.Assign(source);
    EXPECT_EQ(copy.GetAddComm(), source.GetAddComm());
    EXPECT_EQ(copy.GetAvrSpeed(), source.GetAvrSpeed());
    EXPECT_EQ(copy.GetDailyCost(), source.GetDailyCost());
    EXPECT_EQ(copy.GetDailyHire(), source.GetDailyHire());
    EXPECT_EQ(copy.GetOthers(), source.GetOthers());
    EXPECT_EQ(copy.GetPortCharge(), source.GetPortCharge());
    EXPECT_TRUE(copy.GetTotalBunkerCons().IsEqual(source.GetTotalBunkerCons()));
    EXPECT_TRUE(copy.GetTotalBunkerCost().IsEqual(source.GetTotalBunkerCost()));
    EXPECT_EQ(copy.GetTotalDays(), source.GetTotalDays());
    EXPECT_EQ(copy.GetTotalDistance().Seca, source.GetTotalDistance().Seca);
    EXPECT_EQ(copy.GetTotalDistance().NonSeca, source.GetTotalDistance().NonSeca);
    EXPECT_EQ(copy.GetTotalExpense(), source.GetTotalExpense());
    EXPECT_EQ(copy.GetTotalHire(), source.GetTotalHire());
    EXPECT_EQ(copy.GetTotalPortDays().Seca, source.GetTotalPortDays().Seca);
    EXPECT_EQ(copy.GetTotalSeaDays().NonSeca, source.GetTotalSeaDays().NonSeca);
    EXPECT_TRUE(copy.GetUnitBunkerPrice().IsEqual(source.GetUnitBunkerPrice()));
    EXPECT_TRUE(copy.GetUnitPortBunkerCons().IsEqual(source.GetUnitPortBunkerCons()));
    EXPECT_TRUE(copy.GetUnitSeaBunkerCons().IsEqual(source.GetUnitSeaBunkerCons()));
    // The first and last slots are compared, which ties the order of the braced list above to the
    // field names.
    EXPECT_EQ(copy.GetBunkerTypes().NormalMain, mtebtLNG);
    EXPECT_EQ(copy.GetBunkerTypes().ECASub, mtebtVLSFO);
}

TEST(PortsDataObjects, ReferencesAreSharedNotCopied)
{
    TvyBypassSecaData bypass;
    // A kind without items answers with a null pointer, so callers have to test for it.
    for (const TmtBypassSECAType type : {mtbpsNon, mtbpsNormal, mtbpsShortest, mtbpsOptimized})
        EXPECT_EQ(bypass.GetItems(type), nullptr);
    const auto shortest = std::make_shared<TvyBypassSecaItem>();
    bypass.SetItems(mtbpsShortest, shortest);
    // Changed after it was stored: the new value shows through the bypass data because both hold
    // the same item.
    shortest->SetSeca(12.5);
    EXPECT_EQ(bypass.GetItems(mtbpsShortest)->GetSeca(), 12.5);
    EXPECT_EQ(bypass.GetItems(mtbpsNormal), nullptr);
    // Four kinds are in use, and 4 lies past the last of them; the call throws instead of
    // returning null as it does for an empty kind.
    EXPECT_THROW(bypass.GetItems(static_cast<TmtBypassSECAType>(4)), std::out_of_range);

    const TvyEuEtsCalculationData euEts;
    const auto factor = euEts.GetCalculationFactor();
    ASSERT_NE(factor, nullptr);
    // The euro price and the exchange rate can be absent, which differs from zero; the dollar
    // price has no such state and starts at 0.
    EXPECT_FALSE(factor->GetEURPrice().has_value());
    EXPECT_FALSE(factor->GetExchangeRate().has_value());
    EXPECT_EQ(factor->GetUSDPrice(), 0.0);
    EXPECT_EQ(euEts.GetCalculationYear(), vyeeeyDefault);
    // The first factor is still held here, so the new one cannot have been given the same address.
    EXPECT_NE(TvyEuEtsCalculationData().GetCalculationFactor(), factor) << "each calculation has its own";

    const std::shared_ptr<IvyPortData> entry = std::make_shared<TvyPortData>(TvyrCoordinates{});
    TvyPortTableItem row;
    row.SetPortData(entry);
    TvyEuEtsCalculationItem item;
    // The entry goes from the row to the item, and comparing with the first pointer proves that it
    // was not cloned on either step.
    item.SetPortData(row.GetPortData());
    EXPECT_EQ(item.GetPortData(), entry);
    EXPECT_EQ(item.GetPortType(), vyeeptKeepRegulation);
}

TEST(PortsDataObjects, TableOptionsStartEmpty)
{
    TvyPortTableOptions options;
    EXPECT_EQ(options.Name(), QString());
    EXPECT_FALSE(options.IsPassingSuezCanal());
    EXPECT_EQ(options.FAntiPiracyType, 0);
    EXPECT_EQ(options.DistanceUnit(), vyeduNM);
    EXPECT_EQ(options.TimeType(), vyettDays);
    options.SetDefaultSpeed(13.5L);
    options.SetUseChinaLocalECA(true);
    // 13.5 has an exact binary form, so an exact comparison holds.
    EXPECT_EQ(options.DefaultSpeed(), 13.5L);
    EXPECT_TRUE(options.UseChinaLocalECA());
}

} // namespace
