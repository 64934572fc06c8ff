/*
 * Works out what the port table shows and which cells accept input, from a row item and the
 * display settings, without keeping state of its own. PortTableCell handles the text columns
 * directly; for the numeric ones it sets colours, takes the number from PortTableCellValue and
 * formats it for text and hint. Units, hours or days and the time zone are applied only here, on
 * the way to the screen. PortTableTotalTexts does the same for the totals, through the same
 * DisplayGap and unit conversion.
 */
#include "vyPortTableCells.h"

#include "vyNumberText.h"
#include "vyViewUtils.h"

#include <cmath>

namespace {

// Read by column index, so the order of the entries has to follow the cxgc constants.
constexpr std::array<TvyPortTableColumnInfo, kPortTableColumnCount> kColumns{{
    {"No", 20},
    {"Port Name or Coordinates", 0},
    {"", 23},
    {"", 23},
    {"Distance TTL", 75},
    {"ECA", 55},
    {"W.F", 53},
    {"Speed", 50},
    {"Sea", 55},
    {"Port", 50},
    {"Port Charge", 73},
    {"Arrival", 115},
    {"Departure", 115},
}};

// The numeric columns hold currency values: four decimal places.
double AsCurrency(double AValue)
{
    // Also used before comparing values, so that differences beyond the fourth place do not count.
    // 12.34567 becomes 12.3457.
    return std::round(AValue * 10000.0) / 10000.0;
}

double Duration(double ADays, TvyeTimeType ATimeType)
{
    // Durations come in as days: 1.5 days give 36 in hours.
    return ATimeType == vyettHours ? ADays * 24.0 : ADays;
}

bool IsIncomingLegColumn(int AColumn)
{
    // These columns describe the leg that leads to the row's port. The first row has no such leg,
    // and PortTableCell leaves their text blank there.
    return AColumn == cxgcDistance || AColumn == cxgcSecaDistance || AColumn == cxgcWeather || AColumn == cxgcSpeed
           || AColumn == cxgcSeaDuration;
}

QString NumericText(int AColumn, double AValue)
{
    switch (AColumn) {
    case cxgcDistance:
    case cxgcSecaDistance:
        return FormatGrouped(AValue, 0);
    case cxgcWeather:
        return FormatGrouped(AValue, 0) + QLatin1Char('%');
    default:
        return FormatGrouped(AValue, 2);
    }
}

QString DistanceHint(double AValue)
{
    // Gives the decimals that the cell rounds away; a zero distance has no hint.
    return AValue != 0.0 ? FormatGrouped(AValue, 4) : QString();
}

std::optional<QColor> PortNameColour(const IvyPortData &APort)
{
    switch (APort.GetPortType()) {
    case vyeptCoordinates:
        return vycolor::GreenText;
    case vyeptArea:
        return vycolor::RedText;
    case vyeptCustomPort:
        return vycolor::BlueText;
    case vyeptPort:
        break;
    }
    // An ordinary port sets no colour of its own, so the cell's foreground stays unset.
    return std::nullopt;
}

QColor TimeBackground(TvyeDisplayTimeType AType)
{
    switch (AType) {
    case vyedttPortLocal:
        return vycolor::Pink;
    case vyedttPCTime:
        return vycolor::Blue;
    case vyedttUTC:
        break;
    }
    return vycolor::Yellow;
}

// Sets colours only, and runs before PortTableCell decides whether the cell stays blank, so empty
// cells still get their background.
void ColourNumericCell(TvyPortTableCell &ACell, const IvyPortTableItem &AItem, int ARow, int AColumn,
                       const TvyPortTableDisplayState &AState)
{
    const bool hasPort = AItem.IsExistPort();
    const _DISTANCE_DATA leg = AItem.GetDistanceData();
    switch (AColumn) {
    case cxgcDistance:
        ACell.Background = vycolor::Yellow;
        if (hasPort && (AItem.GetRPChanged() || AItem.GetRouteChanged()))
            ACell.Foreground = vycolor::RedText;
        break;
    case cxgcSecaDistance:
        ACell.Background = vycolor::Green;
        // Red marks a value changed by hand, or a leg wholly inside the area whose stored distance
        // differs from the full one. In that second case PortTableCellValue shows the full
        // distance, not the stored one.
        if (hasPort
            && (AItem.GetIsSecaModified()
                || (AItem.GetSECAOption() == vyesoSecaInComingRoute && leg.SecaDistance != leg.Distance)))
            ACell.Foreground = vycolor::RedText;
        break;
    case cxgcSeaDuration:
        ACell.Background = vycolor::Yellow;
        break;
    case cxgcWeather:
    case cxgcSpeed:
        // In the first row both columns are only shaded. Elsewhere a speed turns red when it
        // differs from the default after rounding, so 14.00001 still equals 14.
        if (ARow == 0)
            ACell.Background = vycolor::Blue;
        else if (AColumn == cxgcSpeed && AsCurrency(AItem.GetSpeed()) != AsCurrency(AState.DefaultSpeed))
            ACell.Foreground = vycolor::RedText;
        break;
    default:
        break;
    }
}

} // namespace

