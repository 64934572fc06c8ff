#include "CalcTestSupport.h"

#include "vyEuEtsPriceStore.h"
#include "vyRegUtils.h"
#include "vyVoyageFormulas.h"

#include <QDir>
#include <QFile>

#include <optional>

// The EU ETS calculation: emissions of every passage and stay, the share
// under the trading system, the phase-in by year and the allowance costs.

namespace {

const QString kKey = DistanceRegistryKey();

std::optional<double> Stored(const char *AName)
{
    const QString name = QString::fromLatin1(AName);
    if (!TvyRegUtils::ExistsValue(name, kKey))
        return std::nullopt;
    return TvyRegUtils::GetFloat(name, 0.0, kKey);
}

class CalcEuEts : public CalcTest
{
protected:
    void SetUp() override
    {
        CalcTest::SetUp();
        FCalculator.SetSEData(VoyageInputs());
    }

    IvyEuEtsCalculationData &Data() const { return *FCalculator.EuEtsCalculationData(); }
    IvyEuEtsCalculationFactor &Factor() const { return *Data().GetCalculationFactor(); }
    std::shared_ptr<IvyEuEtsCalculationItem> Item(std::size_t AIndex) const { return Data().GetItems().at(AIndex); }
};

// Emissions of the three-port voyage in tons of CO2, fuels VLSFO (3.15104)
// and MGO (3.206) outside ECA, ULSFO (3.15104) and MGO inside:
// Rotterdam in port, an ECA port: 1 x 4 x 3.15104 + 1 x 1.5 x 3.206.
constexpr double kRotterdamPort = 12.60416 + 4.809;
// To Dakar 0.75 days outside, 0.25 inside:
// 30 x 0.75 x 3.15104 + 2 x 0.75 x 3.206 + 28 x 0.25 x 3.15104 + 3 x 0.25 x 3.206.
constexpr double kDakarSea = 70.8984 + 4.809 + 22.05728 + 2.4045;
// Dakar in port: 0.5 x 5 x 3.15104 + 0.5 x 1 x 3.206.
constexpr double kDakarPort = 7.8776 + 1.603;
// To Santos 3.125 days outside: 30 x 3.125 x 3.15104 + 2 x 3.125 x 3.206.
constexpr double kSantosSea = 295.41 + 20.0375;
// Santos in port: 2 x 5 x 3.15104 + 2 x 1 x 3.206.
constexpr double kSantosPort = 31.5104 + 6.412;

TEST_F(CalcEuEts, ThreePortVoyageWorkedByHand)
{
    FRows = ThreePortVoyage();
    Calculate(false, Date(2025, 3, 1));

    const TvyEuEtsCalculationItems items = Data().GetItems();
    ASSERT_EQ(items.size(), 3u);
    for (std::size_t p = 0; p < items.size(); ++p) {
        EXPECT_EQ(items[p]->GetPortData(), FRows[p]->GetPortData());
        EXPECT_EQ(items[p]->GetPortType(), vyeeptKeepRegulation);
    }
    EXPECT_EQ(items[0]->GetSeaEmission(), 0.0);
    EXPECT_DOUBLE_EQ(items[0]->GetPortEmission(), kRotterdamPort);
    EXPECT_DOUBLE_EQ(items[1]->GetSeaEmission(), kDakarSea);
    EXPECT_DOUBLE_EQ(items[1]->GetPortEmission(), kDakarPort);
    EXPECT_DOUBLE_EQ(items[2]->GetSeaEmission(), kSantosSea);
    EXPECT_DOUBLE_EQ(items[2]->GetPortEmission(), kSantosPort);

    // Rotterdam is an EU port with no port before it; Dakar is reached from
    // it; Santos from Dakar, outside the system.
    EXPECT_EQ(items[0]->GetSeaRate(), 0.5);
    EXPECT_EQ(items[0]->GetPortRate(), 1.0);
    EXPECT_EQ(items[1]->GetSeaRate(), 0.5);
    EXPECT_EQ(items[1]->GetPortRate(), 0.0);
    EXPECT_EQ(items[2]->GetSeaRate(), 0.0);
    EXPECT_EQ(items[2]->GetPortRate(), 0.0);

    // Everything happens in March 2025, when 70 % are phased in.
    EXPECT_DOUBLE_EQ(items[0]->GetPortTonnes(), kRotterdamPort * 0.7);
    EXPECT_DOUBLE_EQ(items[1]->GetSeaTonnes(), kDakarSea * 0.5 * 0.7);
    EXPECT_EQ(items[1]->GetPortTonnes(), 0.0);
    EXPECT_DOUBLE_EQ(Data().GetTotalEmission(), kRotterdamPort + kDakarSea + kDakarPort + kSantosSea + kSantosPort);
    EXPECT_DOUBLE_EQ(Data().GetTotalTonnes(), kRotterdamPort * 0.7 + kDakarSea * 0.5 * 0.7);

    // With no price stored yet there is nothing to pay.
    EXPECT_FALSE(Factor().GetEURPrice());
    EXPECT_FALSE(Factor().GetExchangeRate());
    EXPECT_EQ(Factor().GetUSDPrice(), 0.0);
    EXPECT_EQ(Data().GetTotalAmount(), 0.0);
    EXPECT_EQ(Factor().GetHsfoEmissionFactor(), 3.1144);
    EXPECT_EQ(Factor().GetVlsfoEmissionFactor(), 3.15104);
    EXPECT_EQ(Factor().GetUlsfoEmissionFactor(), 3.15104);
    EXPECT_EQ(Factor().GetMgoEmissionFactor(), 3.206);
    EXPECT_EQ(Factor().GetLngEmissionFactor(), 2.75);
    EXPECT_EQ(Data().GetCalculationYear(), vyeeeyDefault);
    EXPECT_EQ(Factor().GetApplicableDiscount(), 0.0);
}

using Call = std::pair<std::shared_ptr<IvyPortData>, TvyeEuEtsPortType>;

struct RateCase
{
    const char *What;
    std::vector<Call> Calls;
    std::vector<TvyrEuEtsRates> Expected;
};

TEST_F(CalcEuEts, RatesFollowWhereTheShipCallsBeforeAndAfter)
{
    const auto keep = [](const char *AName) { return Call{Port(AName), vyeeptKeepRegulation}; };
    const auto as = [](const char *AName, TvyeEuEtsPortType AType) { return Call{Port(AName), AType}; };
    const std::vector<RateCase> cases = {
        {"EU port to EU port", {keep("Rotterdam"), keep("Hamburg")}, {{0.5, 1.0}, {1.0, 1.0}}},
        {"EU port to non-EU port", {keep("Rotterdam"), keep("Dakar")}, {{0.5, 1.0}, {0.5, 0.0}}},
        {"non-EU port to EU port", {keep("Dakar"), keep("Rotterdam")}, {{0.0, 0.0}, {0.5, 1.0}}},
        {"non-EU port to non-EU port", {keep("Dakar"), keep("Santos")}, {{0.0, 0.0}, {0.0, 0.0}}},
        {"passing between EU ports",
         {keep("Rotterdam"), as("Dakar", vyeeptNoCalling), keep("Hamburg")},
         {{0.5, 1.0}, {1.0, 1.0}, {1.0, 1.0}}},
        {"passing from an EU port to a non-EU port",
         {keep("Rotterdam"), as("Hamburg", vyeeptNoCalling), keep("Dakar")},
         {{0.5, 1.0}, {0.5, 0.5}, {0.5, 0.0}}},
        {"passing between non-EU ports",
         {keep("Dakar"), as("Rotterdam", vyeeptNoCalling), keep("Santos")},
         {{0.0, 0.0}, {0.0, 0.0}, {0.0, 0.0}}},
        {"the user's treatment",
         {as("Dakar", vyeeptEuEts), keep("Santos"), as("Rotterdam", vyeeptNonEuEts)},
         {{0.5, 1.0}, {0.5, 0.0}, {0.0, 0.0}}},
        {"a position is outside unless the user says otherwise",
         {Call{Position(3.0, 54.0), vyeeptKeepRegulation}, keep("Rotterdam"), Call{Position(4.0, 54.0), vyeeptEuEts}},
         {{0.0, 0.0}, {0.5, 1.0}, {1.0, 1.0}}},
    };
    for (const RateCase &c : cases) {
        FRows.clear();
        for (const Call &call : c.Calls)
            FRows.push_back(MakeRow(
                {.Entry = call.first, .Distance = FRows.empty() ? 0.0 : 288.0, .Speed = 12.0, .PortDays = 1.0}));
        // The rest of the table is empty rows, which the calculation passes over.
        FRows.push_back(MakeRow({}));
        FRows.push_back(MakeRow({}));
        Calculate(false, Date(2026, 3, 1));
        ASSERT_EQ(Data().GetItems().size(), c.Calls.size()) << c.What;
        for (std::size_t p = 0; p < c.Calls.size(); ++p)
            Item(p)->SetPortType(c.Calls[p].second);
        Calculate(false, Date(2026, 3, 1));
        for (std::size_t p = 0; p < c.Calls.size(); ++p) {
            EXPECT_EQ(Item(p)->GetSeaRate(), c.Expected[p].SeaRate) << c.What << ", row " << p;
            EXPECT_EQ(Item(p)->GetPortRate(), c.Expected[p].PortRate) << c.What << ", row " << p;
            // From 2026 every ton counts in full.
            EXPECT_DOUBLE_EQ(Item(p)->GetSeaTonnes(), Item(p)->GetSeaEmission() * c.Expected[p].SeaRate)
                << c.What << ", row " << p;
        }
    }
}

TEST_F(CalcEuEts, TheUsersTreatmentStaysWhileTheTableCallsAtTheSameEntries)
{
    FRows = ThreePortVoyage();
    Calculate(false, Date(2025, 3, 1));
    const TvyEuEtsCalculationItems first = Data().GetItems();
    first[1]->SetPortType(vyeeptNoCalling);

    // Speeds and port days change, the entries stay.
    FRows[2]->SetPortDays(3.0);
    Calculate(false, Date(2025, 3, 1));
    EXPECT_EQ(Data().GetItems(), first);
    EXPECT_EQ(Item(1)->GetPortType(), vyeeptNoCalling);

    // The same port entered again is another entry: everything starts afresh.
    FRows[2]->SetPortData(Port("Santos"));
    Calculate(false, Date(2025, 3, 1));
    const TvyEuEtsCalculationItems fresh = Data().GetItems();
    ASSERT_EQ(fresh.size(), 3u);
    for (std::size_t p = 0; p < fresh.size(); ++p) {
        EXPECT_NE(fresh[p], first[p]);
        EXPECT_EQ(fresh[p]->GetPortType(), vyeeptKeepRegulation);
    }

    // So does a row that gains an entry.
    Item(0)->SetPortType(vyeeptNonEuEts);
    FRows.push_back(MakeRow({.Entry = Port("Hamburg"), .Distance = 5000.0, .Speed = 12.0}));
    Calculate(false, Date(2025, 3, 1));
    ASSERT_EQ(Data().GetItems().size(), 4u);
    EXPECT_EQ(Item(0)->GetPortType(), vyeeptKeepRegulation);
}

TEST_F(CalcEuEts, DataHandedInIsCalculatedWithItsOwnYearAndFactors)
{
    auto data = std::make_shared<TvyEuEtsCalculationData>();
    data->SetCalculationYear(vyeey2026);
    data->GetCalculationFactor()->SetVlsfoEmissionFactor(3.0);
    data->GetCalculationFactor()->SetUlsfoEmissionFactor(3.0);
    data->GetCalculationFactor()->SetUSDPrice(50.0);
    FCalculator.SetEuEtsCalculationData(data);
    FRows = ThreePortVoyage();
    Calculate(false, Date(2025, 3, 1));
    EXPECT_EQ(FCalculator.EuEtsCalculationData(), data);
    // No MGO factor is given: in port at Rotterdam 1 x 4 x 3.0, at Dakar
    // 0.5 x 5 x 3.0; all of it counts in 2026 and costs 50 dollars a ton.
    EXPECT_DOUBLE_EQ(Item(0)->GetPortEmission(), 12.0);
    EXPECT_DOUBLE_EQ(Item(1)->GetPortEmission(), 7.5);
    EXPECT_DOUBLE_EQ(Item(0)->GetPortTonnes(), 12.0);
    EXPECT_DOUBLE_EQ(Item(0)->GetPortAmount(), 600.0);
    EXPECT_EQ(Stored("EUETSUSDPrice"), 50.0);
}

TEST_F(CalcEuEts, PricesAreStoredAfterEveryCalculationAndRestoredByTheNextCalculator)
{
    FRows = ThreePortVoyage();
    Calculate(false, Date(2025, 3, 1));
    EXPECT_EQ(Stored("EUETSEURPrice"), std::nullopt);
    EXPECT_EQ(Stored("EUETSExchangeRate"), std::nullopt);
    EXPECT_EQ(Stored("EUETSUSDPrice"), 0.0);

    // 80 euro at 1.1 dollars.
    Factor().SetEURPrice(80.0);
    Factor().SetExchangeRate(1.1);
    Calculate(false, Date(2025, 3, 1));
    const double usd = 80.0 * 1.1;
    EXPECT_DOUBLE_EQ(Factor().GetUSDPrice(), 88.0);
    EXPECT_EQ(Stored("EUETSEURPrice"), 80.0);
    EXPECT_EQ(Stored("EUETSExchangeRate"), 1.1);
    EXPECT_EQ(Stored("EUETSUSDPrice"), usd);
    EXPECT_DOUBLE_EQ(Item(0)->GetPortAmount(), Item(0)->GetPortTonnes() * usd);
    EXPECT_DOUBLE_EQ(Item(1)->GetSeaAmount(), Item(1)->GetSeaTonnes() * usd);
    EXPECT_DOUBLE_EQ(Data().GetTotalAmount(), Data().GetTotalTonnes() * usd);

    // Without a euro price the dollar price stays what it was.
    Factor().SetEURPrice(std::nullopt);
    Factor().SetExchangeRate(1.2);
    Calculate(false, Date(2025, 3, 1));
    EXPECT_EQ(Factor().GetUSDPrice(), usd);
    EXPECT_EQ(Stored("EUETSEURPrice"), std::nullopt);
    EXPECT_EQ(Stored("EUETSExchangeRate"), 1.2);
    EXPECT_EQ(Stored("EUETSUSDPrice"), usd);

    TvyPortTableCalculator next;
    next.Initialize(&InstalledPorts(), &SampleAreas(), &FOptions);
    next.SetStoredEuEtsPrices(TvyEuEtsPriceStore::Load());
    next.Calculate(false, ThreePortVoyage(), Date(2025, 3, 1));
    const IvyEuEtsCalculationFactor &restored = *next.EuEtsCalculationData()->GetCalculationFactor();
    EXPECT_EQ(restored.GetEURPrice(), std::nullopt);
    EXPECT_EQ(restored.GetExchangeRate(), 1.2);
    EXPECT_EQ(restored.GetUSDPrice(), usd);
}

TEST_F(CalcEuEts, ACalculationThatLeavesThePricesAsTheyWereDoesNotTouchTheSettingsStore)
{
    FRows = ThreePortVoyage();
    Calculate(false, Date(2025, 3, 1));
    Factor().SetEURPrice(80.0);
    Factor().SetExchangeRate(1.1);
    Calculate(false, Date(2025, 3, 1));
    ASSERT_EQ(Stored("EUETSEURPrice"), 80.0);

    // A store that is read or written from now on would find this text
    // damaged and set it aside.
    const QString storeFile = FHome.StoreFolder() + QStringLiteral("/HKEY_CURRENT_USER.reg");
    const QByteArray untouched("not a registry export\r\n");
    {
        QFile file(storeFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(untouched), untouched.size());
    }
    FRows[1]->SetSpeed(10.0);
    Calculate(false, Date(2025, 3, 1));
    Calculate(false, Date(2025, 3, 2));
    QFile file(storeFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), untouched);
    file.close();

