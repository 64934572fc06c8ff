/*
 * Takes a picture of the main window from timers that run in the application's event loop, then
 * ends that loop with 0 for a saved file and 1 for a failure. Without an account, one single-shot
 * timer leads straight to the save. With one, a repeating timer closes message boxes, fills in the
 * sign-in dialog once and watches the window title until it shows success or the time runs out. No
 * picture is taken until the caller enters the event loop.
 */
#include "ScreenshotOnStart.h"

#include "mtMsgBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <memory>

namespace {

constexpr int kSettleMs = 2000;
constexpr int kSignInWaitMs = 15000;
constexpr int kPollMs = 100;

void Save(QWidget *AForm, const QString &AFile)
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible() && window != AForm)
            if (auto *box = dynamic_cast<TmtMsgBoxForm *>(window))
                std::fprintf(stderr, "distance: a message is open: %s\n", qPrintable(box->BodyText()));
    std::fprintf(stderr, "distance: the title is \"%s\"\n", AForm ? qPrintable(AForm->windowTitle()) : "");
    // The caller passes a guarded pointer, so AForm is null when the window was destroyed in the
    // meantime; that counts as a failed save.
    const bool saved = AForm && AForm->grab().save(AFile, "PNG");
    std::fprintf(stderr,
                 saved ? "distance: the main window is saved in %s\n"
                       : "distance: the main window cannot be saved in %s\n",
                 qPrintable(AFile));
    QCoreApplication::exit(saved ? 0 : 1);
}

// Nobody reads a message on the virtual screen: it is written out and closed.
void CloseMessages()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        auto *box = dynamic_cast<TmtMsgBoxForm *>(window);
        if (box == nullptr || !box->isVisible())
            continue;
        std::fprintf(stderr, "distance: message closed: %s\n", qPrintable(box->BodyText()));
        box->reject();
    }
}

// Types the user and password into an open sign-in dialog and presses Sign In; true once done.
bool SignInAs(const QString &AUser, const QString &APassword)
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->objectName() != QLatin1String("SignInForm") || !window->isVisible())
            continue;
        auto *user = window->findChild<QLineEdit *>(QStringLiteral("edtUserID"));
        auto *password = window->findChild<QLineEdit *>(QStringLiteral("edtPassword"));
        auto *button = window->findChild<QPushButton *>(QStringLiteral("btnSignIn"));
        // A dialog with a control missing or its button disabled gives false, so the next poll
        // tries again.
        if (!user || !password || !button || !button->isEnabled())
            return false;
        user->setText(AUser);
        password->setText(APassword);
        // Pressed from the event loop: the request runs inside the dialog's own loop.
        QTimer::singleShot(0, button, &QPushButton::click);
        return true;
    }
    return false;
}

} // namespace

bool ScheduleScreenshot(QWidget &AMainForm)
{
    const QString file = qEnvironmentVariable("DISTANCE_SCREENSHOT");
    if (file.isEmpty())
        return false;
    // The timers fire after this call has returned; the guarded pointer turns null if the window
    // is destroyed before then.
    QPointer<QWidget> form(&AMainForm);
    const QString account = qEnvironmentVariable("DISTANCE_SIGN_IN_AS");
    if (account.isEmpty()) {
        QTimer::singleShot(kSettleMs, qApp, [form, file] { Save(form, file); });
        return true;
    }
    const QString user = account.section(QLatin1Char(':'), 0, 0);
    // This section runs to the end of the text, so a password may hold colons: "ann:a:b" gives the
    // user "ann" and the password "a:b".
    const QString password = account.section(QLatin1Char(':'), 1);
    auto *poll = new QTimer(qApp);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    // The lambda holds constant copies of what it captures, so a flag that must change between
    // ticks is reached through a shared pointer.
    auto typed = std::make_shared<bool>(false);
    QObject::connect(poll, &QTimer::timeout, qApp, [=] {
        CloseMessages();
        if (!*typed)
            *typed = SignInAs(user, password);
        const bool signedIn = form && form->windowTitle().endsWith(QStringLiteral("Signed In"));
        // When the time runs out the picture is taken all the same, so a failed sign-in still
        // leaves an image to look at.
        if (!signedIn && clock->elapsed() < kSignInWaitMs)
            return;
        // Stopped first, so that only one save is scheduled; deleteLater() is used because the
        // timer is still emitting its signal here.
        poll->stop();
        poll->deleteLater();
        // A moment for the window to settle after the dialog closed.
        QTimer::singleShot(kSettleMs / 4, qApp, [form, file] { Save(form, file); });
    });
    // Timers also fire in nested event loops, so polling goes on while a modal dialog is open.
    poll->start(kPollMs);
    return true;
}
