#pragma once

// Opens the maker's web pages for the signed-in user: each address carries
// the product, the build, the user id and a single-sign-on id fetched for
// that page alone. The program's own browser window is not part of this
// build, so the pages meant for it open in the default browser as the others
// do; the window size is kept for it.

#include "mtCustomPTDFile.h"
#include "vyTypes.h"

#include <QString>

class QWidget;
class TmtCommunicator;
class TmtProgramInformation;
class TmtSignIn;

class TvyBrowser
{
public:
    static constexpr int kDefaultWidth = 740;
    static constexpr int kDefaultHeight = 630;

    TvyBrowser();

    // The window size of the last page meant for the program's browser window.
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }

    // All three borrowed and set before the first page: the single-sign-on
    // client, the program's version information and the sign-in model. A
    // page without them is a programming error (std::logic_error).
    TmtCommunicator *Communicator() const { return FCommunicator; }
    void SetCommunicator(TmtCommunicator *AValue) { FCommunicator = AValue; }
    TmtProgramInformation *ProgramInfo() const { return FProgramInfo; }
    void SetProgramInfo(TmtProgramInformation *AValue) { FProgramInfo = AValue; }
    TmtSignIn *Session() const { return FSession; }
    void SetSession(TmtSignIn *AValue) { FSession = AValue; }

    // The address with the signed-in query; one single-sign-on exchange per
    // call ("&sid=" stays empty while the client is not connected). The
    // connection settings are those of the option object's network options.
    QString GetHalvexURL(const QString &AURL);

    // Pages meant for the program's browser window; each true when it opened.
    bool LoadAllSecaList(int AWidth, int AHeight, QWidget *AWinControl);
    bool LoadBunkerInfo(int AWidth, int AHeight, QWidget *AWinControl);
    // With "&pname=" (the port's name, coded) and "&portID=".
    bool LoadPortInfo(const _PTD_PORT *APort, int AWidth, int AHeight, QWidget *AWinControl);
    // With "&tpnid=", "&time=" (seconds since 1970, UTC; empty for the
    // current position and for a point without a time) and "&timezone=" (the
    // computer's time gap).
    bool LoadTyphoonInfo(const TvyrTyphoonPoint &ATyphoonPoint, int AWidth, int AHeight, QWidget *AWinControl);
    bool LoadURLByHalvex(const QString &AURL, int AWidth, int AHeight);

    // Pages in the default browser.
    bool OpenAISHelpPage();
    bool OpenContactUsPage();
    bool OpenFAQPage();
    bool OpenHelpPage();
    bool OpenMyAccountPage();
    bool OpenHalvexReckonerPage();
    bool OpenHalvexHomePage();

    // The query that LoadTyphoonInfo adds to the page address.
    static QString TyphoonInfoQuery(const TvyrTyphoonPoint &ATyphoonPoint);

private:
    bool LoadUrl(const QString &AURL, int AWidth, int AHeight, QWidget *AOwner);
    bool OpenPage(const QString &AURL);

    int FWidth = kDefaultWidth;
    int FHeight = kDefaultHeight;
    TmtCommunicator *FCommunicator = nullptr;
    TmtProgramInformation *FProgramInfo = nullptr;
    TmtSignIn *FSession = nullptr;
};
