#pragma once

// The grid of the port table: which cells take the focus, how Tab, the
// arrows, Enter and Escape move through the rows, the cell buttons and the
// dragging of rows. It changes no row itself: every action goes to the
// frame through the callbacks below.

#include "vyPortTableModel.h"

#include <QStyledItemDelegate>
#include <QTableView>

#include <functional>

class IvyPortFieldEntry;
class TvyPortTableGrid;

// The cell editors and the buttons drawn in cells.
class TvyPortTableDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit TvyPortTableDelegate(TvyPortTableGrid &AGrid);

    QWidget *createEditor(QWidget *AParent, const QStyleOptionViewItem &AOption,
                          const QModelIndex &AIndex) const override;
    void setEditorData(QWidget *AEditor, const QModelIndex &AIndex) const override;
    void setModelData(QWidget *AEditor, QAbstractItemModel *AModel, const QModelIndex &AIndex) const override;
    void paint(QPainter *APainter, const QStyleOptionViewItem &AOption, const QModelIndex &AIndex) const override;

    // Where the button of a cell is drawn and clicked.
    static QRect ButtonRect(const QRect &ACell, int AColumn);
    static void DrawButton(QPainter &APainter, const QRect &ARect, int AButton);

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    TvyPortTableGrid &FGrid;
};

class TvyPortTableGrid : public QTableView
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 19;

    TvyPortTableGrid(TvyPortTableModel &AModel, QWidget *AParent);

    TvyPortTableModel &PortModel() { return FModel; }
    IvyPortFieldEntry *Entry = nullptr;
    // True while the frame refreshes: clicks on cells are ignored then.
    std::function<bool()> IsUpdating;

    // Raised after the focus rules, when the focused row changed.
    std::function<void(int ARow)> OnFocusedRowChanged;
    std::function<void()> OnCalendarRequest;
    std::function<void(int ARow)> OnSecaCellClick;
    std::function<void(int ARow)> OnPassingPointClick;
    std::function<void(int ARow, int AButton)> OnPortButtonClick;
    std::function<void(int AFromRow, int AToRow)> OnRowDropped;

    int FocusedRow() const;
    int FocusedColumn() const;
    // Focuses the cell; the focus rules still apply.
    void FocusCell(int ARow, int AColumn);
    // A posted editor that Enter closed: on to the next row when there is one.
    void FocusNextRowAfterEnter();
    // Whether the editor is still the open editor of its cell (a refresh closes it).
    bool OwnsEditor(QWidget *AEditor) const;

    // The steps of a row drag, as the drag events run them.
    void BeginRowDrag();
    void DragOverRow(int ARow);
    void DropOnFocusedRow();
    int DragIndex() const { return FDragIndex; }

    QModelIndex moveCursor(CursorAction ACursorAction, Qt::KeyboardModifiers AModifiers) override;

    // Columns fitted to the width: the port name takes what the others
    // leave, but never less than its caption needs.
    void FitColumns();
    int MinimumPortNameWidth() const;

protected:
    void currentChanged(const QModelIndex &ACurrent, const QModelIndex &APrevious) override;
    void closeEditor(QWidget *AEditor, QAbstractItemDelegate::EndEditHint AHint) override;
    void keyPressEvent(QKeyEvent *AEvent) override;
    void resizeEvent(QResizeEvent *AEvent) override;
    void mousePressEvent(QMouseEvent *AEvent) override;
    void startDrag(Qt::DropActions ASupportedActions) override;
    void dragEnterEvent(QDragEnterEvent *AEvent) override;
    void dragMoveEvent(QDragMoveEvent *AEvent) override;
    void dropEvent(QDropEvent *AEvent) override;

private:
    QModelIndex FocusableTarget(const QModelIndex &ACurrent, const QModelIndex &APrevious) const;
    QModelIndex NextFocusableCell(int ARow, int AColumn, bool AForward) const;
    bool HandleCellClick(const QModelIndex &AIndex, const QPoint &APosition);

    TvyPortTableModel &FModel;
    TvyPortTableDelegate FDelegate;
    bool FFixingFocus = false;
    int FDragIndex = -1;
};
