/*
 * Gathers shared helpers for message boxes, window placement, process counting, file deletion and
 * the licence prompt. Placement comes in pairs: a function on plain rectangles and a monitor list
 * works out the position, and an overload taking a widget feeds it the real frame and screens,
 * then moves the window. The main form registered here is the fallback owner for boxes and
 * centring, and the boxes first check that the same text is not already on show.
 */
#include "mtUtilsForUI.h"

#include "Folders.h"
#include "LicenseAgreement.h"
#include "ProcessList.h"
#include "mtSystemInfo.h"
#include "vyRegUtils.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMap>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QWindow>

#include <cmath>
#include <optional>

namespace {

// A QPointer turns null when the main form is destroyed, so later callers get null rather than a
// dangling pointer.
QPointer<QWidget> &MainForm()
{
    static QPointer<QWidget> form;
    return form;
}

int RoundHalf(double AValue)
{
    return int(std::lround(AValue));
}

// Trims blanks and control characters, line breaks included.
QString TrimControls(const QString &AText)
{
    qsizetype first = 0;
    qsizetype last = AText.size();
    // Compares code units with the blank, so all control characters go, while a no-break space
    // stays, which QString::trimmed would remove. A text of blanks alone gives an empty string.
    while (first < last && AText.at(first).unicode() <= ' ')
        ++first;
    while (last > first && AText.at(last - 1).unicode() <= ' ')
        --last;
    return AText.mid(first, last - first);
}

// Kind 1 is an error only where the caller allows it; AskYesNo does not, so there it shows no
// picture, like an unknown kind.
TInfoType PictureOfKind(std::uint8_t AKind, bool AErrorAllowed)
{
    switch (AKind) {
    case 0:
        return itWarning;
    case 1:
        return AErrorAllowed ? itError : itNone;
    case 2:
        return itInformation;
    case 3:
        return itConfirmation;
    default:
        return itNone;
    }
}

void ShowOkBox(const QString &AText, TInfoType APicture, QWidget *AOwner)
{
    if (IsMessageBoxOpen(AText))
        return;
    TmtMsgBox box(AOwner ? AOwner : ApplicationMainForm());
    // The pair \r\n comes first in the pattern so that it counts as one break; otherwise it would
    // add an empty line.
    box.MessageStr().BodyStr = AText.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    box.ButtonOption().SetButtonCnt(1);
    box.ButtonOption().SetCaption(1, QStringLiteral("Ok"));
    box.SetImgType(APicture);
    box.ShowModal();
}

// Returns true only for Yes. If the same question is already open, the answer is false without
// asking, so callers must treat false as "do not go on".
bool AskYesNoBox(const QString &AText, TInfoType APicture, TmtFocusType AFocus, QWidget *AOwner)
{
    if (IsMessageBoxOpen(AText))
        return false;
    TmtMsgBox box(AOwner ? AOwner : ApplicationMainForm());
    box.MessageStr().BodyStr = AText.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    box.ButtonOption().SetButtonCnt(2);
    box.ButtonOption().SetCaption(1, QStringLiteral("Yes"));
    box.ButtonOption().SetModalResult(1, mrYes);
    box.ButtonOption().SetCaption(2, QStringLiteral("No"));
    box.ButtonOption().SetModalResult(2, mrNo);
    box.SetImgType(APicture);
    box.SetFocusType(AFocus);
    return box.ShowModal() == mrYes;
}

bool OnMonitor(const QPoint &APoint, const QRect &AMonitor)
{
    // Both ends are inclusive: on a monitor 1920 wide, x 1920 still counts, so a window that
    // exactly fills the monitor is on it.
    return APoint.x() >= AMonitor.left() && APoint.x() <= AMonitor.left() + AMonitor.width()
           && APoint.y() >= AMonitor.top() && APoint.y() <= AMonitor.top() + AMonitor.height();
}

// Halves are rounded separately, away from zero: a form 429 wide on 1920 starts at 960 - 215 =
// 745. A form larger than the area gets a position outside it.
QPoint CentredOn(const QRect &AForm, const QRect &AArea)
{
    return {AArea.left() + RoundHalf(AArea.width() / 2.0) - RoundHalf(AForm.width() / 2.0),
            AArea.top() + RoundHalf(AArea.height() / 2.0) - RoundHalf(AForm.height() / 2.0)};
}

// Looks at the x range alone, so of monitors stacked above each other the first in the list wins.
// The right end is excluded, so an edge shared by two neighbours belongs to the right one.
std::optional<int> MonitorOfLeftEdge(const QRect &AForm, const TmtMonitorList &AMonitors)
{
    for (int i = 0; i < AMonitors.size(); ++i) {
        const QRect &bounds = AMonitors.at(i).Bounds;
        if (AForm.left() >= bounds.left() && AForm.left() < bounds.left() + bounds.width())
            return i;
    }
    return std::nullopt;
}

void MoveTo(QWidget &AForm, const QPoint &APlace)
{
    // The frame's corner is compared because move() places a window by its frame as well.
    if (APlace != AForm.frameGeometry().topLeft())
        AForm.move(APlace);
}

} // namespace

