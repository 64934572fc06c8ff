#pragma once

// The data module that owns the one signed-in session of the program. Here:
// the session model and its preparation; the sign-in steps come with the
// main window's sign-in.

#include <QObject>

class TmtSignIn;

class TvyDMSession : public QObject
{
public:
    explicit TvyDMSession(QObject *AOwner = nullptr);
    ~TvyDMSession() override;

    // The program's module while it exists, else null.
    static TvyDMSession *Instance();

    // The product key, code and build, made active (which loads the
    // remembered sign-in) on the network options model of the option object.
    void Initialize();

    TmtSignIn &mtSignIn() const { return *FSignIn; }
    bool IsSignedIn() const;

private:
    TmtSignIn *FSignIn;
};
