#pragma once

// The data module that owns the one signed-in session of the program and
// runs the program's side of signing in: the checks before the request, the
// connection test, the sign-in request with the map settings, the reply
// message, and the hand-over of a session that a sibling program saved.

#include "mtConstsCommon.h"

#include <QObject>
#include <QString>

#include <functional>

class TmtSignIn;

class TvyDMSession : public QObject
{
public:
    using TNotifyEvent = std::function<void(QObject *ASender)>;

    explicit TvyDMSession(QObject *AOwner = nullptr);
    ~TvyDMSession() override;

    // The program's module while it exists, else null.
    static TvyDMSession *Instance();

    // The product key, code and build, made active (which loads the
    // remembered sign-in) on the network options model of the option object.
    void Initialize();

    TmtSignIn &mtSignIn() const { return *FSignIn; }
    bool IsSignedIn() const;
    bool UseAutoSignIn() const;
    QString UserID() const;
    // The last successful sign-in reply as XML text; empty otherwise.
    const QString &SignInResponse() const { return FSignInResponse; }

    // Asks the fleet-tracking sibling to close first, then opens the dialog.
    void ShowSignInModal();
    // With automatic sign-in on: the sign-in with the remembered values;
    // otherwise false at once, without events.
    bool TryAutoSignIn();
    // Takes over a session that a sibling saved into the file. The file is
    // outside input: a damaged one is refused with a message, and nothing
    // changes. A missing file does nothing.
    bool SignInByXMLFile(const QString &AFileName);
    bool DoSignIn();

    // The dialog's events, as the session model raises them.
    void mtSignInButtonClick(QObject *ASender);
    void mtSignInCancelClick(QObject *ASender);
    void mtSignInNetworkSettingsChanged(QObject *ASender);

    // The JSON text sent with every sign-in: the map skin and projection.
    static QString SignInCustomValue(TmtMapSkin ASkin, const QString &AProjectionClass);
    // Ends the fleet-tracking sibling when it runs: a close request to its
    // window, or the end of its processes when it has no live window.
    static void CloseShipwatchProgram();

    TNotifyEvent OnStartSignIn;
    TNotifyEvent OnEndSignIn;

private:
    // The connection test and the request; the caller's guard runs the closing steps.
    bool SignInGuarded();
    static void OpenNetworkOptions();

    TmtSignIn *FSignIn;
    QString FSignInResponse;
};
