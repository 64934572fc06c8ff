#pragma once

// The main window. Here: its place in start-up (the application module's
// initialisation step prepares the option object and the data modules in
// their order), its title, and what other programs hand it; the port tables,
// the map and the commands come with the main window itself.

#include <QMainWindow>

class QLabel;
class TvyDMApplication;

class TvyMainForm : public QMainWindow
{
public:
    explicit TvyMainForm(QWidget *AOwner = nullptr);

    // The start-up step: the taskbar identity, the options, then the
    // network, session, library and service modules.
    void FormInitialize(TvyDMApplication &ASender);

    // The path another program handed over last, empty before.
    const QString &LastReceivedFile() const { return FLastReceivedFile; }

private:
    void ShowReceivedFile(std::uint32_t ACode, const QString &APath);
    void ShowState();

    QLabel *FState;
    QString FLastReceivedFile;
};
