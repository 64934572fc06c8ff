#pragma once

// What each cell of the port table shows: its text, colours, hint and
// whether it takes the focus or input, and the texts of the totals. Kept
// apart from the widgets so that the rules read, and test, as a table.

#include "vyTypes.h"

#include <QColor>
#include <QString>

#include <array>
#include <optional>

enum TvyPortTableColumn : int {
    cxgcNo,
    cxgcPortName,
    cxgcPassingPoint,
    cxgcSecaOption,
    cxgcDistance,
    cxgcSecaDistance,
    cxgcWeather,
    cxgcSpeed,
    cxgcSeaDuration,
    cxgcPortDuration,
    cxgcPortCharge,
    cxgcArrival,
    cxgcDeparture,
};
inline constexpr int kPortTableColumnCount = cxgcDeparture + 1;

// Caption and fixed width of each column; the port name takes the rest (width 0).
struct TvyPortTableColumnInfo
{
    const char *Caption;
    int Width;
};
const TvyPortTableColumnInfo &PortTableColumnInfo(int AColumn);

namespace vycolor {
inline const QColor Yellow{0xFE, 0xFE, 0xCB};
inline const QColor Green{0xE2, 0xEF, 0xE2};
inline const QColor Selection{0xEE, 0xEE, 0xEE};
inline const QColor Blue{0xF3, 0xF5, 0xFF};
inline const QColor Pink{0xFF, 0xF7, 0xF7};
inline const QColor GridLeftLine{0x98, 0x98, 0x98};
inline const QColor RedText{0xFF, 0x00, 0x00};
inline const QColor GreenText{0x00, 0x80, 0x00};
inline const QColor BlueText{0x00, 0x00, 0xFF};
inline const QColor LinkText{0x23, 0x29, 0x2E};
} // namespace vycolor

// Everything besides the row that the cells depend on.
struct TvyPortTableDisplayState
{
    TvyeDistanceUnit DistanceUnit = vyeduNM;
    TvyeTimeType TimeType = vyettDays;
    TvyeDisplayTimeType DisplayTimeType = vyedttPortLocal;
    // The gap of the zone chosen in the time-zone box, and the PC's own gap.
    double ChosenZoneGap = 0.0;
    double PCTimeGap = 0.0;
    bool ShowPortTimeGap = false;
    bool ShowFullCountryName = false;
    // The value the header's default speed shows.
    double DefaultSpeed = 0.0;
};

// The gap at which times of a port with gap APortGap are shown.
double DisplayGap(const TvyPortTableDisplayState &AState, double APortGap);

struct TvyPortTableCell
{
    QString Text;
    std::optional<QColor> Foreground;
    std::optional<QColor> Background;
    QString Hint;
};

// The cell of row ARow (from 0) in the given column.
TvyPortTableCell PortTableCell(const IvyPortTableItem &AItem, int ARow, int AColumn,
                               const TvyPortTableDisplayState &AState);
// The number a numeric cell holds (converted to the shown unit), for editing.
double PortTableCellValue(const IvyPortTableItem &AItem, int AColumn, const TvyPortTableDisplayState &AState);

// Which cells take the focus and which take typed input.
bool IsPortTableCellFocusable(int ARow, int AColumn);
bool IsPortTableCellEditable(int ARow, int AColumn);
bool IsPortTableNumericColumn(int AColumn);
// A posted number above the column's limit becomes the limit.
double LimitPortTableValue(int AColumn, double AValue);
// Characters the numeric cells never take: the minus sign and Ctrl+V.
bool IsRefusedNumericCharacter(QChar ACharacter);

// The hint of the ECA option button of a row with the option.
QString SecaOptionHint(TvyeSECAOption AOption);

// The texts of the header and footer totals.
struct TvyPortTableTotalTexts
{
    QString TotalDistanceModified;
    QString TotalDistanceTop;
    QString TotalDistanceTopHint;
    QString TotalSECADistanceTop;
    QString TotalDistanceBottom;
    bool TotalDistanceBottomRed = false;
    QString TotalSECADistanceBottom;
    QString DistanceUnit;
    QString TotalSeaDuration;
    QString TotalPortDuration;
    QString TotalDuration;
    QString DurationUnit;
    QString TotalArrival;
    QString TotalDeparture;
    QString TotalPortCharge;
};

TvyPortTableTotalTexts PortTableTotalTexts(const IvyPortTableTotal &ATotal, const TvyPortTableDisplayState &AState,
                                           double AFirstPortTimeGap, double ALastPortTimeGap);