const TvyPortTableColumnInfo &PortTableColumnInfo(int AColumn)
{
    // at() throws for an index outside the table; a negative one turns into a huge unsigned number
    // and is caught as well.
    return kColumns.at(static_cast<std::size_t>(AColumn));
}

// Only port local time uses the port's own gap; the UTC setting takes the gap of the chosen zone.
double DisplayGap(const TvyPortTableDisplayState &AState, double APortGap)
{
    switch (AState.DisplayTimeType) {
    case vyedttPortLocal:
        return APortGap;
    case vyedttPCTime:
        return AState.PCTimeGap;
    case vyedttUTC:
        break;
    }
    return AState.ChosenZoneGap;
}

// Distances are converted to the display unit before they are rounded, so the rounding applies to
// the number shown. Columns without a number give 0.
double PortTableCellValue(const IvyPortTableItem &AItem, int AColumn, const TvyPortTableDisplayState &AState)
{
    const _DISTANCE_DATA leg = AItem.GetDistanceData();
    const double distance = TvyViewUtils::ConvertDistanceByUnit(AState.DistanceUnit, leg.Distance);
    switch (AColumn) {
    case cxgcDistance:
        return AsCurrency(distance);
    case cxgcSecaDistance:
        // When the whole incoming leg lies inside the area, its full distance counts and the
        // stored part is not read.
        return AsCurrency(AItem.GetSECAOption() == vyesoSecaInComingRoute
                              ? distance
                              : TvyViewUtils::ConvertDistanceByUnit(AState.DistanceUnit, leg.SecaDistance));
    case cxgcWeather:
        return AItem.GetWeatherFactor();
    case cxgcSpeed:
        return AsCurrency(AItem.GetSpeed());
    case cxgcSeaDuration:
        return AsCurrency(Duration(AItem.GetSeaDays(), AState.TimeType));
    case cxgcPortDuration:
        return AsCurrency(Duration(AItem.GetPortDays(), AState.TimeType));
    case cxgcPortCharge:
        return AsCurrency(AItem.GetPortCharge());
    default:
        return 0.0;
    }
}

TvyPortTableCell PortTableCell(const IvyPortTableItem &AItem, int ARow, int AColumn,
                               const TvyPortTableDisplayState &AState)
{
    TvyPortTableCell cell;
    // Null for a row without a port. Such a row can still show numbers, so the code below tests
    // the port and the value separately.
    const std::shared_ptr<IvyPortData> port = AItem.IsExistPort() ? AItem.GetPortData() : nullptr;
    switch (AColumn) {
    case cxgcNo:
        cell.Text = QString::number(ARow + 1);
        cell.Background = vycolor::Selection;
        return cell;
    case cxgcPortName:
        if (port) {
            cell.Text = TvyViewUtils::GetDisplayPortName(*port, AState.ShowPortTimeGap, AState.ShowFullCountryName);
            cell.Foreground = PortNameColour(*port);
        }
        return cell;
    case cxgcPassingPoint:
        return cell;
    case cxgcSecaOption:
        if (port)
            cell.Hint = SecaOptionHint(AItem.GetSECAOption());
        return cell;
    case cxgcArrival:
    case cxgcDeparture:
        cell.Background = TimeBackground(AState.DisplayTimeType);
        if (port) {
            const delphi::TDateTime time = AColumn == cxgcArrival ? AItem.GetArrival() : AItem.GetDeparture();
            // The time is shifted by this port's gap only in port local mode, so neighbouring rows
            // can then be shown in different zones.
            cell.Text = TvyViewUtils::GetDisplayTimeString(time, DisplayGap(AState, port->GetTimeGap()), false);
        }
        return cell;
    default:
        break;
    }
    ColourNumericCell(cell, AItem, ARow, AColumn, AState);
    const double value = PortTableCellValue(AItem, AColumn, AState);
    // Leg values are blank in the first row whatever they are. Elsewhere a zero is blank only
    // without a port: a charge of 500 shows even then, and a row with a port shows its zeros.
    if ((ARow == 0 && IsIncomingLegColumn(AColumn)) || (!port && value == 0.0))
        return cell;
    cell.Text = NumericText(AColumn, value);
    // The hint is made from the same value as the text but with more decimals, so the user can see
    // what the rounded cell hides.
    if (AColumn == cxgcDistance || AColumn == cxgcSecaDistance)
        cell.Hint = DistanceHint(value);
    else if (AColumn == cxgcSeaDuration && value != 0.0)
        cell.Hint = delphi::FloatToStr(value);
    return cell;
}

bool IsPortTableCellFocusable(int ARow, int AColumn)
{
    switch (AColumn) {
    case cxgcPortName:
    case cxgcPortDuration:
    case cxgcPortCharge:
        return true;
    case cxgcWeather:
    case cxgcSpeed:
        // Weather and speed belong to the incoming leg, so the first row does not offer them.
        return ARow != 0;
    case cxgcDeparture:
        // Departure takes the focus in the first row only.
        return ARow == 0;
    default:
        return false;
    }
}

