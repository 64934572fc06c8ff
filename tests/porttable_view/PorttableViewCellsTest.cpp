// The cells and totals of the port table over the four-row fixture: texts,
// blanks, units, hours, colours and hints.

#include "PorttableViewFixture.h"

#include "vyPortTableCells.h"
#include "vyViewUtils.h"

#include <gtest/gtest.h>

namespace {

// Asks the cell and total functions for the texts, colours and hints of a fixture table and
// compares them with fixed expectations. The functions take a row, a column and a display state
// and need no grid or window, so a test changes the state to see hours, kilometres or another time
// display. The fixture has four filled rows and an empty one at index 4. Later tests check the
// column limits, the focus rules and the mapping of the ECA option to its dialog, which do not
// need the fixture.
TvyPortTableDisplayState State(TvyeTimeType ATimeType = vyettDays, TvyeDisplayTimeType ADisplay = vyedttPortLocal)
{
    TvyPortTableDisplayState state;
    state.TimeType = ATimeType;
    state.DisplayTimeType = ADisplay;
    state.ChosenZoneGap = 9.0;
    state.PCTimeGap = 2.0;
    state.DefaultSpeed = 14.0;
    return state;
}

QStringList RowTexts(const PortTableFixture &AFixture, int ARow, const TvyPortTableDisplayState &AState)
{
    QStringList texts;
    // This relies on the order of the column constants: the seven columns from the distance to the
    // port charge must follow each other without a gap, or the expected lists no longer line up.
    for (int column = cxgcDistance; column <= cxgcPortCharge; ++column)
        texts << PortTableCell(*AFixture.Rows.at(static_cast<std::size_t>(ARow)), ARow, column, AState).Text;
    return texts;
}

class PorttableViewCells : public ::testing::Test
{
protected:
    // Each test gets a fresh fixture, so one that changes the totals does not affect the others.
    PortTableFixture FFixture = MakePortTableFixture();
};

} // namespace

// Distance TTL, ECA, W.F, Speed, Sea, Port, Port Charge of each row.
TEST_F(PorttableViewCells, ShowsTheRowsInDaysWithBlanksWhereNothingIsMeant)
{
    const TvyPortTableDisplayState days = State();
    const std::vector<QStringList> expected = {
        {"", "", "", "", "", "1.50", "12,000.00"}, // the first port has no incoming leg
        {"120", "60", "10%", "14.50", "0.36", "0.50", "0.00"}, // a position
        {"251", "251", "0%", "14.00", "0.75", "0.00", "0.00"}, // an area: the whole leg counts as ECA
        {"1,235", "0", "0%", "14.00", "3.66", "2.00", "9,876.54"},
        {"", "", "", "", "", "", ""}, // an empty row shows no zeros
    };
    // Index 4 is the empty row, which must give blank texts, whereas a filled row shows its zeros
    // as "0%" or "0.00".
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(RowTexts(FFixture, row, days), expected[static_cast<std::size_t>(row)]) << "row " << row;
}

TEST_F(PorttableViewCells, ShowsSeaAndPortTimesInHours)
{
    const TvyPortTableDisplayState hours = State(vyettHours);
    // Only the two time columns change with the unit: 0.36 days at sea times 24 is 8.64 hours, and
    // 0.50 days in port is 12.00.
    EXPECT_EQ(RowTexts(FFixture, 1, hours), (QStringList{"120", "60", "10%", "14.50", "8.64", "12.00", "0.00"}));
    // Index 5 is the port time, the sixth of the seven texts: 1.50 days are 36.00 hours.
    EXPECT_EQ(RowTexts(FFixture, 0, hours)[5], QStringLiteral("36.00"));
}

