#pragma once

// Binds the port name column of the port table, its editor and the
// suggestion list: typed text opens the list, the keys move through it,
// Enter or a click chooses the highlighted entry (or reads the text as a
// position), a first typed digit opens the Coordinates dialog and Delete
// removes the row's port after a question. Choices become the view's events.

#include "vyPortListBox.h"
#include "vyPortTableEntry.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QLineEdit;
class TkrDelayedProcessor;
class TvyPortTableFrame;
class TvyPortTableGrid;

class TvyPortFieldController : public QObject, public IvyPortFieldEntry
{
    Q_OBJECT
public:
    static constexpr int kCoordinatesDelayMs = 50;

    // The frame's grid, its editor and the view's events.
    explicit TvyPortFieldController(TvyPortTableFrame &AFrame);
    ~TvyPortFieldController() override;

    // The chosen entry for the row being edited.
    std::function<void(QObject *ASender, int ARow, const std::shared_ptr<IvyPortData> &APort)> OnChangedPort;
    // The highlighted entry's object (PPTD_PORT or PvyrCustomPort); null when the list closes.
    std::function<void(QObject *ASender, const void *APort, bool AIsCustomPort)> OnFocusedPortChanged;
    std::function<void(QObject *ASender, int ARow)> OnDeletePort;

    TvyPortListBox &PortListBox() { return *FPortListBox; }

    // IvyPortFieldEntry
    bool KeyDown(QKeyEvent &AKey, int ARow, bool AEditorOpen) override;
    void EditorTextChanged(int ARow, const QString &AText) override;
    void PortNamePosted(int ARow, const QString &AText) override;
    void HideList() override;
    void FindPort(int ARow) override;
    void EditCoordinates(int ARow, const TvyrCoordinates &ACoordinates) override;
    void SetPTD(TmtPTDFile *APTD) override;
    void SetCustomPorts(const TvyCustomPortArray &ACustomPorts) override;
    void SetParentForListBox(QWidget *AParent) override;
    QList<int> RecentlySelectedPortIDList() const override;
    void SetRecentlySelectedPortIDList(const QList<int> &AValue) override;

private:
    QLineEdit *Editor(int ARow) const;
    bool RowHoldsPort(int ARow) const;
    QString StoredText(int ARow) const;
    bool ProcessEditKeyDown(QKeyEvent &AKey, int ARow);
    bool MoveHighlight(int AMoveCount);
    bool Choose(int ARow);
    bool ChooseHighlighted(int ARow);
    bool Remove(int ARow, bool AEditorOpen);
    void AskDeletion(int ARow);
    void CancelEditor(int ARow);
    void CloseEditorWithoutPosting(int ARow);
    void RaiseHighlighted();
    void ShowTypedCoordinates();
    void ShowCoordinatesDialog(int ARow, const TvyrCoordinates &ACoordinates, QChar AFirstDigit);
    QPoint DialogPlace(int ADialogHeight) const;
    void FocusNextRow(int ARow);

    TvyPortTableFrame &FFrame;
    TvyPortTableGrid &FGrid;
    // Lives in the list's parent control, which may be outside the frame.
    QPointer<TvyPortListBox> FPortListBox;
    std::unique_ptr<TkrDelayedProcessor> FdpShowCoordinates;
    bool FIsCanceling = false;
    bool FIsChanging = false;
    QChar FCoordinatesInput;
    int FCoordinatesRow = -1;
};
