#include "ScreenshotOnStart.h"

#include <QCoreApplication>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

constexpr int kSettleMs = 2000;

} // namespace

bool ScheduleScreenshot(QWidget &AMainForm)
{
    const QString file = qEnvironmentVariable("DISTANCE_SCREENSHOT");
    if (file.isEmpty())
        return false;
    QPointer<QWidget> form(&AMainForm);
    QTimer::singleShot(kSettleMs, qApp, [form, file] {
        const bool saved = form && form->grab().save(file, "PNG");
        std::fprintf(stderr, saved ? "distance: the main window is saved in %s\n"
                                   : "distance: the main window cannot be saved in %s\n",
                     qPrintable(file));
        QCoreApplication::exit(saved ? 0 : 1);
    });
    return true;
}