TEST_F(PorttableViewCells, NamesNumbersAndTimesFollowTheEntryAndTheDisplayChoice)
{
    const TvyPortTableDisplayState state = State();
    const auto cell = [&](int ARow, int AColumn) {
        return PortTableCell(*FFixture.Rows.at(static_cast<std::size_t>(ARow)), ARow, AColumn, state);
    };
    // The number shown is the row index plus one, and the empty row has a number as well.
    EXPECT_EQ(cell(0, cxgcNo).Text, QStringLiteral("1"));
    EXPECT_EQ(cell(4, cxgcNo).Text, QStringLiteral("5"));
    EXPECT_EQ(cell(0, cxgcPortName).Text,
              TvyViewUtils::GetDisplayPortName(*FFixture.Rows[0]->GetPortData(), false, false));
    EXPECT_EQ(cell(2, cxgcPortName).Text, QStringLiteral("North Sea"));
    EXPECT_EQ(cell(3, cxgcPortName).Text, QStringLiteral("Berth 5"));
    EXPECT_EQ(cell(4, cxgcPortName).Text, QString());
    // Port local time: each port's own gap.
    EXPECT_EQ(cell(3, cxgcArrival).Text, TvyViewUtils::GetDisplayTimeString(kFixtureDeparture + 5.27, -5.0, false));
    EXPECT_EQ(cell(4, cxgcArrival).Text, QString());

    // The state's two gaps differ on purpose: PC time must use its 2.0, and the UTC display must
    // use the chosen zone's 9.0. The 7.27 days are the arrival at 5.27 plus 2.00 days in port.
    for (const auto &[display, gap] : {std::pair{vyedttPCTime, 2.0}, std::pair{vyedttUTC, 9.0}}) {
        const TvyPortTableDisplayState other = State(vyettDays, display);
        EXPECT_EQ(PortTableCell(*FFixture.Rows[3], 3, cxgcDeparture, other).Text,
                  TvyViewUtils::GetDisplayTimeString(kFixtureDeparture + 7.27, gap, false));
    }
}

TEST_F(PorttableViewCells, ColoursMarkKindsChangesAndTheTimeDisplay)
{
    const TvyPortTableDisplayState state = State();
    const auto cell = [&](int ARow, int AColumn) {
        return PortTableCell(*FFixture.Rows.at(static_cast<std::size_t>(ARow)), ARow, AColumn, state);
    };
    // An ordinary port leaves the text colour unset, so the grid's own colour applies. The other
    // kinds of entry each have a colour.
    EXPECT_EQ(cell(0, cxgcPortName).Foreground, std::nullopt);
    EXPECT_EQ(cell(1, cxgcPortName).Foreground, vycolor::GreenText);
    EXPECT_EQ(cell(2, cxgcPortName).Foreground, vycolor::RedText);
    EXPECT_EQ(cell(3, cxgcPortName).Foreground, vycolor::BlueText);

    // In the first row the weather and speed cells, which belong to an incoming leg, get their own
    // background.
    EXPECT_EQ(cell(0, cxgcWeather).Background, vycolor::Blue);
    EXPECT_EQ(cell(0, cxgcSpeed).Background, vycolor::Blue);
    EXPECT_EQ(cell(1, cxgcSpeed).Foreground, vycolor::RedText) << "14.50 differs from the default 14";
    EXPECT_EQ(cell(3, cxgcSpeed).Foreground, std::nullopt);
    EXPECT_EQ(cell(1, cxgcDistance).Foreground, vycolor::RedText) << "its routing points were changed";
    EXPECT_EQ(cell(3, cxgcDistance).Foreground, std::nullopt);
    EXPECT_EQ(cell(2, cxgcSecaDistance).Foreground, vycolor::RedText) << "all in ECA, but the ECA part differs";
    EXPECT_EQ(cell(1, cxgcSecaDistance).Foreground, std::nullopt);
    EXPECT_EQ(cell(1, cxgcDistance).Background, vycolor::Yellow);
    EXPECT_EQ(cell(1, cxgcSecaDistance).Background, vycolor::Green);

    // The background of the time cells tells which display is on: pink for port local time, blue
    // for PC time and yellow for the UTC display.
    EXPECT_EQ(cell(1, cxgcArrival).Background, vycolor::Pink);
    EXPECT_EQ(PortTableCell(*FFixture.Rows[1], 1, cxgcArrival, State(vyettDays, vyedttPCTime)).Background,
              vycolor::Blue);
    EXPECT_EQ(PortTableCell(*FFixture.Rows[1], 1, cxgcArrival, State(vyettDays, vyedttUTC)).Background,
              vycolor::Yellow);
}

