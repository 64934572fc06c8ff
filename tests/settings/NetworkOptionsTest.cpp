/*
 * Drives the network options control through its own widgets and compares three views of the same
 * settings: the inputs in the frame, the records the control hands out, and the registry store
 * behind it. Activation fills the inputs from the store and the proxy environment, SaveSettings
 * carries edits back, and setting a model-backed property writes at once. The fixture holds a
 * temporary home and a proxy-free environment around each test, and Activated builds a control
 * with its flags and product key set before it is switched on. Store checks go past the control,
 * so a value that was merely remembered in memory cannot pass for a stored one.
 */
#include "SettingsTestSupport.h"
#include "TemporaryHome.h"
#include "mtNetworkOptions.h"
#include "mtNetworkOptionsFrame.h"
#include "mtRegUtils.h"
#include "mtURL.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Sends a press and a release straight to the input with sendEvent, which delivers them before it
// returns, so a test can check the text on its next line. The input needs neither focus nor a
// visible window. AText is what a line edit would insert, while AKey and AModifiers select actions
// such as Backspace. sendEvent does not take ownership, so events on the stack are fine here.
void Type(QWidget *AInput, Qt::Key AKey, const QString &AText, Qt::KeyboardModifiers AModifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, AKey, AModifiers, AText);
    QApplication::sendEvent(AInput, &press);
    QKeyEvent release(QEvent::KeyRelease, AKey, AModifiers, AText);
    QApplication::sendEvent(AInput, &release);
}

class SettingsNetworkOptions : public ::testing::Test
{
protected:
    // The recording UI outlives a single test, so messages left by an earlier one are dropped
    // here. The tests that expect exactly one message depend on it.
    SettingsNetworkOptions() { InstalledRecordingUi().Clear(); }

    // The control as the option object prepares it.
    std::unique_ptr<TmtNetworkOptions> Activated()
    {
        auto control = std::make_unique<TmtNetworkOptions>();
        control->SetShowAuthSchemesOnAdmin(false);
        // Changed is cleared before activation, not after it, so a test that finds it still false
        // has shown that the first fill does not count as an edit. The product key also has to be
        // in place by then, because activation reads the values stored under it.
        control->SetChanged(false);
        control->SetREG_KEY_Product(kProductKey);
        control->SetActive(true);
        return control;
    }

    static QString Shared(const char *AName) { return StoredText(kNetworkSharedKey, QLatin1String(AName)); }

    // Members are built before the constructor body and destroyed after the test body, so controls
    // that are local to a test live entirely inside this home and this environment.
    TemporaryHome FHome;
    NoProxyEnvironment FNoProxy;
};

} // namespace

