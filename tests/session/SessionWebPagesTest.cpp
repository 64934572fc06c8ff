// The program's web pages: each address carries the signed-in query with a
// single-sign-on id of its own, fetched from the live stand-in.

#include "SessionTestSupport.h"

#include "mtCustomPTDFile.h"
#include "mtCustomUtils.h"
#include "mtProgramInformation.h"
#include "mtURL.h"
#include "vyBrowser.h"

#include <QDateTime>

#include <functional>

class SessionWebPages : public SessionTest
{
protected:
    void SetUp() override
    {
        // Comes first because it creates the sign-in and network models that the second client and
        // the browser are given below.
        SessionTest::SetUp();
        // The single-sign-on client, as the network module stamps it.
        FSingleSignOn = NewCommunicator();
        FSingleSignOn->SetCommunicateInfo(FNetworkModel->CommunicateInfo());
        FSingleSignOn->SetSignInModel(FSignIn.get());
        FSingleSignOn->SetSilentMode(true);
        ASSERT_TRUE(FProgram.Initialize());
        FBrowser.SetCommunicator(FSingleSignOn.get());
        FBrowser.SetProgramInfo(&FProgram);
        FBrowser.SetSession(FSignIn.get());
    }
    void TearDown() override
    {
        // This client points at the sign-in model and the options record, both destroyed by the
        // base TearDown, so it has to go first.
        FSingleSignOn.reset();
        SessionTest::TearDown();
    }

    // Builds the expected query. For captain with SSO1 it ends in
    // "&userid=captain&sid=SSO1&alter=false"; an empty id leaves "sid=" in place with no value.
    // The build is the program's file version, not the build number stamped on the sign-in model.
    QString Query(const QString &AUserID, const QString &ASID) const
    {
        return QStringLiteral("pc=DT&build=%1&userid=%2&sid=%3&alter=false")
            .arg(FProgram.ProgramInfo().FileVersion, AUserID, ASID);
    }
    QStringList Opened() const
    {
        QStringList opened;
        // The fully encoded form keeps escapes such as %26, so the addresses compare as they were
        // handed over.
        for (const QUrl &url : FPages.Urls)
            opened << url.toString(QUrl::FullyEncoded);
        return opened;
    }

    const OpenedUrls FPages{QStringLiteral("https")};
    std::unique_ptr<TmtCommunicator> FSingleSignOn;
    TmtProgramInformation FProgram;
    TvyBrowser FBrowser;
};

TEST_F(SessionWebPages, DefaultBrowserPagesCarryTheSignedInQuery)
{
    SignInCaptain();
    const struct
    {
        const char *Path;
        // Holds a pointer to a member function, so calling it with FBrowser runs that method on
        // FBrowser.
        std::function<bool(TvyBrowser &)> Open;
    } pages[] = {
        {"/support/quickHelp/vy/ais", &TvyBrowser::OpenAISHelpPage},
        {"/pages/aboutUs", &TvyBrowser::OpenContactUsPage},
        {"/support/product_FAQ.php", &TvyBrowser::OpenFAQPage},
        {"/support/quickHelp/vy", &TvyBrowser::OpenHelpPage},
        {"/users/myAccount", &TvyBrowser::OpenMyAccountPage},
        {"/products/detail/rk", &TvyBrowser::OpenHalvexReckonerPage},
        {"/", &TvyBrowser::OpenHalvexHomePage},
    };
    QStringList expected;
    int sso = 0;
    for (const auto &page : pages) {
        SCOPED_TRACE(page.Path);
        EXPECT_TRUE(page.Open(FBrowser));
        // The counter goes up once per page: the first expects SSO1 and the seventh SSO7. A page
        // that asked twice, or reused an id, would put the rest of the list out of step.
        expected << QStringLiteral("https://www.halvex.example%1?%2")
                        .arg(QLatin1String(page.Path),
                             Query(QStringLiteral("captain"), QStringLiteral("SSO%1").arg(++sso)));
    }
    EXPECT_EQ(Opened(), expected);
    // One single-sign-on exchange per page.
    std::vector<std::string> methods = SentMethods();
    // Counted by name because the list also holds the LOGIN of SignInCaptain.
    EXPECT_EQ(std::count(methods.begin(), methods.end(), "GETSSOID"), 7);
}