    // A new price is stored.
    Factor().SetEURPrice(90.0);
    Calculate(false, Date(2025, 3, 1));
    EXPECT_EQ(Stored("EUETSEURPrice"), 90.0);
    EXPECT_DOUBLE_EQ(*Stored("EUETSUSDPrice"), 99.0);
}

TEST_F(CalcEuEts, TheCalculationItselfNeitherReadsNorWritesTheSettingsStore)
{
    // A store that is read or written would find this text damaged and set it aside.
    ASSERT_TRUE(QDir().mkpath(FHome.StoreFolder()));
    const QString storeFile = FHome.StoreFolder() + QStringLiteral("/HKEY_CURRENT_USER.reg");
    const QByteArray untouched("not a registry export\r\n");
    {
        QFile file(storeFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(untouched), untouched.size());
    }
    // Afresh with every leg measured, then after new prices and an edit:
    // the new prices are handed back for the service to store.
    FRows = ThreePortVoyage();
    FCalculator.Calculate(true, FRows, Date(2025, 3, 1));
    Factor().SetEURPrice(85.0);
    Factor().SetExchangeRate(1.2);
    FRows[1]->SetSpeed(10.0);
    FCalculator.Calculate(false, FRows, Date(2025, 3, 2));
    EXPECT_DOUBLE_EQ(FCalculator.EuEtsPrices().USDPrice, 85.0 * 1.2);
    EXPECT_EQ(FCalculator.EuEtsPrices().EURPrice, 85.0);
    QFile file(storeFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), untouched);
}

