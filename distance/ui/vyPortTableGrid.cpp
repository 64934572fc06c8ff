/*
 * Paints and edits the cells of the port table and decides where the focus may rest. The delegate
 * draws the glyph buttons, opens a line editor for a cell and hands its text to the model; the
 * grid turns clicks, keys and row drags into callbacks. Such a callback may refresh the table
 * while an editor is open, so both sides ask OwnsEditor before they commit or close. Focus moves
 * end in currentChanged, which redirects them from cells that cannot hold the focus and reports a
 * new row. During a drag the focused row follows the pointer.
 */
#include "vyPortTableGrid.h"

#include "HandlerGuard.h"
#include "vyPortTableEntry.h"

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpressionValidator>
#include <QResizeEvent>

#include <algorithm>

namespace {

// Every editor carries its row and column under these two names, because the key filter and
// OwnsEditor receive only the widget and have to find its cell again.
constexpr const char *kRowProperty = "portTableRow";
constexpr const char *kColumnProperty = "portTableColumn";
constexpr const char *kRowMimeType = "application/x-distance-port-table-row";
constexpr int kCellButtonWidth = 18;
// The number and glyph-button columns keep their width whatever the room.
constexpr int kNarrowColumnWidth = 23;
constexpr int kPortNameCaptionPadding = 8;

// The limit counts characters, the decimal separator included: with two decimals, 6 allows up to
// 999.99 and 10 up to 9999999.99. The weather factor takes whole numbers, so 3 means up to 999.
int MaximumLength(int AColumn)
{
    switch (AColumn) {
    case cxgcWeather:
        return 3;
    case cxgcSpeed:
    case cxgcPortDuration:
        return 6;
    case cxgcPortCharge:
        return 10;
    default:
        return 100;
    }
}

// Qt reports the main key as Key_Return and the one on the number pad as Key_Enter; both have to
// count.
bool IsEnterKey(int AKey)
{
    return AKey == Qt::Key_Enter || AKey == Qt::Key_Return;
}

// Draws the glyph with the same routine as the cell, so the button inside an open editor looks
// like the one it covers.
QPixmap ButtonPicture(int AButton)
{
    QPixmap picture(16, 16);
    // A new pixmap has undefined content, so it is cleared before anything is drawn on it.
    picture.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is returned; a pixmap should not be
        // copied while a painter is active on it.
        QPainter painter(&picture);
        TvyPortTableDelegate::DrawButton(painter, picture.rect(), AButton);
    }
    return picture;
}

} // namespace

// The grid is the QObject parent and also holds the delegate as a member. The member is destroyed
// first and leaves the parent's child list, so it is not deleted twice.
TvyPortTableDelegate::TvyPortTableDelegate(TvyPortTableGrid &AGrid) : QStyledItemDelegate(&AGrid), FGrid(AGrid)
{}

// Painting and hit testing share this rectangle, so the glyph and its click area stay together.
// Port name and departure keep an 18 pixel strip at the right for it, other columns give the whole
// cell. QRect::right() is the last pixel inside, hence the + 1: a cell over 0 to 99 gets a strip
// over 82 to 99.
QRect TvyPortTableDelegate::ButtonRect(const QRect &ACell, int AColumn)
{
    if (AColumn == cxgcPortName || AColumn == cxgcDeparture)
        return QRect(ACell.right() - kCellButtonWidth + 1, ACell.top(), kCellButtonWidth, ACell.height());
    return ACell;
}