TEST_F(SettingsNetworkOptions, AFreshUserSeesTheSystemProxyModeAndTheDefaults)
{
    {
        // A control that was never activated shows the first protocol, "HTTP Proxy". Activation
        // replaces that with what is stored, which is why the same box has index -1 further down.
        // The block ends this control before the second one is built.
        const TmtNetworkOptions inactive;
        EXPECT_EQ(inactive.size(), QSize(353, 390));
        EXPECT_EQ(inactive.Frame().cbxTCPProtocol->currentText(), QStringLiteral("HTTP Proxy"));
        EXPECT_FALSE(inactive.Active());
    }
    const auto control = Activated();
    const TNetworkOptionsFrame &frame = control->Frame();
    EXPECT_TRUE(control->Active());
    EXPECT_FALSE(control->Changed());

    EXPECT_EQ(frame.cbConnectionServerType->currentText(), QStringLiteral("Auto"));
    EXPECT_TRUE(frame.rdoIE->isChecked());
    // In system mode the address and port come from the system and are closed to typing, but the
    // user name and password stay open, since the user may still have to supply them.
    EXPECT_FALSE(frame.edtIEAddr->isEnabled());
    EXPECT_FALSE(frame.edtIEPort->isEnabled());
    EXPECT_TRUE(frame.edtIEUser->isEnabled());
    EXPECT_TRUE(frame.edtIEPass->isEnabled());
    for (QWidget *input : {static_cast<QWidget *>(frame.cbxTCPProtocol), static_cast<QWidget *>(frame.lblClear),
                           static_cast<QWidget *>(frame.edtTCPAddr), static_cast<QWidget *>(frame.edtTCPPort),
                           static_cast<QWidget *>(frame.edtTCPUser), static_cast<QWidget *>(frame.edtTCPPass),
                           static_cast<QWidget *>(frame.chkSSL)})
        EXPECT_FALSE(input->isEnabled()) << input->objectName().toStdString();
    // No protocol is stored yet.
    EXPECT_EQ(frame.cbxTCPProtocol->currentIndex(), -1);
    EXPECT_EQ(frame.cxbAuthSchemes->currentText(), QStringLiteral("Auto Detect"));
    // The trailing blanks are part of the item's text and the comparison is exact, so trimming the
    // item would fail here.
    EXPECT_EQ(frame.cxbAuthSchemes->itemText(1), QStringLiteral("Basic                   "));
    // The second scheme box is filled although it is hidden and disabled: its index carries the
    // scheme actually in use, which other tests read from it.
    EXPECT_EQ(frame.cxbAuthSchemesReal->count(), 7);
    EXPECT_TRUE(frame.cxbAuthSchemesReal->isHidden());
    EXPECT_FALSE(frame.cxbAuthSchemesReal->isEnabled());
    EXPECT_TRUE(frame.cbkAutodownloadProduct->isChecked());
    EXPECT_FALSE(frame.cbSkipNetworkCheck->isChecked());
    // Passwords show only as password fields.
    EXPECT_EQ(frame.edtIEPass->echoMode(), QLineEdit::Password);
    EXPECT_EQ(frame.edtTCPPass->echoMode(), QLineEdit::Password);
    EXPECT_EQ(frame.imgHelp->cursor().shape(), Qt::PointingHandCursor);
    // Activation only reads. The defaults shown above are not written back, so the store of a
    // fresh user stays empty until something is saved.
    EXPECT_TRUE(StoreFileBytes().isEmpty());
}

TEST_F(SettingsNetworkOptions, UntilItIsActiveTheControlReadsEmptyAndIgnoresWrites)
{
    // A value is stored first so that the empty read below proves the inactive control ignores the
    // registry, rather than that there was nothing to find.
    RegWriteString(kNetworkSharedKey, QStringLiteral("TCPUser"), QStringLiteral("stored"), RegCurrentUser);
    TmtNetworkOptions control;
    control.SetREG_KEY_Product(kProductKey);
    control.SetActive(false);
    EXPECT_FALSE(control.Active());
    EXPECT_EQ(control.TCPUser(), QString());
    // False is the inactive answer, not the default: an active control with nothing stored shows
    // automatic download as checked.
    EXPECT_TRUE(control.AutoDownloadProduct() == false);
    EXPECT_EQ(control.CommunicateInfo(), nullptr);
    EXPECT_EQ(control.CommunicateInfoforTest(), nullptr);
    control.SetTCPUser(QStringLiteral("ignored"));
    control.SetServiceServer(mtNetTypeTestServer1);
    // The frame exists and takes text before activation, yet the edit neither sets Changed nor
    // reaches the store through SaveSettings.
    control.Frame().edtTCPAddr->setText(QStringLiteral("typed"));
    control.SaveSettings();
    EXPECT_FALSE(control.Changed());
    EXPECT_EQ(Shared("TCPUser"), QStringLiteral("stored"));
    EXPECT_EQ(KindOf(kProductKey, QStringLiteral("ServiceServer")), StoredKind::Missing);
    EXPECT_EQ(KindOf(kNetworkSharedKey, QStringLiteral("TCPAddr")), StoredKind::Missing);

    control.SetActive(true);
    EXPECT_EQ(control.TCPUser(), QStringLiteral("stored"));
    // Writing a model-backed property goes to the registry at once.
    control.SetAuthSchemesReal(5);
    EXPECT_EQ(StoredInteger(kNetworkSharedKey, QStringLiteral("AuthSchemesReal")), 5);
    EXPECT_EQ(control.Frame().cxbAuthSchemesReal->currentIndex(), 5);
    // The same call was ignored while the control was inactive. Now it reaches the product key
    // without SaveSettings.
    control.SetServiceServer(mtNetTypeTestServer1);
    EXPECT_EQ(StoredInteger(kProductKey, QStringLiteral("ServiceServer")), int(mtNetTypeTestServer1));
    EXPECT_EQ(control.ServiceServer(), mtNetTypeTestServer1);
}

