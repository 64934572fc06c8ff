#pragma once

// The procedures that the whole program uses for dialogs and window chores
// that belong to no one view: the standard message and question boxes, the
// monitor a window lies on, dragging a window by its body, measuring a label,
// counting processes and deleting the updater's folders. The texts of the
// service's reply codes and the internet check come from the service client
// (mtResponseMessage.h, InternetAccess.h) and are offered here as well, as
// are the coordinate texts and the time-zone list (mtCoordinateText.h).

#include "InternetAccess.h"
#include "mtCoordinateText.h"
#include "mtMsgBox.h"
#include "mtResponseMessage.h"

#include <QList>
#include <QRect>
#include <QString>

#include <cstdint>

class QLabel;
class QWidget;

// The application's main window: the first window the program block made.
QWidget *ApplicationMainForm();
void SetApplicationMainForm(QWidget *AForm);

// The standard boxes. Each opens no second box while one with the same body
// is open (a question then answers false); the owner defaults to the main
// window. AKind: 0 warning, 1 error (ShowMessageBox only), 2 information,
// 3 confirmation, any other value no picture.
void ShowInformationBox(const QString &AText, QWidget *AOwner = nullptr);
void ShowMessageBox(const QString &AText, std::uint8_t AKind, QWidget *AOwner = nullptr);
bool AskConfirmation(const QString &AText, TmtFocusType AFocus = ftYes, QWidget *AOwner = nullptr);
bool AskYesNo(const QString &AText, std::uint8_t AKind, TmtFocusType AFocus = ftYes, QWidget *AOwner = nullptr);

// The end-user agreement step before the main window first shows: true when
// the agreement counts as accepted for the product ("DT", "RK", "QB"). A
// missing "License Agreement" value counts as accepted; a False one shows
// the agreement beside the program (or in AProgramFolder), and without that
// file the answer is false.
bool ConfirmEndUserAgreement(const QString &AProductCode, const QString &AProgramFolder = QString());

// True when an open message box shows exactly this body, the box's text
// trimmed of blanks and control characters at both ends.
bool IsMessageBoxOpen(const QString &AText);

// A monitor of the desktop, in the platform's order of monitors.
struct TmtMonitor
{
    QRect Bounds;
    bool Primary = false;
};
using TmtMonitorList = QList<TmtMonitor>;

// The screens of the running application.
TmtMonitorList ScreenMonitors();

// The first primary monitor; 0 when none is marked.
int GetPrimaryMonitorIndex(const TmtMonitorList &AMonitors);
// The first monitor whose horizontal span holds the form's left edge (its
// left edge counts, its right edge does not); the primary one when none does.
int GetFormMonitorIndex(const QRect &AForm, const TmtMonitorList &AMonitors);
// Both corners of the form (left, top and left + width, top + height) lie on
// the form's monitor.
bool IsFormOnMonitor(const QRect &AForm, const TmtMonitorList &AMonitors);
// The form's place: centred on its monitor when it is not wholly on it.
QPoint CenterOnFormMonitor(const QRect &AForm, const TmtMonitorList &AMonitors);
// Centred over the owner, then kept on its monitor.
QPoint CenterFormOnOwner(const QRect &AForm, const QRect &AOwner, const TmtMonitorList &AMonitors);
// Centred on the primary monitor; the form's own place without monitors.
QPoint CenterOnPrimaryMonitor(const QRect &AForm, const TmtMonitorList &AMonitors);
// A form whose left edge lies on no monitor is centred horizontally on the
// primary one, and a negative top then becomes 0.
QPoint KeepFormOnMonitor(const QRect &AForm, const TmtMonitorList &AMonitors);

// The same, moving the window on the application's screens. With no owner
// CenterFormOnOwner uses the main window; with neither it does nothing.
void CenterOnFormMonitor(QWidget &AForm);
void CenterFormOnOwner(QWidget &AForm, QWidget *AOwner);
void CenterOnPrimaryMonitor(QWidget &AForm);
void KeepFormOnMonitor(QWidget &AForm);

// Lets the window manager move the window, as a press on its caption does;
// borderless windows call it from a mouse press on their body.
void StartFormDrag(QWidget &AForm);

// The pixel width of the label's trimmed text in the label's font.
int GetLabelTextWidth(const QLabel &ALabel);

// The number of processes of any user whose program file has this name,
// letter case ignored; -1 when the process list cannot be read.
int GetProcessCountByName(const QString &AFileName);

// Deletes the file or folder (with its content). Only paths inside the
// "updates" folder of the per-user "Halvex" folder are deleted: anything else
// is refused with false, as is a path that resolves out of it.
bool ShellDeleteFile(const QString &APath);