void TvyPortTableDelegate::DrawButton(QPainter &APainter, const QRect &ARect, int AButton)
{
    using Model = TvyPortTableModel;
    // The glyph is 13 by 13 around the integer centre. For the 16 by 16 editor picture that centre
    // is (7, 7), so it spans 0.5 to 13.5 and is not clipped.
    const QRectF glyph = QRectF(ARect.center() - QPointF(6.5, 6.5), QSizeF(13, 13));
    // One painter serves many cells, so pen, brush and antialiasing are restored at the end; every
    // case leaves by break to reach that restore.
    APainter.save();
    APainter.setRenderHint(QPainter::Antialiasing);
    switch (AButton) {
    case Model::cbInfo:
        APainter.setPen(Qt::NoPen);
        APainter.setBrush(QColor(52, 120, 200));
        APainter.drawEllipse(glyph);
        APainter.setPen(QPen(Qt::white, 2));
        APainter.drawLine(glyph.center() + QPointF(0, -1), glyph.center() + QPointF(0, 4));
        APainter.drawPoint(glyph.center() + QPointF(0, -4));
        break;
    case Model::cbPencil: {
        APainter.setPen(QPen(QColor(90, 70, 40), 1));
        APainter.setBrush(QColor(240, 180, 60));
        QPainterPath pencil;
        pencil.moveTo(glyph.left() + 1, glyph.bottom() - 1);
        pencil.lineTo(glyph.left() + 3, glyph.bottom() - 5);
        pencil.lineTo(glyph.right() - 3, glyph.top() + 1);
        pencil.lineTo(glyph.right() - 1, glyph.top() + 3);
        pencil.lineTo(glyph.left() + 5, glyph.bottom() - 3);
        pencil.closeSubpath();
        APainter.drawPath(pencil);
        break;
    }
    case Model::cbCalendar:
        APainter.setPen(QColor(110, 110, 110));
        APainter.setBrush(Qt::white);
        APainter.drawRect(glyph.adjusted(0.5, 1.5, -0.5, -0.5));
        APainter.fillRect(QRectF(glyph.left() + 1, glyph.top() + 2, glyph.width() - 2, 3), QColor(200, 60, 50));
        break;
    case Model::cbPassingPoint:
        APainter.setPen(QPen(QColor(200, 60, 50), 1.5));
        APainter.drawLine(glyph.bottomLeft() + QPointF(2, -2), glyph.center());
        APainter.drawLine(glyph.center(), glyph.topRight() + QPointF(-2, 2));
        APainter.setBrush(QColor(200, 60, 50));
        APainter.drawEllipse(glyph.center(), 2.5, 2.5);
        break;
    case Model::cbNotSeca:
        APainter.setPen(QPen(QColor(150, 150, 150), 1.5));
        APainter.setBrush(Qt::NoBrush);
        APainter.drawEllipse(glyph.adjusted(1, 1, -1, -1));
        break;
    case Model::cbSeca:
        APainter.setPen(QPen(QColor(40, 140, 60), 1.5));
        APainter.setBrush(Qt::NoBrush);
        APainter.drawEllipse(glyph.adjusted(1, 1, -1, -1));
        APainter.setBrush(QColor(40, 140, 60));
        // Pie angles count in sixteenths of a degree, anticlockwise from three o'clock: starting
        // at 90 and sweeping 180 fills the left half. That sets this state apart from the empty
        // ring above and the full disc below.
        APainter.drawPie(glyph.adjusted(1, 1, -1, -1), 90 * 16, 180 * 16);
        break;
    case Model::cbSecaInComingRoute:
        APainter.setPen(Qt::NoPen);
        APainter.setBrush(QColor(40, 140, 60));
        APainter.drawEllipse(glyph.adjusted(1, 1, -1, -1));
        break;
    default:
        break;
    }
    APainter.restore();
}

void TvyPortTableDelegate::paint(QPainter *APainter, const QStyleOptionViewItem &AOption,
                                 const QModelIndex &AIndex) const
{
    QStyleOptionViewItem option = AOption;
    const QVariant foreground = AIndex.data(Qt::ForegroundRole);
    // Rows are selected as a whole, and the style draws selected text in HighlightedText. Without
    // this copy a cell would lose the model's own colour as soon as its row is selected.
    if (foreground.isValid())
        option.palette.setColor(QPalette::HighlightedText, foreground.value<QColor>());
    const int button = AIndex.data(TvyPortTableModel::ButtonRole).toInt();
    const QRect buttonRect = ButtonRect(option.rect, AIndex.column());
    // The text gives up the strip so that it does not run under the glyph. A button that fills its
    // cell is left out, since the rectangle would become empty and the cell background would not
    // be painted. The button rectangle has to be taken before this change.
    if (button != TvyPortTableModel::cbNone && buttonRect != option.rect)
        option.rect.setRight(buttonRect.left() - 1);
    QStyledItemDelegate::paint(APainter, option, AIndex);
    if (button != TvyPortTableModel::cbNone)
        DrawButton(*APainter, buttonRect, button);
}