TEST_F(CalcEuEts, APriceStoredAsAnotherKindIsReplaced)
{
    FCalculator.SetEuEtsCalculationData(std::make_shared<TvyEuEtsCalculationData>());
    Factor().SetUSDPrice(90.0);
    TvyRegUtils::SetString(QStringLiteral("EUETSUSDPrice"), QStringLiteral("90"), kKey);
    FRows = ThreePortVoyage();
    Calculate(false, Date(2025, 3, 1));
    EXPECT_EQ(Stored("EUETSUSDPrice"), 90.0);
}

TEST_F(CalcEuEts, FixedYearDiscountAndEmptyFuelSlot)
{
    FRows = ThreePortVoyage();
    Calculate(false, Date(2025, 3, 1));
    Data().SetCalculationYear(vyeey2024);
    Factor().SetApplicableDiscount(0.1);
    Calculate(false, Date(2025, 3, 1));
    EXPECT_DOUBLE_EQ(Item(0)->GetPortTonnes(), kRotterdamPort * 0.4 * 0.9);
    EXPECT_DOUBLE_EQ(Item(1)->GetSeaTonnes(), kDakarSea * 0.5 * 0.4 * 0.9);

    // A calculation never resets the user's year and discount.
    Calculate(false, Date(2025, 3, 1));
    EXPECT_EQ(Data().GetCalculationYear(), vyeey2024);
    EXPECT_EQ(Factor().GetApplicableDiscount(), 0.1);

    // No sub fuel outside ECA: its 2 x 0.75 x 3.206 t to Dakar drop out.
    TvyrBunkerTypeSet fuels = FCalculator.SEData()->GetBunkerTypes();
    fuels.NormalSub = mtebtEmpty;
    FCalculator.SEData()->SetBunkerTypes(fuels);
    Calculate(false, Date(2025, 3, 1));
    EXPECT_DOUBLE_EQ(Item(1)->GetSeaEmission(), kDakarSea - 4.809);
    EXPECT_DOUBLE_EQ(Item(1)->GetPortEmission(), 7.8776);
}

