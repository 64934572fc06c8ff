#include "MainForm.h"

#include "DMApplication.h"
#include "DMLibrary.h"
#include "DMNetwork.h"
#include "DMService.h"
#include "DMSession.h"
#include "InstallationSettings.h"
#include "OptionForm.h"
#include "mtPTDFile.h"
#include "vyOption.h"

#include <QGuiApplication>
#include <QLabel>
#include <QStatusBar>

TvyMainForm::TvyMainForm(QWidget *AOwner) : QMainWindow(AOwner), FState(new QLabel(this))
{
    setObjectName(QStringLiteral("TvyMainForm"));
    resize(1024, 640);
    FState->setAlignment(Qt::AlignCenter);
    FState->setTextFormat(Qt::PlainText);
    setCentralWidget(FState);
    if (TvyDMApplication *application = TvyDMApplication::Instance()) {
        application->OnInitialize = [this](TvyDMApplication &ASender) { FormInitialize(ASender); };
        application->OnFinalize = [](TvyDMApplication &) {};
        application->OnCopyData = [this](std::uint32_t ACode, const QString &APath) { ShowReceivedFile(ACode, APath); };
    }
}

void TvyMainForm::FormInitialize(TvyDMApplication &ASender)
{
    setWindowTitle(ASender.Title());
    QGuiApplication::setDesktopFileName(QStringLiteral("Halvex.Distance"));
    if (TvyOptionForm *options = TvyOptionForm::Instance())
        TvyOption::GetInstance().Initialize(&options->NetworkOptions());
    TvyOption::GetInstance().Load();
    if (TvyDMNetwork *network = TvyDMNetwork::Instance())
        network->Initialize();
    if (TvyDMSession *session = TvyDMSession::Instance())
        session->Initialize();
    if (TvyDMLibrary *library = TvyDMLibrary::Instance())
        library->Initialize();
    if (TvyDMService *service = TvyDMService::Instance())
        service->Initialize();
    ShowState();
}

void TvyMainForm::ShowState()
{
    const TvyDMLibrary *library = TvyDMLibrary::Instance();
    const int ports = library ? library->mtPTDFile().PortCount() : 0;
    FState->setText(QStringLiteral("%1\n\n%2 ports loaded\nService: %3")
                        .arg(windowTitle())
                        .arg(ports)
                        .arg(InstallationSettings::MainServerAddress()));
    if (!FLastReceivedFile.isEmpty())
        statusBar()->showMessage(QStringLiteral("Received: ") + FLastReceivedFile);
}

void TvyMainForm::ShowReceivedFile(std::uint32_t, const QString &APath)
{
    FLastReceivedFile = APath;
    ShowState();
}
