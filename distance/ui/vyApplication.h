#pragma once

// The program's application object: an exception that an event handler lets
// through is handed to the application's exception event (the application
// data module's handler) instead of ending the program, and the user
// interface that services call shows the program's own message box.

#include "QtUi.h"

#include <QApplication>

class TvyApplication : public QApplication
{
public:
    TvyApplication(int &AArgc, char **AArgv);

    bool notify(QObject *AReceiver, QEvent *AEvent) override;
};

// plat::Ui on the program's message box; alerts, the busy cursor and the
// terminate request as the platform's Qt user interface does them.
class TvyApplicationUi final : public plat::Ui
{
public:
    void ShowMessageBox(const QString &AText, plat::MessageKind AKind, QWidget *AOwner) override;
    void ShowAlert(const QString &ACaption, const QString &AText, const QImage &APicture) override;
    // Ends the event loop once it runs, also when asked before it started.
    void TerminateApplication() override;
    void BeginBusyCursor() override;
    void EndBusyCursor() override;

private:
    plat::QtUi FQtUi;
};