QWidget *TvyPortTableDelegate::createEditor(QWidget *AParent, const QStyleOptionViewItem &AOption,
                                            const QModelIndex &AIndex) const
{
    Q_UNUSED(AOption);
    const int row = AIndex.row();
    const int column = AIndex.column();
    auto *editor = new QLineEdit(AParent);
    editor->setFrame(false);
    editor->setProperty(kRowProperty, row);
    editor->setProperty(kColumnProperty, column);
    editor->setMaxLength(MaximumLength(column));
    if (IsPortTableNumericColumn(column)) {
        editor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Both patterns accept empty text, so a value can be cleared. The second takes 12, 12.5
        // and 12,50 but refuses 12.345 and any sign.
        const QString pattern =
            column == cxgcWeather ? QStringLiteral("[0-9]*") : QStringLiteral("[0-9]*([.,][0-9]{0,2})?");
        editor->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), editor));
        return editor;
    }
    const int button = FGrid.PortModel().PortNameButton(row);
    if (button != TvyPortTableModel::cbNone) {
        QAction *action = editor->addAction(QIcon(ButtonPicture(button)), QLineEdit::TrailingPosition);
        // Row and button are captured as they are when the editor opens. The grid is the context
        // object, so the connection ends with it.
        connect(action, &QAction::triggered, &FGrid, [this, row, button] {
            if (FGrid.OnPortButtonClick)
                RunGuarded(&FGrid, [this, row, button] { FGrid.OnPortButtonClick(row, button); });
        });
    }
    // textEdited fires for typing but not for setText, so filling the editor in setEditorData does
    // not reach the port field controller.
    connect(editor, &QLineEdit::textEdited, &FGrid, [this, row](const QString &AText) {
        if (FGrid.Entry != nullptr)
            RunGuarded(&FGrid, [this, row, AText] { FGrid.Entry->EditorTextChanged(row, AText); });
    });
    return editor;
}

void TvyPortTableDelegate::setEditorData(QWidget *AEditor, const QModelIndex &AIndex) const
{
    auto *editor = qobject_cast<QLineEdit *>(AEditor);
    if (editor == nullptr)
        return;
    const int column = AIndex.column();
    if (!IsPortTableNumericColumn(column)) {
        editor->setText(AIndex.data(Qt::EditRole).toString());
        return;
    }
    // Reads the number itself and not the display text. Zero opens an empty editor, so the user
    // can type at once; 12.5 opens as 12.50 and a weather factor of 4 as 4.
    const double value = AIndex.data(TvyPortTableModel::ValueRole).toDouble();
    editor->setText(value == 0.0 ? QString() : QString::number(value, 'f', column == cxgcWeather ? 0 : 2));
}

void TvyPortTableDelegate::setModelData(QWidget *AEditor, QAbstractItemModel *AModel, const QModelIndex &AIndex) const
{
    if (auto *editor = qobject_cast<QLineEdit *>(AEditor))
        AModel->setData(AIndex, editor->text(), Qt::EditRole);
}

bool TvyPortTableDelegate::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    auto *editor = qobject_cast<QLineEdit *>(AWatched);
    if (editor == nullptr || AEvent->type() != QEvent::KeyPress)
        return QStyledItemDelegate::eventFilter(AWatched, AEvent);
    auto *key = static_cast<QKeyEvent *>(AEvent);
    const int row = editor->property(kRowProperty).toInt();
    const int column = editor->property(kColumnProperty).toInt();
    // The port field controller sees the key first and may consume it, so its use of Enter or
    // Delete comes before the handling below.
    if (column == cxgcPortName && FGrid.Entry != nullptr && FGrid.Entry->KeyDown(*key, row, true))
        return true;
    const QString typed = key->text();
    if (IsPortTableNumericColumn(column) && typed.size() == 1 && IsRefusedNumericCharacter(typed.front()))
        return true;
    // Delete gives up the whole edit instead of erasing a character: the editor closes without
    // commitData, so the typed text never reaches the model.
    if (key->key() == Qt::Key_Delete) {
        emit closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
        return true;
    }
    // Commits, closes and then moves down, in that order. Each emit can run code that closes the
    // editor, so ownership is asked anew each time; Qt deletes a closed editor later from the
    // event loop, which is why its properties can still be read here.
    if (IsEnterKey(key->key())) {
        // A choice of the port field controller may have refreshed the table already.
        if (FGrid.OwnsEditor(editor))
            emit commitData(editor);
        // A presenter that refreshed on the posted value has closed the editor already.
        if (FGrid.OwnsEditor(editor))
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
        FGrid.FocusNextRowAfterEnter();
        return true;
    }
    // Tab goes on to the base class, which closes the editor with a next or previous hint that the
    // grid's closeEditor interprets.
    return QStyledItemDelegate::eventFilter(AWatched, AEvent);
}