bool IsPortTableCellEditable(int ARow, int AColumn)
{
    // The first row's departure can be focused but not edited in the cell; otherwise the two rules
    // agree.
    return AColumn != cxgcDeparture && IsPortTableCellFocusable(ARow, AColumn);
}

bool IsPortTableNumericColumn(int AColumn)
{
    return AColumn == cxgcWeather || AColumn == cxgcSpeed || AColumn == cxgcPortDuration || AColumn == cxgcPortCharge;
}

// Caps a value at its column's maximum, so a speed of 120 becomes 99. There is no lower limit
// here: negative values pass through unchanged.
double LimitPortTableValue(int AColumn, double AValue)
{
    switch (AColumn) {
    case cxgcWeather:
    case cxgcSpeed:
        return std::min(AValue, 99.0);
    case cxgcPortDuration:
        return std::min(AValue, 999.0);
    case cxgcPortCharge:
        return std::min(AValue, 9999999.0);
    default:
        return AValue;
    }
}

bool IsRefusedNumericCharacter(QChar ACharacter)
{
    return ACharacter == QLatin1Char('-') || ACharacter == QChar(22);
}

QString SecaOptionHint(TvyeSECAOption AOption)
{
    switch (AOption) {
    case vyesoNone:
        return QStringLiteral("This port is not in ECA.\nIt is calculated with high sulfur bunker.");
    // Both values share one text; the hint does not tell them apart.
    case vyesoSeca:
    case vyesoSecaInPort:
        return QStringLiteral(
            "This port and some of coming route is in ECA.\nECA Port and route are calculated with low sulfur bunker.");
    case vyesoSecaInComingRoute:
        break;
    }
    return QStringLiteral(
        "This port and all coming route is in ECA.\nECA port and route are calculated with low sulfur bunker.");
}

TvyPortTableTotalTexts PortTableTotalTexts(const IvyPortTableTotal &ATotal, const TvyPortTableDisplayState &AState,
                                           double AFirstPortTimeGap, double ALastPortTimeGap)
{
    // Totals come in nautical miles and are shown as whole numbers in the chosen unit.
    const auto fmt = [&AState](double ANauticalMiles) {
        return FormatGrouped(TvyViewUtils::ConvertDistanceByUnit(AState.DistanceUnit, ANauticalMiles), 0);
    };
    TvyPortTableTotalTexts texts;
    texts.TotalSECADistanceTop = QStringLiteral("   (") + fmt(ATotal.GetSECAValue()) + QLatin1Char(')');
    // An origin distance above zero means that there is an earlier total to compare with. With
    // origin 5000 and distance 5200, the top shows 5000 in square brackets, the modified text
    // shows 5200 and the bottom is marked red. Without one, the top and bottom both show the
    // current distance.
    if (ATotal.GetOriginDistance() <= 0.0) {
        texts.TotalDistanceTop = fmt(ATotal.GetDistanceValue());
        texts.TotalDistanceTopHint = QStringLiteral("Current Distance");
    } else {
        texts.TotalDistanceTop = QLatin1Char('[') + fmt(ATotal.GetOriginDistance()) + QLatin1Char(']');
        texts.TotalDistanceModified = fmt(ATotal.GetDistanceValue()) + QStringLiteral("   ");
        texts.TotalDistanceBottomRed = true;
        texts.TotalDistanceTopHint = QStringLiteral("Previous Distance");
    }
    texts.TotalDistanceBottom = fmt(ATotal.GetDistanceValue());
    texts.TotalSECADistanceBottom = fmt(ATotal.GetSECAValue());
    texts.DistanceUnit = TvyViewUtils::GetDistanceUnitString(AState.DistanceUnit, false);

    const bool hours = AState.TimeType == vyettHours;
    const double factor = hours ? 24.0 : 1.0;
    // Sea time drops its decimals in hours but keeps two in days: 3.5 days show as 84 hours. Port
    // time keeps two in both.
    texts.TotalSeaDuration = FormatGrouped(ATotal.GetSeaDays() * factor, hours ? 0 : 2);
    texts.TotalPortDuration = FormatGrouped(ATotal.GetPortDays() * factor, 2);
    // A total of zero or less is written as a bare 0, without decimals.
    texts.TotalDuration =
        ATotal.GetTotalDays() <= 0.0 ? QStringLiteral("0") : FormatGrouped(ATotal.GetTotalDays() * factor, 2);
    texts.DurationUnit = hours ? QStringLiteral("Hours") : QStringLiteral("Days");

    // The two port gaps matter only in port local time; in the other modes DisplayGap ignores
    // them, and arrival and departure share one zone.
    texts.TotalArrival =
        TvyViewUtils::GetDisplayTimeString(ATotal.GetArrival(), DisplayGap(AState, AFirstPortTimeGap), false);
    texts.TotalDeparture =
        TvyViewUtils::GetDisplayTimeString(ATotal.GetDeparture(), DisplayGap(AState, ALastPortTimeGap), false);
    texts.TotalPortCharge = FormatGrouped(ATotal.GetPortCharge(), 2);
    return texts;
}