TEST_F(CalcEuEts, DefaultYearFollowsTheDatesAcrossNewYear)
{
    // Four days at Rotterdam up to 21 December 2024, at 40 %. Then 5760 NM
    // at 12 kn, 20 days, arriving at Hamburg on 10 January 2025: 11 days in
    // 2024 and 9 in 2025, 0.4 x 11/20 + 0.7 x 9/20 = 0.535. Hamburg's stay
    // of 15 days lies wholly in 2025.
    FRows = MakeRows({
        {.Entry = Port("Rotterdam"), .PortDays = 4.0},
        {.Entry = Port("Hamburg"), .Distance = 5760.0, .Seca = 5760.0, .Speed = 12.0, .PortDays = 15.0},
    });
    Calculate(false, Date(2024, 12, 21));
    EXPECT_DOUBLE_EQ(FRows[1]->GetArrival(), Date(2025, 1, 10));
    // Both ECA ports: 4 x 4 x 3.15104 + 4 x 1.5 x 3.206 in Rotterdam; 20 days
    // inside ECA, 28 x 20 x 3.15104 + 3 x 20 x 3.206, to Hamburg.
    EXPECT_DOUBLE_EQ(Item(0)->GetPortEmission(), 50.41664 + 19.236);
    EXPECT_DOUBLE_EQ(Item(1)->GetSeaEmission(), 1764.5824 + 192.36);
    EXPECT_DOUBLE_EQ(Item(0)->GetPortTonnes(), (50.41664 + 19.236) * 0.4);
    EXPECT_DOUBLE_EQ(Item(1)->GetSeaTonnes(), (1764.5824 + 192.36) * 0.535);
    EXPECT_DOUBLE_EQ(Item(1)->GetPortTonnes(), Item(1)->GetPortEmission() * 0.7);

    // Without a first departure every date is 30 December 1899: nothing phased in.
    Calculate(false, delphi::kUnsetDateTime);
    EXPECT_GT(Data().GetTotalEmission(), 0.0);
    EXPECT_EQ(Data().GetTotalTonnes(), 0.0);
    EXPECT_EQ(Data().GetTotalAmount(), 0.0);
}

