/*
 * Lets a test handle a modal message box by polling from timers that the box's own event loop
 * runs, and saves window pictures as PNG files.
 */
#include "ShellTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int kWaitMs = 5000;

// The search comes before the time check, so a box found late is still handled; past 5000 ms a
// failure is recorded and no further timer is set.
void Poll(std::shared_ptr<QElapsedTimer> AClock, std::function<void(TmtMsgBoxForm &)> AAction)
{
    if (TmtMsgBoxForm *form = OpenMsgBoxForm()) {
        AAction(*form);
        return;
    }
    if (AClock->elapsed() > kWaitMs) {
        ADD_FAILURE() << "no message box opened";
        return;
    }
    // Every retry shares the one clock, so the limit covers the whole wait.
    QTimer::singleShot(10, qApp, [AClock, AAction] { Poll(AClock, AAction); });
}

} // namespace

TmtMsgBoxForm *OpenMsgBoxForm()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *form = dynamic_cast<TmtMsgBoxForm *>(widget); form && form->isVisible())
            return form;
    }
    return nullptr;
}

void WhenMsgBoxShows(std::function<void(TmtMsgBoxForm &)> AAction)
{
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QTimer::singleShot(0, qApp, [clock, AAction] { Poll(clock, AAction); });
}

void SaveScreenshot(QWidget &AWindow, const QString &AName)
{
    const QDir folder(QStringLiteral(SHELL_SCREENSHOT_DIR));
    QDir().mkpath(folder.path());
    EXPECT_TRUE(AWindow.grab().save(folder.filePath(AName + QStringLiteral(".png")), "PNG")) << AName.toStdString();
}
