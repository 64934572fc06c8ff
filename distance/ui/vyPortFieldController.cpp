/*
 * Turns keys, typed text, list clicks and dialog results for the port name cell into change,
 * highlight and delete events, which the constructor passes on to the frame. KeyDown clears
 * FIsCanceling and FIsChanging before it acts on a key for this column, and code that rewrites or
 * leaves the editor by itself sets one of them first. EditorTextChanged and PortNamePosted read
 * the two flags to tell such changes from the user's typing. A port or position leaves here as a
 * new data object in an event, while typed text that led to no choice is replaced by the stored
 * text.
 */
#include "vyPortFieldController.h"

#include "FindPortForm.h"
#include "SetCoordinatesForm.h"
#include "krDelayedProcessor.h"
#include "mtCoordinateText.h"
#include "mtCoordinateEdit.h"
#include "mtUtils.h"
#include "mtUtilsForUI.h"
#include "vyPortTableFrame.h"
#include "vyPortTableGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

const QString kDeletionQuestion = QStringLiteral("Are you sure that you want to delete to current row?");

// Qt reports the main Enter key and the keypad one as different keys.
bool IsEnter(int AKey)
{
    return AKey == Qt::Key_Return || AKey == Qt::Key_Enter;
}

} // namespace

TvyPortFieldController::TvyPortFieldController(TvyPortTableFrame &AFrame)
    : QObject(&AFrame),
      FFrame(AFrame),
      FGrid(AFrame.Grid()),
      FPortListBox(new TvyPortListBox(&AFrame)),
      FdpShowCoordinates(std::make_unique<TkrDelayedProcessor>())
{
    FdpShowCoordinates->SetDelayedMessageInterval(kCoordinatesDelayMs);
    FdpShowCoordinates->OnSendDelayedMessage = [this](TkrDelayedProcessor *) { ShowTypedCoordinates(); };
    OnChangedPort = [this](QObject *, int ARow, const std::shared_ptr<IvyPortData> &APort) {
        FFrame.RaiseChangedPort(ARow, APort);
    };
    OnFocusedPortChanged = [this](QObject *, const void *APort, bool AIsCustomPort) {
        FFrame.RaisePortListFocusChanged(APort, AIsCustomPort);
    };
    OnDeletePort = [this](QObject *, int ARow) { FFrame.RaiseClearPortItem(ARow); };
    // A click carries no row, so the grid's focused row is used. It is read before the choice,
    // because the change event runs the view's handlers in between.
    connect(FPortListBox.data(), &QListWidget::itemClicked, this, [this] {
        const int row = FGrid.FocusedRow();
        if (ChooseHighlighted(row))
            FocusNextRow(row);
    });
}

TvyPortFieldController::~TvyPortFieldController()
{
    // The list may have been moved to a parent outside the frame, so the frame's destruction alone
    // need not delete it. If that parent went first, the QPointer is null and the delete does
    // nothing.
    delete FPortListBox.data();
}

// Null when the row has no open editor in the name column; callers have to check.
QLineEdit *TvyPortFieldController::Editor(int ARow) const
{
    return qobject_cast<QLineEdit *>(FGrid.indexWidget(FGrid.model()->index(ARow, cxgcPortName)));
}

bool TvyPortFieldController::RowHoldsPort(int ARow) const
{
    const IvyPortTableItem *row = FGrid.PortModel().Row(ARow);
    return row != nullptr && row->IsExistPort();
}

QString TvyPortFieldController::StoredText(int ARow) const
{
    return FGrid.model()->index(ARow, cxgcPortName).data(Qt::EditRole).toString();
}

// True means that the key is used up. Without an open editor only Delete does something here, but
// the flags are still cleared so that an edit started by this key counts as typing.
bool TvyPortFieldController::KeyDown(QKeyEvent &AKey, int ARow, bool AEditorOpen)
{
    if (AEditorOpen)
        return ProcessEditKeyDown(AKey, ARow);
    if (FGrid.FocusedColumn() != cxgcPortName)
        return false;
    FIsCanceling = false;
    FIsChanging = false;
    return AKey.key() == Qt::Key_Delete && Remove(ARow, false);
}