TvyPortTableGrid::TvyPortTableGrid(TvyPortTableModel &AModel, QWidget *AParent)
    : QTableView(AParent), FModel(AModel), FDelegate(*this)
{
    setModel(&FModel);
    setItemDelegate(&FDelegate);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked
                    | QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    setTabKeyNavigation(true);
    // With both scroll bars off, FitColumns has to share out the width and the owner has to give
    // the grid enough height for its rows.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSortingEnabled(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    verticalHeader()->setMinimumSectionSize(kRowHeight);
    QHeaderView *header = horizontalHeader();
    header->setSectionsMovable(false);
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setMinimumSectionSize(16);
    header->setSectionResizeMode(QHeaderView::Fixed);
    FitColumns();
    setDragEnabled(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    // No indicator is needed, because DragOverRow moves the focused row along with the pointer and
    // so shows the target.
    setDropIndicatorShown(false);
    QPalette colours = palette();
    colours.setColor(QPalette::Highlight, vycolor::Selection);
    colours.setColor(QPalette::HighlightedText, colours.color(QPalette::WindowText));
    setPalette(colours);
}

int TvyPortTableGrid::MinimumPortNameWidth() const
{
    QFont bold = horizontalHeader()->font();
    bold.setBold(true);
    const QString caption = QString::fromLatin1(PortTableColumnInfo(cxgcPortName).Caption);
    return QFontMetrics(bold).horizontalAdvance(caption) + kPortNameCaptionPadding;
}

// Gives every column but the port name its design width, scaled down if needed, and leaves the
// rest to the port name. Columns of 23 pixels or less are never scaled.
void TvyPortTableGrid::FitColumns()
{
    const int available = width() - 2 * frameWidth();
    int othersWidth = 0;
    int shrinkable = 0;
    for (int column = 0; column < kPortTableColumnCount; ++column) {
        const int width = PortTableColumnInfo(column).Width;
        if (column == cxgcPortName)
            continue;
        othersWidth += width;
        if (width > kNarrowColumnWidth)
            shrinkable += width;
    }
    // Short of room the wide columns give up width in proportion to their
    // own, so that the port names can still be read.
    const int missing = MinimumPortNameWidth() - (available - othersWidth);
    // With 600 pixels available, 560 taken by the others, 500 of them shrinkable, and 80 needed
    // for the name, 40 are missing and the scale is 1 - 40 / 500 = 0.92. It stops at 0.5, so a
    // wide column keeps at least about half its width.
    const double scale = missing > 0 && shrinkable > 0 ? std::max(0.5, 1.0 - double(missing) / shrinkable) : 1.0;
    int used = 0;
    for (int column = 0; column < kPortTableColumnCount; ++column) {
        if (column == cxgcPortName)
            continue;
        const int design = PortTableColumnInfo(column).Width;
        const int width = design > kNarrowColumnWidth ? int(design * scale) : design;
        setColumnWidth(column, width);
        used += width;
    }
    // The int cast above rounds down, for example 60 * 0.92 to 55, and the pixels left over end up
    // here. The lower bound of 0 keeps a very narrow grid from asking for a negative width.
    setColumnWidth(cxgcPortName, std::max(0, available - used));
}

void TvyPortTableGrid::resizeEvent(QResizeEvent *AEvent)
{
    QTableView::resizeEvent(AEvent);
    FitColumns();
}

int TvyPortTableGrid::FocusedRow() const
{
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

// Falls back to the port name when nothing is focused, so the result can always be passed on to
// FocusCell.
int TvyPortTableGrid::FocusedColumn() const
{
    return currentIndex().isValid() ? currentIndex().column() : cxgcPortName;
}

// An index outside the table is ignored. The focus may still end in another column, since
// currentChanged redirects a cell that cannot hold it.
void TvyPortTableGrid::FocusCell(int ARow, int AColumn)
{
    const QModelIndex target = FModel.index(ARow, AColumn);
    if (target.isValid())
        selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TvyPortTableGrid::FocusNextRowAfterEnter()
{
    const int row = FocusedRow();
    if (row >= 0 && row + 1 < FModel.rowCount())
        FocusCell(row + 1, FocusedColumn());
}

QModelIndex TvyPortTableGrid::NextFocusableCell(int ARow, int AColumn, bool AForward) const
{
    const int cells = FModel.rowCount() * kPortTableColumnCount;
    if (cells == 0)
        return {};
    int position = ARow * kPortTableColumnCount + AColumn;
    for (int step = 0; step < cells; ++step) {
        // Cells are numbered row by row and the count wraps round at both ends. Stepping back adds
        // cells - 1 to avoid a negative remainder: among 20 cells, 0 goes to (0 + 19) % 20 = 19.
        // After a full round the starting cell itself has been tested, so an empty result means no
        // cell can be focused.
        position = (position + (AForward ? 1 : cells - 1)) % cells;
        const int row = position / kPortTableColumnCount;
        const int column = position % kPortTableColumnCount;
        if (IsPortTableCellFocusable(row, column))
            return FModel.index(row, column);
    }
    return {};
}

// Only proposes a cell; the shortcuts and the up and down moves do not ask whether it can be
// focused, which currentChanged settles afterwards. closeEditor uses the same function for Tab, so
// both ways of moving agree.
QModelIndex TvyPortTableGrid::moveCursor(CursorAction ACursorAction, Qt::KeyboardModifiers AModifiers)
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return QTableView::moveCursor(ACursorAction, AModifiers);
    const int row = current.row();
    const int column = current.column();
    const int last = FModel.rowCount() - 1;
    switch (ACursorAction) {
    case MoveNext:
    case MoveRight:
        // Between the first and last rows the charge leads to the next row's port name. The last
        // row goes to the search below instead, which wraps to the top, as row + 1 would not exist
        // there.
        if (row != 0 && row != last && column == cxgcPortCharge)
            return FModel.index(row + 1, cxgcPortName);
        if (row == 0 && column == cxgcPortName)
            return FModel.index(0, cxgcPortDuration);
        return NextFocusableCell(row, column, true);
    case MovePrevious:
    case MoveLeft:
        if (row != 0 && column == cxgcPortName)
            return FModel.index(row - 1, cxgcPortCharge);
        if (row == 0 && column == cxgcPortDuration)
            return FModel.index(0, cxgcPortName);
        return NextFocusableCell(row, column, false);
    case MoveUp:
        return FModel.index(std::max(row - 1, 0), column);
    case MoveDown:
        return FModel.index(std::min(row + 1, last), column);
    default:
        return QTableView::moveCursor(ACursorAction, AModifiers);
    }
}

// The order of the tests decides. A refused move within a row goes back to where it came from; the
// special cases of the first row and the departure column come next; only then does a move to
// another row keep its column, with the port name as the last resort. An empty table gives an
// invalid index.
QModelIndex TvyPortTableGrid::FocusableTarget(const QModelIndex &ACurrent, const QModelIndex &APrevious) const
{
    if (!ACurrent.isValid()) {
        const int rows = FModel.rowCount();
        return rows == 0 ? QModelIndex() : FModel.index(rows - 1, cxgcPortName);
    }
    const int row = ACurrent.row();
    const int column = ACurrent.column();
    if (IsPortTableCellFocusable(row, column))
        return ACurrent;
    const bool sameRow = APrevious.isValid() && APrevious.row() == row;
    if (sameRow && IsPortTableCellFocusable(row, APrevious.column()))
        return APrevious;
    if (row == 0 && (column == cxgcWeather || column == cxgcSpeed))
        return FModel.index(0, cxgcPortDuration);
    if (column == cxgcDeparture)
        return FModel.index(row, cxgcPortName);
    if (!sameRow && APrevious.isValid() && IsPortTableCellFocusable(row, APrevious.column()))
        return FModel.index(row, APrevious.column());
    return FModel.index(row, cxgcPortName);
}

void TvyPortTableGrid::currentChanged(const QModelIndex &ACurrent, const QModelIndex &APrevious)
{
    QTableView::currentChanged(ACurrent, APrevious);
    // The correction below calls setCurrentIndex, which enters this function again. The flag lets
    // that inner call update the view and stop, so the row is reported once, by the outer call.
    if (FFixingFocus)
        return;
    if (Entry != nullptr)
        Entry->HideList();
    const QModelIndex target = FocusableTarget(ACurrent, APrevious);
    if (target != ACurrent && target.isValid()) {
        FFixingFocus = true;
        selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        FFixingFocus = false;
    }
    // The corrected target is compared, not the cell first asked for, so a move that is sent back
    // within its own row reports nothing.
    const int previousRow = APrevious.isValid() ? APrevious.row() : -1;
    if (target.isValid() && target.row() != previousRow && OnFocusedRowChanged)
        OnFocusedRowChanged(target.row());
}

void TvyPortTableGrid::closeEditor(QWidget *AEditor, QAbstractItemDelegate::EndEditHint AHint)
{
    // Tab moves on from a posted editor but never opens the next one.
    const bool next = AHint == QAbstractItemDelegate::EditNextItem;
    const bool previous = AHint == QAbstractItemDelegate::EditPreviousItem;
    // The base class gets NoHint for Tab, since the original hint would make it open an editor in
    // the next cell. An editor already released by a refresh is not closed twice, but the move
    // below still takes place.
    if (OwnsEditor(AEditor))
        QTableView::closeEditor(AEditor, next || previous ? QAbstractItemDelegate::NoHint : AHint);
    if (!next && !previous)
        return;
    const QModelIndex target = moveCursor(next ? MoveNext : MovePrevious, Qt::NoModifier);
    if (target.isValid())
        selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    setFocus();
}

bool TvyPortTableGrid::OwnsEditor(QWidget *AEditor) const
{
    const QModelIndex index =
        FModel.index(AEditor->property(kRowProperty).toInt(), AEditor->property(kColumnProperty).toInt());
    // indexWidget also returns an open editor. The comparison fails once the view has let the
    // editor go, the row has vanished or a new editor sits in the same cell.
    return index.isValid() && indexWidget(index) == AEditor;
}

void TvyPortTableGrid::keyPressEvent(QKeyEvent *AEvent)
{
    // Here the last argument is false, while the delegate passes true for a key typed inside an
    // open editor.
    if (Entry != nullptr && Entry->KeyDown(*AEvent, FocusedRow(), false))
        return;
    const int column = FocusedColumn();
    if (IsEnterKey(AEvent->key()) && column == cxgcDeparture && FocusedRow() == 0) {
        if (OnCalendarRequest)
            RunGuarded(this, OnCalendarRequest);
        return;
    }
    // Accepted and dropped, so that neither the base class nor a parent widget acts on Escape or
    // on the copy shortcut.
    if (AEvent->key() == Qt::Key_Escape || AEvent->matches(QKeySequence::Copy)) {
        AEvent->accept();
        return;
    }
    const QString typed = AEvent->text();
    // Any key may start an edit, so a refused character has to be stopped before the base class
    // opens an editor with it.
    if (IsPortTableNumericColumn(column) && typed.size() == 1 && IsRefusedNumericCharacter(typed.front())) {
        AEvent->accept();
        return;
    }
    QTableView::keyPressEvent(AEvent);
}

// Returns true when the click was used as a button press, and false to let the normal press select
// or edit. The focus moves before each callback, so a handler that asks for the focused row gets
// the clicked one.
bool TvyPortTableGrid::HandleCellClick(const QModelIndex &AIndex, const QPoint &APosition)
{
    const int row = AIndex.row();
    const IvyPortTableItem *item = FModel.Row(row);
    const bool hasPort = item != nullptr && item->IsExistPort();
    switch (AIndex.column()) {
    case cxgcDeparture:
        if (row != 0)
            return false;
        FocusCell(0, cxgcDeparture);
        if (OnCalendarRequest)
            RunGuarded(this, OnCalendarRequest);
        return true;
    case cxgcSecaOption:
        if (!hasPort)
            return false;
        // Selects the clicked row but asks for the column focused so far, not for the clicked one.
        FocusCell(row, FocusedColumn());
        if (OnSecaCellClick)
            RunGuarded(this, [this, row] { OnSecaCellClick(row); });
        return true;
    case cxgcPassingPoint:
        // hasPort is tested first because item may be null; it is false in that case and the call
        // on item is skipped.
        if (!hasPort || !item->GetRPChanged())
            return false;
        FocusCell(row, FocusedColumn());
        if (OnPassingPointClick)
            RunGuarded(this, [this, row] { OnPassingPointClick(row); });
        return true;
    case cxgcPortName: {
        const int button = FModel.PortNameButton(row);
        if (button == TvyPortTableModel::cbNone
            || !TvyPortTableDelegate::ButtonRect(visualRect(AIndex), cxgcPortName).contains(APosition))
            return false;
        FocusCell(row, cxgcPortName);
        if (OnPortButtonClick)
            RunGuarded(this, [this, row, button] { OnPortButtonClick(row, button); });
        return true;
    }
    default:
        return false;
    }
}

void TvyPortTableGrid::mousePressEvent(QMouseEvent *AEvent)
{
    const QPoint position = AEvent->position().toPoint();
    const QModelIndex index = indexAt(position);
    // IsUpdating is optional. While it reports an update, clicks raise no cell callback but still
    // reach the base class.
    const bool updating = IsUpdating && IsUpdating();
    if (index.isValid() && !updating && AEvent->button() == Qt::LeftButton && HandleCellClick(index, position)) {
        AEvent->accept();
        return;
    }
    QTableView::mousePressEvent(AEvent);
}

void TvyPortTableGrid::BeginRowDrag()
{
    // The starting row has to be kept now, because the focus itself moves during the drag.
    FDragIndex = FocusedRow();
}

void TvyPortTableGrid::DragOverRow(int ARow)
{
    // Move events repeat over the same row; skipping the focused one avoids setting the focus
    // again each time.
    if (ARow >= 0 && ARow < FModel.rowCount() && ARow != FocusedRow())
        FocusCell(ARow, FocusedColumn());
}

void TvyPortTableGrid::DropOnFocusedRow()
{
    const int from = FDragIndex;
    // Cleared before the callback runs, so one drag gives at most one move. A drag begun on row 1
    // and dropped on row 3 ends in OnRowDropped(1, 3).
    FDragIndex = -1;
    const int to = FocusedRow();
    if (from < 0 || to < 0 || from == to || !OnRowDropped)
        return;
    RunGuarded(this, [this, from, to] { OnRowDropped(from, to); });
}

void TvyPortTableGrid::startDrag(Qt::DropActions ASupportedActions)
{
    Q_UNUSED(ASupportedActions);
    BeginRowDrag();
    if (FDragIndex < 0)
        return;
    auto *data = new QMimeData;
    data->setText(FModel.index(FDragIndex, cxgcPortName).data(Qt::DisplayRole).toString());
    data->setData(QString::fromLatin1(kRowMimeType), QByteArray::number(FDragIndex));
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    // Blocks until the drag ends, and a drop on this grid is handled inside the call. The result
    // is not used, because the rows are reordered by the OnRowDropped handler and not by the view.
    drag->exec(Qt::MoveAction);
}

void TvyPortTableGrid::dragEnterEvent(QDragEnterEvent *AEvent)
{
    // Qt sends the later move and drop events only if the enter event is accepted.
    AEvent->acceptProposedAction();
}

void TvyPortTableGrid::dragMoveEvent(QDragMoveEvent *AEvent)
{
    const QModelIndex index = indexAt(AEvent->position().toPoint());
    if (index.isValid())
        DragOverRow(index.row());
    AEvent->acceptProposedAction();
}

void TvyPortTableGrid::dropEvent(QDropEvent *AEvent)
{
    AEvent->acceptProposedAction();
    const QModelIndex index = indexAt(AEvent->position().toPoint());
    if (index.isValid())
        DragOverRow(index.row());
    // A drag from elsewhere has no starting row here; it may move the focus but raises no row
    // move.
    if (AEvent->source() == this)
        DropOnFocusedRow();
}