TEST_F(SettingsNetworkOptions, EditedInputsAreStoredAndShownAgain)
{
    {
        // The block destroys this control before the store is checked, and a second control is
        // built afterwards, so what that one shows can only have come from the store.
        const auto control = Activated();
        TNetworkOptionsFrame &frame = control->Frame();
        // Choosing the own proxy unchecks the system mode, which closes its user name input and
        // marks the control as changed.
        frame.rdoUseATCPConn->setChecked(true);
        EXPECT_TRUE(control->Changed());
        EXPECT_FALSE(frame.edtIEUser->isEnabled());
        frame.cbxTCPProtocol->setCurrentIndex(2);
        frame.edtTCPAddr->setText(QStringLiteral("socks.test"));
        frame.edtTCPPort->setText(QStringLiteral("1080"));
        frame.edtTCPUser->setText(QStringLiteral("mate"));
        frame.edtTCPPass->setText(QStringLiteral("s3cret-pass"));
        // This box has "Auto Detect" at index 0 and the fixed schemes after it, while the real
        // scheme is counted without that entry. Index 2 is therefore stored as AuthSchemes 2 and
        // AuthSchemesReal 1, as checked below.
        frame.cxbAuthSchemes->setCurrentIndex(2);
        frame.cbConnectionServerType->setCurrentIndex(3);
        frame.cbkAutodownloadProduct->setChecked(false);
        frame.cbSkipNetworkCheck->setChecked(true);
        control->SaveSettings();
        EXPECT_EQ(control->CommunicateInfo()->ConnectionServerType, mtcstAlterServer2);
        EXPECT_EQ(control->CommunicateInfo()->ProxyInfo->TCPPass, QStringLiteral("s3cret-pass"));
    }
    // The protocol is stored as its text and not as its index: index 2 becomes "SOCKS5". Renaming
    // an item would therefore orphan values that are already stored.
    EXPECT_EQ(Shared("TCPProtocol"), QStringLiteral("SOCKS5"));
    EXPECT_EQ(Shared("TCPAddr"), QStringLiteral("socks.test"));
    EXPECT_EQ(StoredInteger(kNetworkSharedKey, QStringLiteral("UseATCPConn")), 1);
    EXPECT_EQ(StoredInteger(kNetworkSharedKey, QStringLiteral("AuthSchemes")), 2);
    EXPECT_EQ(StoredInteger(kNetworkSharedKey, QStringLiteral("AuthSchemesReal")), 1);
    // The check box for skipping the network check is stored under this different name. Proxy
    // settings go to the shared key, while the server type and the automatic download below go to
    // the product key.
    EXPECT_EQ(StoredInteger(kNetworkSharedKey, QStringLiteral("IgnoreInternetConnected")), 1);
    EXPECT_EQ(StoredInteger(kProductKey, QStringLiteral("ConnectionServerType")), 3);
    EXPECT_EQ(StoredInteger(kProductKey, QStringLiteral("AutoDownloadProduct")), 0);
    // The password is stored as binary data and its plain text must not occur in the store file.
    // The second control still shows it in full, so the stored form has to be reversible.
    EXPECT_EQ(KindOf(kNetworkSharedKey, QStringLiteral("TCPPass")), StoredKind::Binary);
    EXPECT_FALSE(StoreFileBytes().contains("s3cret-pass"));

    const auto shown = Activated();
    const TNetworkOptionsFrame &frame = shown->Frame();
    EXPECT_TRUE(frame.rdoUseATCPConn->isChecked());
    EXPECT_EQ(frame.cbxTCPProtocol->currentText(), QStringLiteral("SOCKS5"));
    EXPECT_EQ(frame.edtTCPPass->text(), QStringLiteral("s3cret-pass"));
    EXPECT_TRUE(frame.edtTCPUser->isEnabled());
    EXPECT_FALSE(frame.edtIEUser->isEnabled());
    EXPECT_EQ(frame.cxbAuthSchemes->currentIndex(), 2);
    EXPECT_EQ(frame.cbConnectionServerType->currentText(), QStringLiteral("Alternative2"));
    EXPECT_TRUE(frame.cbSkipNetworkCheck->isChecked());
    // Filling the inputs from stored values moves many widgets away from their initial state, yet
    // a first activation must not report that as a change by the user.
    EXPECT_FALSE(shown->Changed());
}