bool TvyPortFieldController::ProcessEditKeyDown(QKeyEvent &AKey, int ARow)
{
    FIsCanceling = false;
    FIsChanging = false;
    QLineEdit *editor = Editor(ARow);
    switch (AKey.key()) {
    case Qt::Key_Backspace:
        // Backspace asks for deletion only once the text is already empty; before that it edits
        // the text as usual.
        if (RowHoldsPort(ARow) && editor != nullptr && editor->text().isEmpty()) {
            AskDeletion(ARow);
            return true;
        }
        return false;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // The flag goes up before setText, whose change signal would otherwise search for the
        // restored name and open the list again. False is returned so that Tab still moves the
        // focus.
        FIsCanceling = true;
        if (editor != nullptr)
            editor->setText(StoredText(ARow));
        HideList();
        return false;
    case Qt::Key_Escape:
        FIsCanceling = true;
        HideList();
        return false;
    case Qt::Key_PageUp:
        // While the list is closed MoveHighlight returns false and the key keeps its normal
        // meaning. A page is the list's five visible rows.
        return MoveHighlight(-FPortListBox->VisibleRowCount());
    case Qt::Key_PageDown:
        return MoveHighlight(FPortListBox->VisibleRowCount());
    case Qt::Key_Up:
        return MoveHighlight(-1);
    case Qt::Key_Down:
        return MoveHighlight(1);
    case Qt::Key_Delete:
        return Remove(ARow, true);
    default:
        return IsEnter(AKey.key()) && Choose(ARow);
    }
}

bool TvyPortFieldController::MoveHighlight(int AMoveCount)
{
    if (!FPortListBox->isVisible())
        return false;
    FPortListBox->MoveCursor(AMoveCount);
    RaiseHighlighted();
    return true;
}

void TvyPortFieldController::RaiseHighlighted()
{
    if (FPortListBox->currentItem() != nullptr && OnFocusedPortChanged)
        OnFocusedPortChanged(this, FPortListBox->HighlightedObject(), FPortListBox->IsCustomPortItemObject());
}

// True when the key is taken: the entry was cancelled and the typed text dropped.
bool TvyPortFieldController::Choose(int ARow)
{
    // A successful choice returns false, so Enter goes on to its normal handling. FIsChanging is
    // set by then, which keeps PortNamePosted from restoring the old text.
    if (ChooseHighlighted(ARow))
        return false;
    QLineEdit *editor = Editor(ARow);
    const QString text = editor != nullptr ? editor->text() : QString();
    TGeoPoint point;
    // No entry was highlighted, so the text is tried as a position. Its time gap is derived from
    // the longitude, as the text has none.
    if (ParseCoordinateText(text, point)) {
        FIsChanging = true;
        HideList();
        if (OnChangedPort)
            OnChangedPort(this, ARow,
                          std::make_shared<TvyPortData>(TvyrCoordinates{
                              point.Longitude, point.Latitude, mtUtils::GetTimeGapByLongitude(point.Longitude)}));
        return false;
    }
    // QLineEdit counts only user edits as modified, not setText, so Enter on an untouched name
    // closes the editor without the message.
    const bool modified = editor != nullptr && editor->isModified();
    FIsCanceling = true;
    HideList();
    if (!text.isEmpty() && modified)
        ShowInformationBox(QStringLiteral("Cannot find port (%1)").arg(text));
    CloseEditorWithoutPosting(ARow);
    return true;
}

