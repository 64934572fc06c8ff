#pragma once

// The rows of the port table as a Qt table model: the cell rules of
// vyPortTableCells.h behind the roles that the grid and its delegate read.

#include "vyPortTableCells.h"
#include "vyView.h"

#include <QAbstractTableModel>

#include <functional>

class TvyPortTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // The number a cell holds for its editor, and the kind of button drawn in it.
    static constexpr int ValueRole = Qt::UserRole + 1;
    static constexpr int ButtonRole = Qt::UserRole + 2;

    enum TCellButton {
        cbNone,
        cbInfo,
        cbPencil,
        cbCalendar,
        cbPassingPoint,
        cbNotSeca,
        cbSeca,
        cbSecaInComingRoute,
    };

    explicit TvyPortTableModel(QObject *AParent = nullptr);

    // Replaces the rows; the grid shows them at once.
    void SetRows(const TvyPortItemArray &ARows, const TvyPortTableDisplayState &AState);
    // New display settings for the same rows.
    void SetDisplayState(const TvyPortTableDisplayState &AState);
    const TvyPortTableDisplayState &DisplayState() const { return FState; }
    const TvyPortItemArray &Rows() const { return FRows; }
    const IvyPortTableItem *Row(int ARow) const;

    // A value typed into a cell and taken over, after the column's limit.
    std::function<void(int ARow, int AColumn, double AValue)> OnValuePosted;
    std::function<void(int ARow, const QString &AText)> OnPortNamePosted;

    int rowCount(const QModelIndex &AParent = QModelIndex()) const override;
    int columnCount(const QModelIndex &AParent = QModelIndex()) const override;
    QVariant data(const QModelIndex &AIndex, int ARole = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &AIndex, const QVariant &AValue, int ARole = Qt::EditRole) override;
    QVariant headerData(int ASection, Qt::Orientation AOrientation, int ARole = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &AIndex) const override;

    // The editor of the port name cell: info, pencil or plain text.
    TCellButton PortNameButton(int ARow) const;

private:
    TCellButton CellButton(int ARow, int AColumn) const;

    TvyPortItemArray FRows;
    TvyPortTableDisplayState FState;
};