TEST_F(SettingsNetworkOptions, TheSystemModeStoresTheSystemProxyAsShown)
{
    // Outdated values are stored first, so the test can tell the proxy found now from the one
    // saved earlier.
    RegWriteString(kNetworkSharedKey, QStringLiteral("IEAddr"), QStringLiteral("old.test"), RegCurrentUser);
    RegWriteString(kNetworkSharedKey, QStringLiteral("IEPort"), QStringLiteral("1"), RegCurrentUser);
    const ScopedEnvironment proxy({{"http_proxy", "http://corporate.test:3128"}});
    const auto control = Activated();
    EXPECT_EQ(control->Frame().edtIEAddr->text(), QStringLiteral("corporate.test"));
    EXPECT_EQ(control->Frame().edtIEPort->text(), QStringLiteral("3128"));
    EXPECT_FALSE(control->Changed());
    control->SaveSettings();
    EXPECT_EQ(Shared("IEAddr"), QStringLiteral("corporate.test"));
    EXPECT_EQ(Shared("IEPort"), QStringLiteral("3128"));
}

TEST_F(SettingsNetworkOptions, TheProtocolDecidesWhichProxyInputsAreOpen)
{
    const auto control = Activated();
    TNetworkOptionsFrame &frame = control->Frame();
    frame.rdoUseATCPConn->setChecked(true);
    // No protocol is chosen yet, and without one the user name stays closed even though the own
    // proxy is selected. Index 0 opens it, index 1 closes it together with the password, and index
    // 2 opens both again.
    EXPECT_FALSE(frame.edtTCPUser->isEnabled());
    frame.cbxTCPProtocol->setCurrentIndex(0);
    frame.edtTCPAddr->setText(QStringLiteral("p.test"));
    frame.edtTCPPort->setText(QStringLiteral("8080"));
    frame.edtTCPUser->setText(QStringLiteral("user"));
    frame.edtTCPPass->setText(QStringLiteral("pass"));
    EXPECT_TRUE(frame.edtTCPUser->isEnabled());
    // isHidden reports whether the box itself was hidden. isVisible would be false throughout,
    // because the frame is never shown in this test.
    EXPECT_FALSE(frame.chkSSL->isHidden());

    frame.cbxTCPProtocol->setCurrentIndex(1);
    EXPECT_FALSE(frame.edtTCPUser->isEnabled());
    EXPECT_FALSE(frame.edtTCPPass->isEnabled());
    // Closing the input keeps its text, so passing through this protocol on the way to another one
    // loses nothing.
    EXPECT_EQ(frame.edtTCPUser->text(), QStringLiteral("user"));
    EXPECT_TRUE(frame.chkSSL->isHidden());

    frame.cbxTCPProtocol->setCurrentIndex(2);
    EXPECT_TRUE(frame.edtTCPPass->isEnabled());
    EXPECT_TRUE(frame.chkSSL->isHidden());

    // Emitting the signal stands in for a click on the link. It clears the protocol and the four
    // texts, and with no protocol the user name closes again, while the address stays open because
    // the own proxy is still selected.
    emit frame.lblClear->linkActivated(QStringLiteral("clear"));
    EXPECT_EQ(frame.cbxTCPProtocol->currentIndex(), -1);
    EXPECT_EQ(control->TCPProtocolForTest(), QString());
    for (const QLineEdit *edit : {frame.edtTCPAddr, frame.edtTCPPort, frame.edtTCPUser, frame.edtTCPPass})
        EXPECT_EQ(edit->text(), QString()) << edit->objectName().toStdString();
    EXPECT_FALSE(frame.edtTCPUser->isEnabled());
    EXPECT_TRUE(frame.edtTCPAddr->isEnabled());
    control->SaveSettings();
    EXPECT_EQ(Shared("TCPProtocol"), QString());

    frame.rdoIE->setChecked(true);
    EXPECT_FALSE(frame.cbxTCPProtocol->isEnabled());
    EXPECT_FALSE(frame.edtTCPAddr->isEnabled());
    EXPECT_TRUE(frame.edtIEPass->isEnabled());
}