// Builds the event's data from the highlighted entry; false when the list is closed or has no
// current entry. The object and its kind are read before HideList, which clears the list and its
// current entry.
bool TvyPortFieldController::ChooseHighlighted(int ARow)
{
    if (!FPortListBox->isVisible() || FPortListBox->currentItem() == nullptr)
        return false;
    const void *object = FPortListBox->HighlightedObject();
    std::shared_ptr<IvyPortData> entry;
    // The object is an untyped pointer, so this test has to pick the matching cast. Only ports of
    // the file join the recent list, which is kept by their ids.
    if (FPortListBox->IsCustomPortItemObject()) {
        entry = std::make_shared<TvyPortData>(*static_cast<const TvyrCustomPort *>(object));
    } else {
        const auto port = const_cast<PPTD_PORT>(static_cast<const _PTD_PORT *>(object));
        entry = std::make_shared<TvyPortData>(port);
        FPortListBox->AddRecentlySelectedPort(port);
    }
    FIsChanging = true;
    HideList();
    if (OnChangedPort)
        OnChangedPort(this, ARow, entry);
    return true;
}

// Delete is used up in every case. A row with a port leads to the question even while its text is
// being edited; otherwise the first press clears the typed text and a press on empty text closes
// the editor. FIsChanging keeps that clearing from starting a search.
bool TvyPortFieldController::Remove(int ARow, bool AEditorOpen)
{
    FIsChanging = true;
    if (RowHoldsPort(ARow)) {
        AskDeletion(ARow);
    } else if (AEditorOpen) {
        QLineEdit *editor = Editor(ARow);
        if (editor != nullptr && editor->text().isEmpty())
            CloseEditorWithoutPosting(ARow);
        else if (editor != nullptr)
            editor->clear();
    }
    HideList();
    return true;
}

// With no handler set there is no question and the editor stays open. Otherwise the editor closes
// whatever the answer, and its text is not posted.
void TvyPortFieldController::AskDeletion(int ARow)
{
    if (!OnDeletePort)
        return;
    if (AskConfirmation(kDeletionQuestion, ftYes, FGrid.window()))
        OnDeletePort(this, ARow);
    CloseEditorWithoutPosting(ARow);
}

void TvyPortFieldController::CancelEditor(int ARow)
{
    FIsCanceling = true;
    if (QLineEdit *editor = Editor(ARow))
        editor->setText(StoredText(ARow));
    HideList();
}