TEST_F(PorttableViewCells, HintsShowTheFullDistanceAndTheEcaOption)
{
    const TvyPortTableDisplayState state = State();
    // The cell shows the rounded 120, and the hint gives the same distance with four decimals.
    EXPECT_EQ(PortTableCell(*FFixture.Rows[1], 1, cxgcDistance, state).Hint, QStringLiteral("120.4000"));
    EXPECT_EQ(PortTableCell(*FFixture.Rows[3], 3, cxgcSecaDistance, state).Hint, QString()) << "0 gives no hint";
    EXPECT_EQ(PortTableCell(*FFixture.Rows[1], 1, cxgcSeaDuration, state).Hint, QStringLiteral("0.36"));
    EXPECT_TRUE(PortTableCell(*FFixture.Rows[3], 3, cxgcSecaOption, state).Hint.startsWith("This port is not in ECA."));
    EXPECT_EQ(PortTableCell(*FFixture.Rows[4], 4, cxgcSecaOption, state).Hint, QString());
}

TEST_F(PorttableViewCells, DistancesFollowTheDisplayUnit)
{
    TvyPortTableDisplayState kilometres = State();
    kilometres.DistanceUnit = vyeduKM;
    // The conversion starts from the unrounded distance. With 1.852 km to the nautical mile, the
    // displayed 1,235 would give 2,287 instead of 2,286.
    EXPECT_EQ(PortTableCell(*FFixture.Rows[3], 3, cxgcDistance, kilometres).Text, QStringLiteral("2,286"));
    const TvyPortTableTotalTexts totals = PortTableTotalTexts(*FFixture.Total, kilometres, 0, 0);
    EXPECT_EQ(totals.DistanceUnit, QStringLiteral("KM"));
    EXPECT_EQ(totals.TotalDistanceBottom, QStringLiteral("2,973"));
}

TEST_F(PorttableViewCells, TotalsInDaysAndHours)
{
    // The last two arguments are time gaps: 4.0 is applied to the total arrival and -5.0 to the
    // total departure, as the two time checks below show.
    const TvyPortTableTotalTexts days = PortTableTotalTexts(*FFixture.Total, State(), 4.0, -5.0);
    EXPECT_EQ(days.TotalDistanceTop, QStringLiteral("1,606"));
    EXPECT_EQ(days.TotalDistanceModified, QString());
    EXPECT_EQ(days.TotalDistanceTopHint, QStringLiteral("Current Distance"));
    EXPECT_FALSE(days.TotalDistanceBottomRed);
    EXPECT_EQ(days.TotalSECADistanceTop, QStringLiteral("   (411)"));
    EXPECT_EQ(days.TotalSECADistanceBottom, QStringLiteral("411"));
    EXPECT_EQ(days.DistanceUnit, QStringLiteral("NM"));
    // 0.36 + 0.75 + 3.66 gives 4.77 days at sea. With the 4.00 days in port that makes 8.77 in
    // all.
    EXPECT_EQ(days.TotalSeaDuration, QStringLiteral("4.77"));
    EXPECT_EQ(days.TotalPortDuration, QStringLiteral("4.00"));
    EXPECT_EQ(days.TotalDuration, QStringLiteral("8.77"));
    EXPECT_EQ(days.DurationUnit, QStringLiteral("Days"));
    EXPECT_EQ(days.TotalPortCharge, QStringLiteral("21,876.54"));
    EXPECT_EQ(days.TotalArrival, TvyViewUtils::GetDisplayTimeString(kFixtureDeparture + 5.27, 4.0, false));
    EXPECT_EQ(days.TotalDeparture, TvyViewUtils::GetDisplayTimeString(kFixtureDeparture + 7.27, -5.0, false));

    const TvyPortTableTotalTexts hours = PortTableTotalTexts(*FFixture.Total, State(vyettHours), 0, 0);
    EXPECT_EQ(hours.TotalSeaDuration, QStringLiteral("114")) << "the sea total in hours has no decimals";
    EXPECT_EQ(hours.TotalPortDuration, QStringLiteral("96.00"));
    // The total is 8.77 days times 24 and keeps its two decimals. The sea part is 114.48 hours,
    // shown as 114.
    EXPECT_EQ(hours.TotalDuration, QStringLiteral("210.48"));
    EXPECT_EQ(hours.DurationUnit, QStringLiteral("Hours"));
}

