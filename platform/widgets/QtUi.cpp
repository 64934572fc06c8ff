/*
 * Puts message boxes, alert notices and the busy cursor on screen with Qt Widgets. Message boxes
 * are modal and stay listed by their text while they are open; notices share one alert window that
 * is made on first use and held in a QPointer, which turns null if the window is deleted. The
 * cursor calls must come in pairs, because Qt keeps override cursors on a stack.
 */
#include "QtUi.h"

#include "AlertWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>

namespace plat {

namespace {

QMessageBox::Icon IconOf(MessageKind AKind)
{
    switch (AKind) {
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Error:
        return QMessageBox::Critical;
    case MessageKind::Information:
        return QMessageBox::Information;
    case MessageKind::Confirmation:
        return QMessageBox::Question;
    case MessageKind::None:
        return QMessageBox::NoIcon;
    }
    return QMessageBox::NoIcon;
}

} // namespace

void QtUi::ShowMessageBox(const QString &AText, MessageKind AKind, QWidget *AOwner)
{
    // exec() below runs a nested event loop, so another call can arrive while a box is open; one
    // with the same text returns here, whatever its kind or owner.
    if (FOpenTexts.contains(AText))
        return;
    QWidget *owner = AOwner ? AOwner : QApplication::activeWindow();
    QMessageBox box(IconOf(AKind), QApplication::applicationDisplayName(), AText, QMessageBox::Ok, owner);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("Ok"));
    FOpenTexts.append(AText);
    box.exec();
    FOpenTexts.removeOne(AText);
}

QtUi::~QtUi()
{
    // The window cannot outlive the application object it was made under.
    if (FAlert && QCoreApplication::instance())
        delete FAlert.data();
}

void QtUi::ShowAlert(const QString &ACaption, const QString &AText, const QImage &APicture)
{
    if (!FAlert)
        FAlert = new AlertWindow;
    Alert()->ShowAlert(ACaption, AText, APicture);
}

AlertWindow *QtUi::Alert() const
{
    return static_cast<AlertWindow *>(FAlert.data());
}

void QtUi::TerminateApplication()
{
    QCoreApplication::exit(0);
}

void QtUi::BeginBusyCursor()
{
    // Override cursors need a GUI application; under a plain QCoreApplication, or none, the cast
    // gives null and nothing happens.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void QtUi::EndBusyCursor()
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::restoreOverrideCursor();
}

} // namespace plat
