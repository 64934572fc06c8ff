#pragma once

// What the main window suites share: a map that records what the window asks
// of it, a sign-in dialog that runs a script in place of a person, and a
// fixture that builds the program's data modules and main window in the
// program's order on the local stand-in service.

#include "ServiceClientTest.h"
#include "ShellTestSupport.h"
#include "WidgetTestSupport.h"

#include "DMApplication.h"
#include "DMLibrary.h"
#include "DMNetwork.h"
#include "DMService.h"
#include "DMSession.h"
#include "MainForm.h"
#include "OptionForm.h"
#include "mtSignIn.h"
#include "vyMainFormMap.h"

#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class RecordingMap : public QWidget, public IvyMainFormMap
{
public:
    QWidget &Widget() override { return *this; }
    double CenterLatitude() const override { return Latitude; }
    double CenterLongitude() const override { return Longitude; }
    void SetCenter(double ALatitude, double ALongitude) override
    {
        Latitude = ALatitude;
        Longitude = ALongitude;
    }
    int Altitude() const override { return AltitudeValue; }
    void SetAltitude(int AValue) override { AltitudeValue = AValue; }
    void ZoomIn() override { Calls << QStringLiteral("ZoomIn"); }
    void ZoomOut() override { Calls << QStringLiteral("ZoomOut"); }
    void ZoomOutToFullExtend() override { Calls << QStringLiteral("FullExtend"); }
    void SetPortFontSize(int AValue) override { PortFontSize = AValue; }
    void SetFreeRouteMode(bool AValue) override { FreeRouteMode = AValue; }
    void SetEditRouteMode(bool AValue) override { EditRouteMode = AValue; }
    bool WeatherLoaded() const override { return Weather; }
    void ClearWeather() override
    {
        if (Weather)
            Calls << QStringLiteral("ClearWeather");
        Weather = false;
    }
    void DrawFreeRoutePoints(const QList<TvyrCoordinates> &APoints) override { FreeRoutePoints = APoints; }

    double Latitude = 10.0;
    double Longitude = 20.0;
    int AltitudeValue = 5000000;
    int PortFontSize = 0;
    bool FreeRouteMode = false;
    bool EditRouteMode = false;
    bool Weather = false;
    QStringList Calls;
    QList<TvyrCoordinates> FreeRoutePoints;
};

// The sign-in dialog with a script in place of the person; counts its runs.
class ScriptedSignInDialog : public ImtSignInDialog
{
public:
    using TScript = std::function<void(TmtSignIn &AModel)>;

    ScriptedSignInDialog(TmtSignIn &AModel, TScript AScript, int &AOpened)
        : FModel(AModel), FScript(std::move(AScript)), FOpened(AOpened)
    {}
    int ShowModal() override;
    bool IsVisible() const override { return FVisible; }
    void BringToFront() override {}
    bool SignInButtonEnabled() const override { return FButton; }
    void SetSignInButtonEnabled(bool AEnabled) override { FButton = AEnabled; }
    void Close(int AModalResult) override
    {
        FResult = AModalResult;
        FVisible = false;
    }

private:
    TmtSignIn &FModel;
    TScript FScript;
    int &FOpened;
    bool FVisible = false;
    bool FButton = true;
    int FResult = TmtSignIn::mrCancel;
};

class MainwindowTest : public ServiceClientTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The modules, the window and its start-up step.
    void StartProgram();
    // The same as the program block makes them: the window's own map area,
    // the port table presenter and the real sign-in dialog.
    void StartWholeProgram();
    // The dialog runs the script each time it opens; none cancels it.
    void ScriptSignIn(ScriptedSignInDialog::TScript AScript);
    // The dialog's Sign In with these values.
    static ScriptedSignInDialog::TScript TypeAndSignIn(const QString &AUserID, const QString &APassword,
                                                       bool ASignInAuto = false);
    void SignInCaptain();

    TvyMainForm &Form() const { return *FForm; }
    RecordingMap &Map() const { return *FMap; }
    TvyDMSession &Session() const { return *FSession; }
    int DialogsOpened() const { return FDialogsOpened; }

private:
    void CreateProgram(std::unique_ptr<IvyMainFormMap> AMap);

    std::unique_ptr<TvyDMApplication> FApplication;
    std::unique_ptr<TvyDMNetwork> FNetwork;
    std::unique_ptr<TvyDMLibrary> FLibrary;
    std::unique_ptr<TvyDMSession> FSession;
    std::unique_ptr<TvyDMService> FService;
    std::unique_ptr<TvyMainForm> FForm;
    std::unique_ptr<TvyOptionForm> FOptionForm;
    RecordingMap *FMap = nullptr;
    int FDialogsOpened = 0;
};

// While it lives, every message box that opens is answered by the action
// (none: closed as cancelled) and its body recorded.
class MsgBoxAnswerer : public QObject
{
public:
    explicit MsgBoxAnswerer(std::function<void(TmtMsgBoxForm &)> AAction = nullptr);
    QStringList Bodies;
    // The object names of the other dialogs it cancelled.
    QStringList Dialogs;

private:
    std::function<void(TmtMsgBoxForm &)> FAction;
};
