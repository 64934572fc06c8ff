/*
 * Serves the port table's rows to the grid by Qt roles, and turns what the editors post into
 * callbacks. The row array and the display state are held side by side, and nearly every answer is
 * worked out from the two on request, so no formatted text is kept. Edits take the other way:
 * setData() parses and limits the text and hands the result to OnValuePosted or OnPortNamePosted
 * without touching the rows. A changed value therefore shows up only once rows are set again or
 * the row objects themselves change.
 */
#include "vyPortTableModel.h"

#include "vyNumberText.h"

#include <QFont>

TvyPortTableModel::TvyPortTableModel(QObject *AParent) : QAbstractTableModel(AParent)
{}

void TvyPortTableModel::SetRows(const TvyPortItemArray &ARows, const TvyPortTableDisplayState &AState)
{
    beginResetModel();
    FRows = ARows;
    FState = AState;
    endResetModel();
}

// The reset in SetRows() is avoided here: the rows stay the same, so reporting every cell as
// changed repaints them while the view keeps its current cell. With no rows the last row would be
// 0 - 1 = -1, which makes no valid index, hence the guard.
void TvyPortTableModel::SetDisplayState(const TvyPortTableDisplayState &AState)
{
    FState = AState;
    if (!FRows.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// The pointer is lent by the row array and must not be kept across SetRows(). Any index out of
// range gives null, which lets callers probe a neighbour such as ARow - 1 without checking first.
const IvyPortTableItem *TvyPortTableModel::Row(int ARow) const
{
    if (ARow < 0 || ARow >= rowCount())
        return nullptr;
    return FRows.at(static_cast<std::size_t>(ARow)).get();
}

int TvyPortTableModel::rowCount(const QModelIndex &AParent) const
{
    return AParent.isValid() ? 0 : static_cast<int>(FRows.size());
}

int TvyPortTableModel::columnCount(const QModelIndex &AParent) const
{
    return AParent.isValid() ? 0 : kPortTableColumnCount;
}

TvyPortTableModel::TCellButton TvyPortTableModel::PortNameButton(int ARow) const
{
    const IvyPortTableItem *row = Row(ARow);
    if (row == nullptr)
        return cbNone;
    // Among the empty rows only the first after a port offers the pencil. With ports in rows 0 and
    // 1 and rows 2 and 3 empty, row 2 gets it and row 3 does not, because the row above it is
    // empty too. Row 0 has no row above, so it is tested on its own.
    if (!row->IsExistPort()) {
        const IvyPortTableItem *above = Row(ARow - 1);
        return ARow == 0 || (above != nullptr && above->IsExistPort()) ? cbPencil : cbNone;
    }
    switch (row->GetPortData()->GetPortType()) {
    case vyeptPort:
        return cbInfo;
    case vyeptCoordinates:
    case vyeptArea:
        return cbPencil;
    case vyeptCustomPort:
        break;
    }
    return cbNone;
}

// Expects an existing row: data() has already turned away the others, and the passing point and
// SECA cases use the row without a check.
TvyPortTableModel::TCellButton TvyPortTableModel::CellButton(int ARow, int AColumn) const
{
    const IvyPortTableItem *row = Row(ARow);
    switch (AColumn) {
    case cxgcPortName:
        return PortNameButton(ARow);
    case cxgcDeparture:
        return ARow == 0 ? cbCalendar : cbNone;
    case cxgcPassingPoint:
        return row->IsExistPort() && row->GetRPChanged() ? cbPassingPoint : cbNone;
    case cxgcSecaOption:
        if (!row->IsExistPort())
            return cbNone;
        switch (row->GetSECAOption()) {
        case vyesoNone:
            return cbNotSeca;
        case vyesoSeca:
        case vyesoSecaInPort:
            return cbSeca;
        case vyesoSecaInComingRoute:
            return cbSecaInComingRoute;
        }
        return cbNone;
    default:
        return cbNone;
    }
}

QVariant TvyPortTableModel::data(const QModelIndex &AIndex, int ARole) const
{
    const IvyPortTableItem *row = Row(AIndex.row());
    if (row == nullptr)
        return {};
    const int column = AIndex.column();
    switch (ARole) {
    case Qt::DisplayRole:
        return PortTableCell(*row, AIndex.row(), column, FState).Text;
    // The port name is edited as the text shown, while the other columns give their editor the
    // bare value instead of the formatted cell.
    case Qt::EditRole:
        if (column == cxgcPortName)
            return PortTableCell(*row, AIndex.row(), column, FState).Text;
        return PortTableCellValue(*row, column, FState);
    case ValueRole:
        return PortTableCellValue(*row, column, FState);
    case Qt::ForegroundRole: {
        const auto colour = PortTableCell(*row, AIndex.row(), column, FState).Foreground;
        return colour ? QVariant(*colour) : QVariant();
    }
    case Qt::BackgroundRole: {
        const auto colour = PortTableCell(*row, AIndex.row(), column, FState).Background;
        return colour ? QVariant(*colour) : QVariant();
    }
    case Qt::ToolTipRole: {
        const QString hint = PortTableCell(*row, AIndex.row(), column, FState).Hint;
        return hint.isEmpty() ? QVariant() : QVariant(hint);
    }
    case Qt::TextAlignmentRole:
        if (column == cxgcNo || column == cxgcArrival || column == cxgcDeparture)
            return QVariant(Qt::AlignCenter);
        if (column == cxgcPortName)
            return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    case ButtonRole:
        return static_cast<int>(CellButton(AIndex.row(), column));
    default:
        return {};
    }
}

// True means the input was taken, even when no callback is set. False leaves everything as it was:
// another role, a missing row, a column that is neither port name nor numeric, or text that does
// not parse.
bool TvyPortTableModel::setData(const QModelIndex &AIndex, const QVariant &AValue, int ARole)
{
    if (ARole != Qt::EditRole || Row(AIndex.row()) == nullptr)
        return false;
    const int column = AIndex.column();
    if (column == cxgcPortName) {
        if (OnPortNamePosted)
            OnPortNamePosted(AIndex.row(), AValue.toString());
        return true;
    }
    if (!IsPortTableNumericColumn(column))
        return false;
    // An empty value passes without its limit and posts as nothing typed: 0.
    const QString text = AValue.toString();
    double value = 0.0;
    if (!text.trimmed().isEmpty()) {
        if (!ParseEditorNumber(text, value))
            return false;
        // The limit is applied before posting, so the receiver gets the limited number and not the
        // one typed.
        value = LimitPortTableValue(column, value);
    }
    if (OnValuePosted)
        OnValuePosted(AIndex.row(), column, value);
    return true;
}

QVariant TvyPortTableModel::headerData(int ASection, Qt::Orientation AOrientation, int ARole) const
{
    if (AOrientation != Qt::Horizontal || ASection < 0 || ASection >= kPortTableColumnCount)
        return {};
    switch (ARole) {
    case Qt::DisplayRole:
        return QString::fromLatin1(PortTableColumnInfo(ASection).Caption);
    case Qt::ToolTipRole:
        return ASection == cxgcWeather ? QVariant(QStringLiteral("Weather Factor")) : QVariant();
    case Qt::FontRole:
        if (ASection == cxgcPortName) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    default:
        return {};
    }
}

Qt::ItemFlags TvyPortTableModel::flags(const QModelIndex &AIndex) const
{
    // The invalid index stands for the area outside the cells; it accepts drops, so a dragged row
    // can also be released there.
    if (!AIndex.isValid())
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    if (IsPortTableCellEditable(AIndex.row(), AIndex.column()))
        result |= Qt::ItemIsEditable;
    return result;
}
