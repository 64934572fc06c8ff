/*
 * Guards event delivery and forwards user interface requests. notify() wraps the delivery in a try
 * block: a std::exception goes to the registered handler or, when none is set, to the log, and
 * other exception types pass through. TvyApplicationUi sends message boxes to the program's own
 * function, and alerts and the busy cursor to FQtUi.
 */
#include "vyApplication.h"

#include "ApplicationEvents.h"
#include "krLog.h"
#include "mtUtilsForUI.h"

TvyApplication::TvyApplication(int &AArgc, char **AArgv) : QApplication(AArgc, AArgv)
{}

bool TvyApplication::notify(QObject *AReceiver, QEvent *AEvent)
{
    try {
        return QApplication::notify(AReceiver, AEvent);
    } catch (const std::exception &exception) {
        if (const plat::ExceptionEvent &handler = plat::ApplicationEvents::OnException())
            handler(AReceiver, exception);
        else
            TkrLog::Error(exception, QStringLiteral("Unhandled exception"), QStringLiteral("TvyApplication"));
    }
    return false;
}

void TvyApplicationUi::ShowMessageBox(const QString &AText, plat::MessageKind AKind, QWidget *AOwner)
{
    ::ShowMessageBox(AText, std::uint8_t(AKind), AOwner);
}

void TvyApplicationUi::ShowAlert(const QString &ACaption, const QString &AText, const QImage &APicture)
{
    FQtUi.ShowAlert(ACaption, AText, APicture);
}

void TvyApplicationUi::TerminateApplication()
{
    // Queued, because a direct quit() before exec() would have no effect.
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

void TvyApplicationUi::BeginBusyCursor()
{
    FQtUi.BeginBusyCursor();
}

void TvyApplicationUi::EndBusyCursor()
{
    FQtUi.EndBusyCursor();
}