TEST_F(SettingsNetworkOptions, AutoDetectAsksForTheConnectionTestAndKeepsTheRealScheme)
{
    const auto control = Activated();
    TNetworkOptionsFrame &frame = control->Frame();
    std::vector<TNetworkOptionsFrame *> tests;
    // The handler records who asked, so the test can check both how often the connection test was
    // requested and that the control passed its own frame.
    control->OnNetworkTest = [&](TNetworkOptionsFrame &ASender) { tests.push_back(&ASender); };

    // A fixed choice settles the real scheme by itself: index 5 minus the "Auto Detect" entry
    // gives 4, and no connection test is requested.
    frame.cxbAuthSchemes->setCurrentIndex(5);
    EXPECT_EQ(frame.cxbAuthSchemesReal->currentIndex(), 4);
    EXPECT_TRUE(tests.empty());
    EXPECT_EQ(control->CommunicateInfoforTest()->ProxyInfo->AuthSchemes, 4);

    // "Auto Detect" resets the real scheme to 0 and requests a test before setCurrentIndex
    // returns, so the count can be checked at once.
    frame.cxbAuthSchemes->setCurrentIndex(0);
    EXPECT_EQ(frame.cxbAuthSchemesReal->currentIndex(), 0);
    ASSERT_EQ(tests.size(), 1u);
    EXPECT_EQ(tests.front(), &frame);
    // The connection test settles on a scheme through the property.
    control->SetAuthSchemesReal(3);
    EXPECT_EQ(control->CommunicateInfoforTest()->ProxyInfo->AuthSchemes, 3);
    // The choice and its outcome are saved separately: 0 keeps the user on automatic detection,
    // while 3 records the scheme that was found. Storing only one of them would lose the other.
    control->SaveSettings();
    EXPECT_EQ(StoredInteger(kNetworkSharedKey, QStringLiteral("AuthSchemes")), 0);
    EXPECT_EQ(StoredInteger(kNetworkSharedKey, QStringLiteral("AuthSchemesReal")), 3);
    EXPECT_EQ(control->CommunicateInfo()->ProxyInfo->AuthSchemes, 3);

    // A failing test is reported, never thrown through the event loop.
    control->OnNetworkTest = [](TNetworkOptionsFrame &) { throw std::runtime_error("no scheme works"); };
    // The box already stands at 0, and setting the same index again sends no change signal. It
    // goes to 1 first, which requests no test, so that the return to 0 triggers the failing
    // handler exactly once.
    frame.cxbAuthSchemes->setCurrentIndex(1);
    frame.cxbAuthSchemes->setCurrentIndex(0);
    ASSERT_EQ(InstalledRecordingUi().Messages().size(), 1);
    EXPECT_EQ(InstalledRecordingUi().Messages().front().Text, QStringLiteral("no scheme works"));
}

TEST_F(SettingsNetworkOptions, ActivatingAgainRefillsAndCountsChanges)
{
    RegWriteInteger(kNetworkSharedKey, QStringLiteral("AuthSchemes"), 3, RegCurrentUser);
    const auto control = Activated();
    int tests = 0;
    control->OnNetworkTest = [&](TNetworkOptionsFrame &) { ++tests; };
    // Activating an active control reads the store again. Nothing has changed there, so the box
    // stays at 3 and neither Changed nor the handler is touched.
    control->SetActive(true);
    EXPECT_FALSE(control->Changed());
    EXPECT_EQ(tests, 0);

    // This write goes past the control. The next activation moves the box from 3 to 0, which
    // counts as a change and, because 0 is "Auto Detect", requests one test, just as if the user
    // had chosen it.
    RegWriteInteger(kNetworkSharedKey, QStringLiteral("AuthSchemes"), 0, RegCurrentUser);
    control->SetActive(true);
    EXPECT_TRUE(control->Changed());
    EXPECT_EQ(tests, 1);
    EXPECT_EQ(control->Frame().cxbAuthSchemes->currentIndex(), 0);
}