void TvyPortFieldController::CloseEditorWithoutPosting(int ARow)
{
    // Sending closeEditor without commitData makes the view drop the editor and leave the model
    // untouched.
    if (QLineEdit *editor = Editor(ARow))
        emit FGrid.itemDelegate()->closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

// Text changes made by this class stop at the flags. A lone ASCII digit starts a position: typing
// 3 in an empty editor clears it and opens the dialog with 3 already entered, while the text 35
// arriving at once goes to the list.
void TvyPortFieldController::EditorTextChanged(int ARow, const QString &AText)
{
    if (FIsCanceling || FIsChanging)
        return;
    if (AText.size() == 1 && AText.front().isDigit() && AText.front().unicode() < 0x80) {
        FIsChanging = true;
        // The digit and row are kept in fields because the dialog opens later, from the delayed
        // call, when the editor no longer holds the digit.
        FCoordinatesInput = AText.front();
        FCoordinatesRow = ARow;
        if (QLineEdit *editor = Editor(ARow))
            editor->clear();
        FdpShowCoordinates->SendDelayedMessage();
        return;
    }
    FPortListBox->ShowPortList(AText, Editor(ARow));
    if (FPortListBox->isVisible())
        RaiseHighlighted();
}

// The posted text is ignored, since a port is set only through the change event. Without a choice
// under way the editor goes back to the stored name.
void TvyPortFieldController::PortNamePosted(int ARow, const QString &)
{
    if (FIsChanging || FPortListBox->hasFocus())
        return;
    CancelEditor(ARow);
}

// The null highlight event is sent only if the list was visible, so repeated calls do not repeat
// it.
void TvyPortFieldController::HideList()
{
    if (!FPortListBox->isVisible())
        return;
    FPortListBox->HidePortList();
    if (OnFocusedPortChanged)
        OnFocusedPortChanged(this, nullptr, false);
}

void TvyPortFieldController::FindPort(int ARow)
{
    TmtPTDFile *ptd = FPortListBox->ForPortListData().PTDFile();
    if (ptd == nullptr)
        return;
    TFindPortForm form(FGrid.window(), ptd);
    form.move(DialogPlace(form.height()));
    const PPTD_PORT port = form.exec() == QDialog::Accepted ? form.GetSelectedPort() : nullptr;
    // Cancelling the dialog and accepting it without a port end alike: the row keeps what it had.
    if (port == nullptr) {
        CloseEditorWithoutPosting(ARow);
        return;
    }
    FPortListBox->AddRecentlySelectedPort(port);
    FIsChanging = true;
    if (OnChangedPort)
        OnChangedPort(this, ARow, std::make_shared<TvyPortData>(port));
    FocusNextRow(ARow);
}

void TvyPortFieldController::EditCoordinates(int ARow, const TvyrCoordinates &ACoordinates)
{
    ShowCoordinatesDialog(ARow, ACoordinates, QChar());
}

void TvyPortFieldController::ShowTypedCoordinates()
{
    ShowCoordinatesDialog(FCoordinatesRow, TvyrCoordinates{}, FCoordinatesInput);
}

// Serves both ways into the dialog. A null AFirstDigit means editing the given position, so the
// form gets the focus; a typed digit starts from zero values and is fed to the coordinate edit as
// its first character.
void TvyPortFieldController::ShowCoordinatesDialog(int ARow, const TvyrCoordinates &ACoordinates, QChar AFirstDigit)
{
    TSetCoordinatesForm form(FGrid.window());
    form.move(DialogPlace(form.height()));
    form.SetLongitude(ACoordinates.Longitude);
    form.SetLatitude(ACoordinates.Latitude);
    form.SetTimeZone(ACoordinates.TimeGap);
    if (AFirstDigit.isNull())
        form.SetForceFocus(true);
    else
        form.CoordinateEdit().SetChar(AFirstDigit);
    if (form.exec() != QDialog::Accepted) {
        CloseEditorWithoutPosting(ARow);
        return;
    }
    FIsChanging = true;
    if (OnChangedPort)
        OnChangedPort(
            this, ARow,
            std::make_shared<TvyPortData>(TvyrCoordinates{form.Longitude(), form.Latitude(), form.TimeZone()}));
    FocusNextRow(ARow);
}

// Puts the dialog's bottom edge level with the bottom of the grid's header, so the rows stay
// visible. With the grid at y 400, a header of 20 and a dialog of 150, the top is 400 + 20 - 150 =
// 270. The column position is relative to the viewport, hence the viewport's own offset.
QPoint TvyPortFieldController::DialogPlace(int ADialogHeight) const
{
    const QPoint gridTopLeft = FGrid.mapToGlobal(QPoint(0, 0));
    const int cellLeft = FGrid.columnViewportPosition(cxgcPortName) + FGrid.viewport()->x();
    return QPoint(gridTopLeft.x() + cellLeft - 1, gridTopLeft.y() + FGrid.horizontalHeader()->height() - ADialogHeight);
}

// On the last row the focus stays where it is.
void TvyPortFieldController::FocusNextRow(int ARow)
{
    if (ARow + 1 < FGrid.model()->rowCount())
        FGrid.FocusCell(ARow + 1, cxgcPortName);
}

void TvyPortFieldController::SetPTD(TmtPTDFile *APTD)
{
    FPortListBox->SetPTD(APTD);
}

void TvyPortFieldController::SetCustomPorts(const TvyCustomPortArray &ACustomPorts)
{
    FPortListBox->SetCustomPortArray(ACustomPorts);
}

void TvyPortFieldController::SetParentForListBox(QWidget *AParent)
{
    FPortListBox->SetParentForListBox(AParent);
}

QList<int> TvyPortFieldController::RecentlySelectedPortIDList() const
{
    return FPortListBox->RecentlySelectedPortIDList();
}

void TvyPortFieldController::SetRecentlySelectedPortIDList(const QList<int> &AValue)
{
    FPortListBox->SetRecentlySelectedPortIDList(AValue);
}