TEST_F(PorttableViewCells, AnEditedRouteShowsThePreviousTotalInBracketsAndTheBottomTotalInRed)
{
    // An origin distance that differs from the current total marks the route as edited. The old
    // 1,500 then takes the top place in brackets, and the current 1,606 moves to the modified
    // field.
    FFixture.Total->SetOriginDistance(1500.2);
    const TvyPortTableTotalTexts texts = PortTableTotalTexts(*FFixture.Total, State(), 0, 0);
    EXPECT_EQ(texts.TotalDistanceTop, QStringLiteral("[1,500]"));
    EXPECT_EQ(texts.TotalDistanceModified, QStringLiteral("1,606   "));
    EXPECT_EQ(texts.TotalDistanceTopHint, QStringLiteral("Previous Distance"));
    EXPECT_TRUE(texts.TotalDistanceBottomRed);
    EXPECT_EQ(texts.TotalDistanceBottom, QStringLiteral("1,606"));

    // A total that was never filled shows a bare 0 without decimals.
    TvyPortTableTotal none;
    EXPECT_EQ(PortTableTotalTexts(none, State(), 0, 0).TotalDuration, QStringLiteral("0"));
}

TEST(PorttableViewLimits, PostedValuesStopAtTheColumnsLimits)
{
    struct Case
    {
        int Column;
        double Typed;
        double Posted;
    };
    // Each column is tried above its limit and at it or below, so a limit that is one too low
    // shows up as well as a missing one.
    const Case cases[] = {
        {cxgcWeather, 150, 99},
        {cxgcWeather, 99, 99},
        {cxgcSpeed, 150, 99},
        {cxgcSpeed, 12.5, 12.5},
        {cxgcPortDuration, 1000, 999},
        {cxgcPortDuration, 999, 999},
        {cxgcPortCharge, 10000000, 9999999},
        {cxgcPortCharge, 9999999, 9999999},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LimitPortTableValue(c.Column, c.Typed), c.Posted) << "column " << c.Column << " typed " << c.Typed;
    // The minus sign is refused, so a negative number cannot be typed. Control characters are
    // refused too, while digits pass.
    EXPECT_TRUE(IsRefusedNumericCharacter(QLatin1Char('-')));
    EXPECT_TRUE(IsRefusedNumericCharacter(QChar(22)));
    EXPECT_FALSE(IsRefusedNumericCharacter(QLatin1Char('5')));
}

TEST(PorttableViewFocusRules, OnlyTheNamedCellsTakeTheFocus)
{
    const std::vector<int> everyRow = {cxgcPortName, cxgcWeather, cxgcSpeed, cxgcPortDuration, cxgcPortCharge};
    // The loop covers all columns, so a column that becomes focusable by mistake fails here even
    // though no line names it.
    for (int column = 0; column < kPortTableColumnCount; ++column) {
        const bool inEveryRow = std::find(everyRow.begin(), everyRow.end(), column) != everyRow.end();
        EXPECT_EQ(IsPortTableCellFocusable(3, column), inEveryRow) << "column " << column;
    }
    // The first row has no incoming leg, so its weather and speed cells take no focus. Its
    // departure cell does, unlike in the later rows.
    EXPECT_FALSE(IsPortTableCellFocusable(0, cxgcWeather));
    EXPECT_FALSE(IsPortTableCellFocusable(0, cxgcSpeed));
    EXPECT_TRUE(IsPortTableCellFocusable(0, cxgcDeparture));
    EXPECT_FALSE(IsPortTableCellEditable(0, cxgcDeparture)) << "the departure opens its dialog instead";
}

TEST(PorttableViewSecaChoice, TheRowsOptionMapsToTheDialogsChoiceAndBack)
{
    // Two row options share one dialog choice, so the way back is not exact: vyesoSeca becomes the
    // regulation choice and returns as vyesoNone. The two other options survive the round trip.
    EXPECT_EQ(ToSECAOptionsChoice(vyesoNone), mtesoSECARagulation);
    EXPECT_EQ(ToSECAOptionsChoice(vyesoSeca), mtesoSECARagulation);
    EXPECT_EQ(ToSECAOptionsChoice(vyesoSecaInPort), mtesoInSECA);
    EXPECT_EQ(ToSECAOptionsChoice(vyesoSecaInComingRoute), mtesoInSECAonComingRoute);
    EXPECT_EQ(FromSECAOptionsChoice(mtesoSECARagulation), vyesoNone);
    EXPECT_EQ(FromSECAOptionsChoice(mtesoInSECA), vyesoSecaInPort);
    EXPECT_EQ(FromSECAOptionsChoice(mtesoInSECAonComingRoute), vyesoSecaInComingRoute);
}