QWidget *ApplicationMainForm()
{
    return MainForm();
}

void SetApplicationMainForm(QWidget *AForm)
{
    MainForm() = AForm;
}

void ShowInformationBox(const QString &AText, QWidget *AOwner)
{
    ShowOkBox(AText, itInformation, AOwner);
}

void ShowMessageBox(const QString &AText, std::uint8_t AKind, QWidget *AOwner)
{
    ShowOkBox(AText, PictureOfKind(AKind, true), AOwner);
}

bool AskConfirmation(const QString &AText, TmtFocusType AFocus, QWidget *AOwner)
{
    return AskYesNoBox(AText, itConfirmation, AFocus, AOwner);
}

bool AskYesNo(const QString &AText, std::uint8_t AKind, TmtFocusType AFocus, QWidget *AOwner)
{
    return AskYesNoBox(AText, PictureOfKind(AKind, false), AFocus, AOwner);
}

// Only the open box's text is trimmed, so AText must come without outer blanks or line breaks to
// find a match.
bool IsMessageBoxOpen(const QString &AText)
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        const auto *form = qobject_cast<const QDialog *>(widget);
        // A widget that is no dialog gives null in the first cast, and the second passes null
        // through.
        const auto *box = dynamic_cast<const TmtMsgBoxForm *>(form);
        if (box && box->isVisible() && TrimControls(box->BodyText()) == AText)
            return true;
    }
    return false;
}

TmtMonitorList ScreenMonitors()
{
    TmtMonitorList monitors;
    const QScreen *primary = QGuiApplication::primaryScreen();
    for (const QScreen *screen : QGuiApplication::screens())
        monitors.append({screen->geometry(), screen == primary});
    return monitors;
}

int GetPrimaryMonitorIndex(const TmtMonitorList &AMonitors)
{
    for (int i = 0; i < AMonitors.size(); ++i) {
        if (AMonitors.at(i).Primary)
            return i;
    }
    // Zero is also the answer for an empty list, so callers check for that before they index.
    return 0;
}

int GetFormMonitorIndex(const QRect &AForm, const TmtMonitorList &AMonitors)
{
    return MonitorOfLeftEdge(AForm, AMonitors).value_or(GetPrimaryMonitorIndex(AMonitors));
}

bool IsFormOnMonitor(const QRect &AForm, const TmtMonitorList &AMonitors)
{
    if (AMonitors.isEmpty())
        return false;
    const QRect &bounds = AMonitors.at(GetFormMonitorIndex(AForm, AMonitors)).Bounds;
    return OnMonitor(AForm.topLeft(), bounds)
           && OnMonitor(QPoint(AForm.left() + AForm.width(), AForm.top() + AForm.height()), bounds);
}

// Leaves a form alone if its top-left and bottom-right corners are both on its monitor. Otherwise
// it is centred: 400 x 300 at (1700, 100) on 1920 x 1080 would end at x 2100, so it moves to (760,
// 390).
QPoint CenterOnFormMonitor(const QRect &AForm, const TmtMonitorList &AMonitors)
{
    if (AMonitors.isEmpty() || IsFormOnMonitor(AForm, AMonitors))
        return AForm.topLeft();
    return CentredOn(AForm, AMonitors.at(GetFormMonitorIndex(AForm, AMonitors)).Bounds);
}

QPoint CenterFormOnOwner(const QRect &AForm, const QRect &AOwner, const TmtMonitorList &AMonitors)
{
    const QPoint centred = CentredOn(AForm, AOwner);
    // The centred place is checked in turn, so an owner near a screen edge does not push the form
    // off the monitor.
    return CenterOnFormMonitor(QRect(centred, AForm.size()), AMonitors);
}

QPoint CenterOnPrimaryMonitor(const QRect &AForm, const TmtMonitorList &AMonitors)
{
    if (AMonitors.isEmpty())
        return AForm.topLeft();
    return CentredOn(AForm, AMonitors.at(GetPrimaryMonitorIndex(AMonitors)).Bounds);
}

// Milder than CenterOnFormMonitor: a left edge on some monitor is enough to stay put. Otherwise
// the form is centred across the primary monitor and keeps its top, raised to 0 if negative.
QPoint KeepFormOnMonitor(const QRect &AForm, const TmtMonitorList &AMonitors)
{
    if (AMonitors.isEmpty() || MonitorOfLeftEdge(AForm, AMonitors))
        return AForm.topLeft();
    const QRect &primary = AMonitors.at(GetPrimaryMonitorIndex(AMonitors)).Bounds;
    const int left = CentredOn(AForm, primary).x();
    return {left, std::max(AForm.top(), 0)};
}