TEST_F(SettingsNetworkOptions, PortInputsTakeDigitsOnly)
{
    const auto control = Activated();
    TNetworkOptionsFrame &frame = control->Frame();
    frame.rdoUseATCPConn->setChecked(true);
    // Of the four keys only the digits are kept, so "8", "a", "-", "0" leave "80". Backspace must
    // still get through the filter and leaves "8".
    Type(frame.edtTCPPort, Qt::Key_8, QStringLiteral("8"));
    Type(frame.edtTCPPort, Qt::Key_A, QStringLiteral("a"));
    Type(frame.edtTCPPort, Qt::Key_Minus, QStringLiteral("-"));
    Type(frame.edtTCPPort, Qt::Key_0, QStringLiteral("0"));
    EXPECT_EQ(frame.edtTCPPort->text(), QStringLiteral("80"));
    Type(frame.edtTCPPort, Qt::Key_Backspace, QStringLiteral("\b"));
    EXPECT_EQ(frame.edtTCPPort->text(), QStringLiteral("8"));
    // Ctrl+V arrives with the control character 0x16 as its text, which must not end up in the
    // port.
    Type(frame.edtTCPPort, Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier);
    EXPECT_EQ(frame.edtTCPPort->text(), QStringLiteral("8"));
    // The address input has no such filter, so the same letter and minus sign are accepted there.
    Type(frame.edtTCPAddr, Qt::Key_A, QStringLiteral("a"));
    Type(frame.edtTCPAddr, Qt::Key_Minus, QStringLiteral("-"));
    EXPECT_EQ(frame.edtTCPAddr->text(), QStringLiteral("a-"));
}

TEST_F(SettingsNetworkOptions, TheTestRecordHoldsTheInputsAndSavesNothing)
{
    // The frame inputs used here do not set these two values. They are stored before activation to
    // show that the test record also takes over what the control loaded.
    RegWriteInteger(kProductKey, QStringLiteral("ServiceServer"), mtNetTypeUserDefineServer, RegCurrentUser);
    RegWriteString(kNetworkSharedKey, QStringLiteral("UserDefineIP"), QStringLiteral("http://mine.test"),
                   RegCurrentUser);
    const auto control = Activated();
    TNetworkOptionsFrame &frame = control->Frame();
    frame.rdoUseATCPConn->setChecked(true);
    frame.cbxTCPProtocol->setCurrentIndex(0);
    frame.edtTCPAddr->setText(QStringLiteral("try.test"));
    frame.edtTCPPass->setText(QStringLiteral("try-pass"));
    frame.chkSSL->setChecked(true);
    // Taken after the edits and before the record is requested, so the comparison at the end shows
    // that building the record writes nothing.
    const QByteArray before = StoreFileBytes();

    const TmtCommunicateInfo *info = control->CommunicateInfoforTest();
    ASSERT_NE(info, nullptr);
    // The two records must be different objects. Otherwise trying out unsaved inputs would alter
    // the settings in use.
    EXPECT_NE(info, control->CommunicateInfo());
    EXPECT_EQ(info->ServiceServer, mtNetTypeUserDefineServer);
    EXPECT_EQ(info->UserDefineIP, QStringLiteral("http://mine.test"));
    // "Auto" stays the automatic choice, where the model's record settles it.
    EXPECT_EQ(info->ConnectionServerType, mtcstAuto);
    EXPECT_EQ(control->CommunicateInfo()->ConnectionServerType, mtcstMainServer);
    EXPECT_TRUE(info->ProxyInfo->UseATCPConn);
    EXPECT_TRUE(info->ProxyInfo->SSLUse);
    EXPECT_EQ(info->ProxyInfo->TCPAddr, QStringLiteral("try.test"));
    EXPECT_EQ(info->ProxyInfo->TCPPass, QStringLiteral("try-pass"));
    EXPECT_EQ(info->ProxyInfo->TCPProtocol, QStringLiteral("HTTP Proxy"));
    EXPECT_EQ(StoreFileBytes(), before);
}