TEST_F(SessionWebPages, SignedOutPagesOpenWithoutAnId)
{
    // Only the user id is set and Connected stays false. The page still opens and names the user,
    // but its sid is empty and the service is not asked for one.
    FSignIn->SetUserID(QStringLiteral("captain"));
    EXPECT_TRUE(FBrowser.OpenFAQPage());
    EXPECT_EQ(Opened(), QStringList{QStringLiteral("https://www.halvex.example/support/product_FAQ.php?")
                                    + Query(QStringLiteral("captain"), QString())});
    EXPECT_TRUE(Standin().Requests().empty());
}

TEST_F(SessionWebPages, BrowserWindowPages)
{
    SignInCaptain();
    // The size before any page is loaded. Each load below replaces it with the size it is given.
    EXPECT_EQ(FBrowser.Width(), 740);
    EXPECT_EQ(FBrowser.Height(), 630);

    _PTD_PORT port{};
    // The name is chosen for its spaces and ampersand. A bare & would start a new query field, so
    // the address must carry "Saint-Nazaire%20%26%20Co", with the hyphen left as it is.
    ASSERT_TRUE(PTDSetText(port.Name, QStringLiteral("Saint-Nazaire & Co")));
    port.ID = 1234;
    EXPECT_TRUE(FBrowser.LoadPortInfo(&port, 900, 700, nullptr));
    EXPECT_EQ(FBrowser.Width(), 900);
    EXPECT_EQ(FBrowser.Height(), 700);
    EXPECT_TRUE(FBrowser.LoadAllSecaList(800, 600, nullptr));
    EXPECT_TRUE(FBrowser.LoadBunkerInfo(800, 600, nullptr));
    EXPECT_TRUE(FBrowser.LoadURLByHalvex(GetSupportURL(), 640, 480));
    EXPECT_EQ(FBrowser.Width(), 640);

    const QString captain = QStringLiteral("captain");
    // Each page has an id of its own, SSO1 to SSO4 in order of opening. The position of the extra
    // fields differs: the port fields follow the common query, while isPopup stands before it.
    EXPECT_EQ(
        Opened(),
        (QStringList{QStringLiteral("https://www.halvex.example/portinfo/?") + Query(captain, QStringLiteral("SSO1"))
                         + QStringLiteral("&pname=Saint-Nazaire%20%26%20Co&portID=1234"),
                     QStringLiteral("https://www.halvex.example/extension/common/seca_list.php?&isPopup=true&")
                         + Query(captain, QStringLiteral("SSO2")),
                     QStringLiteral("https://www.halvex.example/bunker/bunkerprice.php?")
                         + Query(captain, QStringLiteral("SSO3")),
                     QStringLiteral("https://www.halvex.example/support/?") + Query(captain, QStringLiteral("SSO4"))}));
}

TEST_F(SessionWebPages, TyphoonInformation)
{
    // Taken from the program's own function, so the test holds in any time zone.
    const QString gap = delphi::FloatToStr(TmtCustomUtils::LocalTimeGap());
    TvyrTyphoonPoint point;
    point.ID = 77;
    point.Time = delphi::FromQDateTime(QDateTime(QDate(2026, 1, 5), QTime(6, 0), Qt::UTC));
    // Here the time is sent as seconds since 1970 in UTC: 6:00 on 5 January 2026 gives 1767592800.
    EXPECT_EQ(TvyBrowser::TyphoonInfoQuery(point),
              QStringLiteral("&tpnid=77&time=%1&timezone=%2")
                  .arg(QDateTime(QDate(2026, 1, 5), QTime(6, 0), Qt::UTC).toSecsSinceEpoch())
                  .arg(gap));
    // The current position and a point without a time send no time.
    point.Current = true;
    // The point still has its time here, so the Current flag alone is enough to leave the field
    // empty.
    EXPECT_EQ(TvyBrowser::TyphoonInfoQuery(point), QStringLiteral("&tpnid=77&time=&timezone=") + gap);
    point.Current = false;
    point.Time = 0.0;
    EXPECT_EQ(TvyBrowser::TyphoonInfoQuery(point), QStringLiteral("&tpnid=77&time=&timezone=") + gap);

    EXPECT_TRUE(FBrowser.LoadTyphoonInfo(point, 500, 400, nullptr));
    // Stops the test before the index below when no page was recorded.
    ASSERT_EQ(FPages.Urls.size(), 1);
    EXPECT_TRUE(FPages.Urls[0].toString().startsWith(
        QStringLiteral("https://www.halvex.example/extension/distance/typhoon/tpinfo.php?")));
    EXPECT_TRUE(FPages.Urls[0].toString().endsWith(QStringLiteral("&tpnid=77&time=&timezone=") + gap));
}