struct PhaseInCase
{
    TvyeEuEtsYear Year;
    delphi::TDateTime Date;
    double Days;
    double Expected;
};

TEST(CalcEuEtsPhaseIn, RateOfTheYearOrSharedAcrossNewYear)
{
    const PhaseInCase cases[] = {
        {vyeey2024, Date(2030, 6, 1), 5.0, 0.4},
        {vyeey2025, Date(2020, 6, 1), 5.0, 0.7},
        {vyeey2026, Date(2024, 1, 2), 5.0, 1.0},
        {vyeeeyDefault, Date(2023, 6, 1), 10.0, 0.0},
        {vyeeeyDefault, Date(2024, 6, 1), 10.0, 0.4},
        {vyeeeyDefault, Date(2027, 3, 1), 10.0, 1.0},
        // 20 days arriving on 10 January: 11 days in 2024, 9 in 2025.
        {vyeeeyDefault, Date(2025, 1, 10), 20.0, 0.4 * 11.0 / 20.0 + 0.7 * 9.0 / 20.0},
        {vyeeeyDefault, Date(2025, 1, 25), 20.0, 0.7},
        {vyeeeyDefault, Date(2024, 1, 5), 10.0, 0.0 * 6.0 / 10.0 + 0.4 * 4.0 / 10.0},
        {vyeeeyDefault, Date(2026, 1, 3, 12.0), 5.0, 0.7 * 2.5 / 5.0 + 1.0 * 2.5 / 5.0},
        // Ending exactly on New Year's midnight, or exactly as long as the new year is old.
        {vyeeeyDefault, Date(2025, 1, 1), 2.0, 0.4},
        {vyeeeyDefault, Date(2025, 1, 10), 9.0, 0.7},
        {vyeeeyDefault, delphi::kUnsetDateTime, 3.0, 0.0},
    };
    for (const PhaseInCase &c : cases)
        EXPECT_DOUBLE_EQ(EuEtsPhaseIn(c.Year, c.Date, c.Days), c.Expected)
            << static_cast<int>(c.Year) << " " << c.Date << " " << c.Days;
    EXPECT_DOUBLE_EQ(0.4 * 11.0 / 20.0 + 0.7 * 9.0 / 20.0, 0.535);
}

} // namespace
