#pragma once

// The settings that the program's own controls share: the keyboard
// neighbours of a control (the arrow keys and Enter walk between the
// editors of a form) and the hover-hint window that labels, buttons and
// check boxes fill while the pointer rests on them.

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

// Where Enter takes the focus.
struct TFocusControlOnEnter
{
    bool GoToNextEditOnEnter = false;
    QPointer<QWidget> mtNextEditor;
};

// The keyboard neighbours of a control. A button's has no FocusControlOnEnter.
struct TFocusControl
{
    QPointer<QWidget> mtLeft;
    QPointer<QWidget> mtRight;
    QPointer<QWidget> mtUp;
    QPointer<QWidget> mtDown;
    std::optional<TFocusControlOnEnter> FocusControlOnEnter = TFocusControlOnEnter{};
};

// Whether the control exists and can take the focus now.
bool CanTakeFocus(const QWidget *AControl);
// Focuses the control when it can take the focus; says whether it did.
bool MoveFocusTo(QWidget *AControl);
// Enter's target of text, currency and combo editors and the memo: the next
// editor when set (and only if able), else the right neighbour when able.
void MoveFocusOnEnter(const TFocusControl &AFocusControl);

// The program's hover hint (the pointer hint window of the map control and
// the forms); a control only holds a reference to the form's one.
class ImtToolTips
{
public:
    virtual ~ImtToolTips() = default;
    virtual void ShowToolTips(const QString &AHint, const QColor &AFontColor) = 0;
    virtual void HideToolTips() = 0;
};

// A control's reference to the form's hover hint and its text.
struct TmtToolTipsLink
{
    ImtToolTips *ToolTips = nullptr;
    QString ToolTipsText;

    // A mouse move over the control: shows the text in black when both are set.
    void MouseMoved() const;
    // The mouse left the control.
    void MouseLeft() const;
};

class QLineEdit;
class QMouseEvent;

// The select-all-on-first-click state of the text, currency and spin edits.
class TmtAutoSelect
{
public:
    bool AutoSelectAll = true;

    // The first entry without a click (the editor that has the focus when
    // its form opens) counts as selected until the next left-button press.
    void FocusEntered(Qt::FocusReason AReason);
    void FocusLeft() { AlreadySelected = false; }
    void LeftButtonPressed();
    // After the click: selects the whole text of the first click.
    void Clicked(QLineEdit &AEdit);
    // The mouse events of the editor: press before, release after its own handling.
    void MousePressed(const QMouseEvent &AEvent);
    void MouseReleased(const QMouseEvent &AEvent, QLineEdit &AEdit);

    bool AlreadySelected = false;
    bool IniSetAutoSelect = false;

private:
    bool FEnteredBefore = false;
};

// The arrow and Enter rules of the text and currency edits and, with
// ASpinEdit, of the spin edit; true when the key is consumed.
bool HandleEditorNavigationKey(const QLineEdit &AEdit, const TFocusControl &AFocusControl, int AKey, bool ASpinEdit);