TEST_F(SettingsNetworkOptions, AFailedStoreLeavesTheOldValues)
{
    const auto control = Activated();
    TNetworkOptionsFrame &frame = control->Frame();
    frame.rdoUseATCPConn->setChecked(true);
    frame.cbxTCPProtocol->setCurrentIndex(0);
    frame.edtTCPAddr->setText(QStringLiteral("old.test"));
    frame.edtTCPPass->setText(QStringLiteral("old-pass"));
    // This save succeeds and sets the values that the failed one must leave standing, both in the
    // model and in the store.
    control->SaveSettings();

    frame.edtTCPAddr->setText(QStringLiteral("new.test"));
    frame.edtTCPPass->setText(QStringLiteral("new-pass"));
    frame.rdoIE->setChecked(true);
    {
        // Writes are refused only while this object lives. The exception has to reach the caller,
        // and leaving the block lets the last save go through.
        const StoreRefusesWrites refusing;
        EXPECT_THROW(control->SaveSettings(), plat::ERegistryException);
    }
    // The control's model is back at the saved values, so code that reads it never sees settings
    // that could not be stored.
    EXPECT_TRUE(control->UseATCPConn());
    EXPECT_EQ(control->Model().TCPAddr(), QStringLiteral("old.test"));
    EXPECT_EQ(control->TCPPass(), QStringLiteral("old-pass"));
    // The inputs keep the edit, so that it can be stored once the store takes it.
    EXPECT_EQ(frame.edtTCPAddr->text(), QStringLiteral("new.test"));

    // A separate model reads the store itself, which shows that no part of the failed save was
    // left behind there.
    TmtNetworkOptionsModel stored;
    stored.SetREG_KEY(kProductKey);
    stored.Load();
    EXPECT_TRUE(stored.UseATCPConn());
    EXPECT_EQ(stored.TCPAddr(), QStringLiteral("old.test"));
    EXPECT_EQ(stored.TCPPass(), QStringLiteral("old-pass"));

    // Saved again without touching an input: the edits kept in the frame are enough. Choosing
    // rdoIE earlier is what makes UseATCPConn false now.
    control->SaveSettings();
    stored.Load();
    EXPECT_FALSE(stored.UseATCPConn());
    EXPECT_EQ(stored.TCPAddr(), QStringLiteral("new.test"));
}

TEST_F(SettingsNetworkOptions, TheHelpPictureOpensTheSupportPage)
{
    // Has to exist before the click, so that the address is recorded here instead of being opened.
    const OpenedUrls opened(QStringLiteral("https"));
    const auto control = Activated();
    control->Frame().imgHelp->click();
    ASSERT_EQ(opened.Urls.size(), 1);
    // The fields for which nothing was set stay in the query with empty values, and the click must
    // open exactly the address that SupportPageURL returns.
    const QString expected = GetSupportURL() + QStringLiteral("?pc=&build=&userid=&sid=&alter=false&vy=11");
    EXPECT_EQ(opened.Urls.front().toString(), expected);
    EXPECT_EQ(control->SupportPageURL(), expected);
}

TEST_F(SettingsNetworkOptions, WithoutDesktopProxySettingsTheUserIsToldWhereToSetThem)
{
    // With an unknown desktop name the button finds no settings program to start. It shows a
    // message naming http_proxy instead, the variable from which the system mode takes its proxy.
    const ScopedEnvironment desktop({{"XDG_CURRENT_DESKTOP", "NoSuchDesktop"}});
    const auto control = Activated();
    control->Frame().btnChangeProxySetting->click();
    ASSERT_EQ(InstalledRecordingUi().Messages().size(), 1);
    EXPECT_TRUE(InstalledRecordingUi().Messages().front().Text.contains(QLatin1String("http_proxy")));
}