void CenterOnFormMonitor(QWidget &AForm)
{
    MoveTo(AForm, CenterOnFormMonitor(AForm.frameGeometry(), ScreenMonitors()));
}

void CenterFormOnOwner(QWidget &AForm, QWidget *AOwner)
{
    QWidget *owner = AOwner ? AOwner : ApplicationMainForm();
    if (!owner)
        return;
    // The owner may be a control inside a window, so the frame of its whole window is used.
    MoveTo(AForm, CenterFormOnOwner(AForm.frameGeometry(), owner->window()->frameGeometry(), ScreenMonitors()));
}

void CenterOnPrimaryMonitor(QWidget &AForm)
{
    MoveTo(AForm, CenterOnPrimaryMonitor(AForm.frameGeometry(), ScreenMonitors()));
}

void KeepFormOnMonitor(QWidget &AForm)
{
    MoveTo(AForm, KeepFormOnMonitor(AForm.frameGeometry(), ScreenMonitors()));
}

void StartFormDrag(QWidget &AForm)
{
    // The handle is null until the native window exists; then there is nothing to drag.
    if (QWindow *window = AForm.window()->windowHandle())
        window->startSystemMove();
}

int GetLabelTextWidth(const QLabel &ALabel)
{
    return QFontMetrics(ALabel.font()).horizontalAdvance(ALabel.text().trimmed());
}

int GetProcessCountByName(const QString &AFileName)
{
    // Without a /proc file system processes cannot be counted; -1 keeps that apart from a true
    // count of zero.
    if (!QFileInfo(QStringLiteral("/proc/self")).exists())
        return -1;
    int count = 0;
    for (const plat::ProcessEntry &process : plat::RunningProcesses()) {
        if (process.Name.compare(AFileName, Qt::CaseInsensitive) == 0)
            ++count;
    }
    return count;
}

bool ShellDeleteFile(const QString &APath)
{
    // The canonical path has links and ".." resolved and is empty if the folder does not exist, in
    // which case nothing is deleted.
    const QString updates = QDir(plat::Folders::RoamingData() + QStringLiteral("/Halvex/updates")).canonicalPath();
    const QFileInfo target(APath);
    const QString resolved = target.canonicalFilePath();
    // The added slash keeps a sibling such as "updates-old" from matching and also rules out the
    // updates folder itself.
    if (updates.isEmpty() || resolved.isEmpty() || !resolved.startsWith(updates + QLatin1Char('/')))
        return false;
    // isDir follows links, so a link to a folder must be excluded here or the folder's contents
    // would be removed.
    if (target.isDir() && !target.isSymLink())
        return QDir(resolved).removeRecursively();
    // A link is removed itself, never what it points at.
    return QFile::remove(target.absoluteFilePath());
}

bool ConfirmEndUserAgreement(const QString &AProductCode, const QString &AProgramFolder)
{
    static const QMap<QString, QString> keys = {{QStringLiteral("DT"), QStringLiteral("Software\\Halvex\\Distance")},
                                                {QStringLiteral("RK"), QStringLiteral("Software\\Halvex\\Reckoner")},
                                                {QStringLiteral("QB"), QStringLiteral("Software\\Halvex\\QBX")}};
    const QString key = keys.value(AProductCode);
    const QString value = QStringLiteral("License Agreement");
    if (!TvyRegUtils::ExistsValue(value, key))
        TvyRegUtils::SetBoolean(value, true, key);
    if (TvyRegUtils::GetBoolean(value, false, key))
        return true;
    TLicenseAgreementForm form;
    // An empty program folder means the one the running program was started from.
    QDir folder(AProgramFolder.isEmpty() ? QCoreApplication::applicationDirPath() : AProgramFolder);
    if (TmtSystemInfo::IsAdmin() && folder.exists(QStringLiteral("license.rtf")))
        folder.remove(QStringLiteral("license.rtf"));
    const QString agreement = folder.filePath(QStringLiteral("end_user_license_agreement.rtf"));
    // With no agreement text to show, the answer is false and no dialog opens.
    if (!QFileInfo::exists(agreement))
        return false;
    form.SetLicenseFilePath(agreement);
    CenterOnPrimaryMonitor(form);
    // Closing with OK is not enough; the form must also report agreement. A refusal leaves the
    // stored flag as it was.
    if (form.exec() != QDialog::Accepted || !form.Agreed())
        return false;
    TvyRegUtils::SetBoolean(value, true, key);
    return true;
}
