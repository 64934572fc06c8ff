/*
 * Checks the network options model against a settings store in a temporary home. A setter writes
 * its value to the store, Load reads the store back into the model and builds the record that a
 * client connects with, and BuildCommunicateInfo rebuilds that record alone. Values are split
 * between a product key and a shared network key. The tests plant or inspect stored values
 * directly, beside the model, so that an error made the same way in writing and reading still
 * shows.
 */
#include "SettingsTestSupport.h"
#include "TemporaryHome.h"
#include "DelphiNumerics.h"
#include "mtNetworkOptionsModel.h"
#include "mtRegUtils.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Local time as a count of days, so Now() + 1 is this time tomorrow.
delphi::TDateTime Now()
{
    return delphi::FromQDateTime(QDateTime::currentDateTime());
}

class SettingsNetworkModel : public ::testing::Test
{
protected:
    SettingsNetworkModel() { FModel.SetREG_KEY(kProductKey); }

    // An edit in which each value set differs from what a fresh user gets, so a field lost while
    // saving shows up as a default. AuthSchemes and AuthSchemesReal differ, 3 and 2, so that
    // mixing them up is noticed as well.
    static TmtrNetworkOption SampleEdit()
    {
        TmtrNetworkOption edit;
        edit.UseATCPConn = true;
        edit.IEAddr = QStringLiteral("ie.proxy.test");
        edit.IEPort = QStringLiteral("8080");
        edit.IEUser = QStringLiteral("ie-user");
        edit.IEPass = QStringLiteral("ie-secret-1");
        edit.TCPProtocol = QStringLiteral("SOCKS5");
        edit.TCPAddr = QStringLiteral("socks.test");
        edit.TCPPort = QStringLiteral("1080");
        edit.TCPUser = QStringLiteral("tcp-user");
        edit.TCPPass = QStringLiteral("tcp-secret-2");
        edit.SSLUse = true;
        edit.AuthSchemes = 3;
        edit.AuthSchemesReal = 2;
        edit.ConnectionServerType = mtcstAlterServer2;
        edit.AutoDownloadProduct = false;
        return edit;
    }

    // Declared before FModel so that the temporary home exists before the model is constructed and
    // goes away only after it.
    TemporaryHome FHome;
    TmtNetworkOptionsModel FModel;
};

} // namespace

TEST_F(SettingsNetworkModel, AFreshUserGetsTheDefaultsAndTheMainServer)
{
    // Until Load every field is empty and the record zeroed.
    EXPECT_FALSE(FModel.AutoDownloadProduct());
    EXPECT_EQ(FModel.CommunicateInfo()->ConnectionServerType, mtcstAuto);
    // The proxy part exists from construction on, so it can be read through the record even before
    // Load.
    ASSERT_NE(FModel.CommunicateInfo()->ProxyInfo, nullptr);

    FModel.Load();
    EXPECT_FALSE(FModel.AdminMode());
    EXPECT_EQ(FModel.ServiceServer(), mtNetTypeServiceServer);
    // The model keeps the user's choice, automatic, while the record below holds the server this
    // leads to. With no automatic alternative stored, that is the main server.
    EXPECT_EQ(FModel.ConnectionServerType(), mtcstAuto);
    EXPECT_TRUE(FModel.AutoDownloadProduct());
    EXPECT_EQ(FModel.AutoAlterServerType(), mtcstMainServer);
    EXPECT_FALSE(FModel.UseATCPConn());
    EXPECT_FALSE(FModel.SSLUse());
    EXPECT_EQ(FModel.AuthSchemes(), 0);
    EXPECT_EQ(FModel.AuthSchemesReal(), 0);
    for (const QString &text :
         {FModel.IEAddr(), FModel.IEPort(), FModel.IEUser(), FModel.IEPass(), FModel.TCPProtocol(), FModel.TCPAddr(),
          FModel.TCPPort(), FModel.TCPUser(), FModel.TCPPass(), FModel.UserDefineIP()})
        EXPECT_TRUE(text.isEmpty()) << text.toStdString();

    const TmtCommunicateInfo &info = *FModel.CommunicateInfo();
    EXPECT_FALSE(info.IPFirst);
    EXPECT_EQ(info.ConnectionServerType, mtcstMainServer);
    EXPECT_FALSE(FModel.AlternativeServer());
    EXPECT_FALSE(info.TempServerConnection);
    // Loading writes nothing.
    EXPECT_TRUE(StoreFileBytes().isEmpty());
}

TEST_F(SettingsNetworkModel, EverySetterWritesItsValueUnderItsKeyInItsKind)
{
    struct Case
    {
        const char *Name;
        // A reference on purpose: the loop below tells the two keys apart by address, which a copy
        // would break.
        const QString &Key;
        StoredKind Kind;
        std::function<void(TmtNetworkOptionsModel &)> Set;
    };
    // Numbers, flags and enumerations are stored as Dword, texts as Text, and the two passwords as
    // Binary because they are sealed.
    const Case cases[] = {
        {"ServiceServer", kProductKey, StoredKind::Dword, [](auto &M) { M.SetServiceServer(mtNetTypeTestServer2); }},
        {"ConnectionServerType", kProductKey, StoredKind::Dword,
         [](auto &M) { M.SetConnectionServerType(mtcstMainServer); }},
        {"AutoDownloadProduct", kProductKey, StoredKind::Dword, [](auto &M) { M.SetAutoDownloadProduct(false); }},
        {"AutoAlterServerType", kProductKey, StoredKind::Dword,
         [](auto &M) { M.SetAutoAlterServerType(mtcstAlterServer1); }},
        {"UseATCPConn", kNetworkSharedKey, StoredKind::Dword, [](auto &M) { M.SetUseATCPConn(true); }},
        {"IEAddr", kNetworkSharedKey, StoredKind::Text, [](auto &M) { M.SetIEAddr(QStringLiteral("a")); }},
        {"IEPort", kNetworkSharedKey, StoredKind::Text, [](auto &M) { M.SetIEPort(QStringLiteral("1")); }},
        {"IEUser", kNetworkSharedKey, StoredKind::Text, [](auto &M) { M.SetIEUser(QStringLiteral("u")); }},
        {"IEPass", kNetworkSharedKey, StoredKind::Binary, [](auto &M) { M.SetIEPass(QStringLiteral("p")); }},
        {"TCPProtocol", kNetworkSharedKey, StoredKind::Text,
         [](auto &M) { M.SetTCPProtocol(QStringLiteral("SOCKS4")); }},
        {"TCPAddr", kNetworkSharedKey, StoredKind::Text, [](auto &M) { M.SetTCPAddr(QStringLiteral("a")); }},
        {"TCPPort", kNetworkSharedKey, StoredKind::Text, [](auto &M) { M.SetTCPPort(QStringLiteral("2")); }},
        {"TCPUser", kNetworkSharedKey, StoredKind::Text, [](auto &M) { M.SetTCPUser(QStringLiteral("u")); }},
        {"TCPPass", kNetworkSharedKey, StoredKind::Binary, [](auto &M) { M.SetTCPPass(QStringLiteral("p")); }},
        {"SSLUse", kNetworkSharedKey, StoredKind::Dword, [](auto &M) { M.SetSSLUse(true); }},
        {"AuthSchemes", kNetworkSharedKey, StoredKind::Dword, [](auto &M) { M.SetAuthSchemes(5); }},
        {"AuthSchemesReal", kNetworkSharedKey, StoredKind::Dword, [](auto &M) { M.SetAuthSchemesReal(4); }},
        {"UserDefineIP", kNetworkSharedKey, StoredKind::Text,
         [](auto &M) { M.SetUserDefineIP(QStringLiteral("http://h")); }},
    };
    for (const Case &c : cases) {
        const QString name = QLatin1String(c.Name);
        // Picks the key that the case does not use, to show that the value is not written there
        // too.
        const QString &otherKey = &c.Key == &kProductKey ? kNetworkSharedKey : kProductKey;
        // No Load or earlier case may have written the value, otherwise the check after the setter
        // would prove nothing.
        ASSERT_EQ(KindOf(c.Key, name), StoredKind::Missing) << c.Name;
        c.Set(FModel);
        EXPECT_EQ(KindOf(c.Key, name), c.Kind) << c.Name;
        EXPECT_EQ(KindOf(otherKey, name), StoredKind::Missing) << c.Name;
    }
    // The expiry of the automatic choice came with it, and the value set outside the program never.
    EXPECT_EQ(KindOf(kProductKey, QStringLiteral("Alternative Server Expired Date")), StoredKind::Binary);
    EXPECT_EQ(KindOf(kProductKey, QStringLiteral("AdminMode")), StoredKind::Missing);
}

TEST_F(SettingsNetworkModel, SettingsRoundTripAndThePasswordsNeverLandInTheClear)
{
    int changes = 0;
    FModel.OnChanged = [&](TmtNetworkOptionsModel &ASender) {
        EXPECT_EQ(&ASender, &FModel);
        ++changes;
    };
    FModel.Load();
    FModel.SaveSettings(SampleEdit());
    // One save gives one notice, however many of its fields changed.
    EXPECT_EQ(changes, 1);
    // SampleEdit sets neither the service server nor the user-defined address, so they go through
    // their own setters.
    FModel.SetServiceServer(mtNetTypeUserDefineServer);
    FModel.SetUserDefineIP(QStringLiteral("https://mine.test:8443/path"));

    const QByteArray file = StoreFileBytes();
    // An empty file would pass the searches for the secrets below without proving anything.
    ASSERT_FALSE(file.isEmpty());
    for (const QString &secret : {QStringLiteral("ie-secret-1"), QStringLiteral("tcp-secret-2")}) {
        // The password is searched for both as UTF-8 and as UTF-16. Each UTF-16 unit takes two
        // bytes, so the 11 characters of "ie-secret-1" make 22.
        const QByteArray utf16(reinterpret_cast<const char *>(secret.utf16()), 2 * secret.size());
        EXPECT_FALSE(file.contains(secret.toUtf8()));
        EXPECT_FALSE(file.contains(utf16));
    }

    // A second model shares nothing with the first but the store, so whatever it reads back was
    // really saved.
    TmtNetworkOptionsModel reloaded;
    reloaded.SetREG_KEY(kProductKey);
    reloaded.Load();
    const TmtrNetworkOption edit = SampleEdit();
    EXPECT_EQ(reloaded.UseATCPConn(), edit.UseATCPConn);
    EXPECT_EQ(reloaded.IEAddr(), edit.IEAddr);
    EXPECT_EQ(reloaded.IEPort(), edit.IEPort);
    EXPECT_EQ(reloaded.IEUser(), edit.IEUser);
    EXPECT_EQ(reloaded.IEPass(), edit.IEPass);
    EXPECT_EQ(reloaded.TCPProtocol(), edit.TCPProtocol);
    EXPECT_EQ(reloaded.TCPAddr(), edit.TCPAddr);
    EXPECT_EQ(reloaded.TCPPort(), edit.TCPPort);
    EXPECT_EQ(reloaded.TCPUser(), edit.TCPUser);
    EXPECT_EQ(reloaded.TCPPass(), edit.TCPPass);
    EXPECT_EQ(reloaded.SSLUse(), edit.SSLUse);
    EXPECT_EQ(reloaded.AuthSchemes(), edit.AuthSchemes);
    EXPECT_EQ(reloaded.AuthSchemesReal(), edit.AuthSchemesReal);
    EXPECT_EQ(reloaded.ConnectionServerType(), edit.ConnectionServerType);
    EXPECT_EQ(reloaded.AutoDownloadProduct(), edit.AutoDownloadProduct);
    EXPECT_EQ(reloaded.ServiceServer(), mtNetTypeUserDefineServer);

    const TmtCommunicateInfo &info = *reloaded.CommunicateInfo();
    EXPECT_EQ(info.ServiceServer, mtNetTypeUserDefineServer);
    EXPECT_EQ(info.UserDefineIP, QStringLiteral("https://mine.test:8443/path"));
    // A server chosen by the user goes into the record as it is; being an alternative one, it also
    // turns AlternativeServer on.
    EXPECT_EQ(info.ConnectionServerType, mtcstAlterServer2);
    EXPECT_TRUE(reloaded.AlternativeServer());
    const TmtProxyInfo &proxy = *info.ProxyInfo;
    EXPECT_TRUE(proxy.UseATCPConn);
    EXPECT_TRUE(proxy.SSLUse);
    // The record carries the passwords opened, ready for use; only the stored form is sealed.
    EXPECT_EQ(proxy.TCPPass, edit.TCPPass);
    EXPECT_EQ(proxy.IEPass, edit.IEPass);
    // The record carries the scheme in use, not the list index with "Auto Detect".
    EXPECT_EQ(proxy.AuthSchemes, 2);
}

TEST_F(SettingsNetworkModel, APasswordOfThePlainFormIsReadAndSealedAtTheNextWrite)
{
    // The plain form is recognised by its kind: a Text value is read as it stands, while the
    // Binary value below has to be opened as a sealed one.
    RegWriteString(kNetworkSharedKey, QStringLiteral("TCPPass"), QStringLiteral("plain-old"), RegCurrentUser);
    RegWriteBinary(kNetworkSharedKey, QStringLiteral("IEPass"), "\x01\x02\x03", 3, RegCurrentUser);
    FModel.Load();
    EXPECT_EQ(FModel.TCPPass(), QStringLiteral("plain-old"));
    // A sealed value that does not open for this user is taken as empty.
    EXPECT_EQ(FModel.IEPass(), QString());

    // The text is the same as the one just loaded, yet the setter writes it again, and that turns
    // the stored value from Text into Binary.
    FModel.SetTCPPass(QStringLiteral("plain-old"));
    EXPECT_EQ(KindOf(kNetworkSharedKey, QStringLiteral("TCPPass")), StoredKind::Binary);
    // An empty password must also survive the way through the store, not bring back the old one.
    FModel.SetTCPPass(QString());
    FModel.Load();
    EXPECT_EQ(FModel.TCPPass(), QString());
}

TEST_F(SettingsNetworkModel, TheAutomaticAlternativeServerHoldsUntilItsExpiryDate)
{
    // 0 is the automatic choice and 3 is mtcstAlterServer2. With an expiry date one day ahead, the
    // record takes that alternative.
    RegWriteInteger(kProductKey, QStringLiteral("ConnectionServerType"), 0, RegCurrentUser);
    RegWriteInteger(kProductKey, QStringLiteral("AutoAlterServerType"), 3, RegCurrentUser);
    RegWriteFloat(kProductKey, QStringLiteral("Alternative Server Expired Date"), Now() + 1, RegCurrentUser);
    FModel.Load();
    EXPECT_EQ(FModel.CommunicateInfo()->ConnectionServerType, mtcstAlterServer2);

    // With the date one day in the past, Load falls back to the main server and also deletes both
    // the choice and its date, so they cannot come back at a later load.
    RegWriteFloat(kProductKey, QStringLiteral("Alternative Server Expired Date"), Now() - 1, RegCurrentUser);
    FModel.Load();
    EXPECT_EQ(FModel.CommunicateInfo()->ConnectionServerType, mtcstMainServer);
    EXPECT_FALSE(RegValueExists(kProductKey, QStringLiteral("Alternative Server Expired Date"), RegCurrentUser));
    EXPECT_FALSE(RegValueExists(kProductKey, QStringLiteral("AutoAlterServerType"), RegCurrentUser));

    // A stored choice without its expiry date counts for nothing.
    RegWriteInteger(kProductKey, QStringLiteral("AutoAlterServerType"), 3, RegCurrentUser);
    FModel.Load();
    EXPECT_EQ(FModel.AutoAlterServerType(), mtcstMainServer);

    // The connection test's choice lasts seven days, and a chosen server overrides it.
    const delphi::TDateTime before = Now();
    FModel.SetAutoAlterServerType(mtcstAlterServer1);
    const double expiry =
        RegReadFloat(kProductKey, QStringLiteral("Alternative Server Expired Date"), 0, RegCurrentUser);
    EXPECT_GE(expiry, before + 7);
    EXPECT_LE(expiry, Now() + 7);
    // Nothing set the connection server since it was stored as 0, so the choice is still automatic
    // and the new alternative applies.
    FModel.Load();
    EXPECT_EQ(FModel.CommunicateInfo()->ConnectionServerType, mtcstAlterServer1);
    // 1 is the main server. The alternative stored above has not expired, but an explicit choice
    // comes first.
    RegWriteInteger(kProductKey, QStringLiteral("ConnectionServerType"), 1, RegCurrentUser);
    FModel.Load();
    EXPECT_EQ(FModel.CommunicateInfo()->ConnectionServerType, mtcstMainServer);
}

// Each stored enumeration that names no member reads as its default: the
// byte of 256 is 0 and that of -1 is 255, neither of which may pass.
TEST_F(SettingsNetworkModel, AStoredOrdinalWithoutAMemberGivesTheDefault)
{
    // Both ends are tried. 6 and 255 fit in a byte but name no member, and 257 cut to a byte would
    // be 1, which as a connection server would pass for the main one. The stored number therefore
    // has to be checked before it is narrowed.
    for (const std::int32_t stored : {-1, 6, 255, 256, 257}) {
        RegWriteInteger(kProductKey, QStringLiteral("ServiceServer"), stored, RegCurrentUser);
        RegWriteInteger(kProductKey, QStringLiteral("ConnectionServerType"), stored, RegCurrentUser);
        RegWriteInteger(kProductKey, QStringLiteral("AutoAlterServerType"), stored, RegCurrentUser);
        // The date is kept valid so that the bad alternative itself is judged. Without a date the
        // main server would be the answer whatever the number.
        RegWriteFloat(kProductKey, QStringLiteral("Alternative Server Expired Date"), Now() + 1, RegCurrentUser);
        FModel.Load();
        EXPECT_EQ(FModel.ServiceServer(), mtNetTypeServiceServer) << stored;
        EXPECT_EQ(FModel.ConnectionServerType(), mtcstAuto) << stored;
        // An unusable number with a valid date reads as the first alternative, not as the main
        // server. As the connection choice falls back to automatic, the record follows it to that
        // alternative.
        EXPECT_EQ(FModel.AutoAlterServerType(), mtcstAlterServer1) << stored;
        EXPECT_EQ(FModel.CommunicateInfo()->ConnectionServerType, mtcstAlterServer1) << stored;
    }
    // After the rejected numbers, valid ones must still be accepted, so a check that turns
    // everything down would fail here.
    RegWriteInteger(kProductKey, QStringLiteral("ServiceServer"), mtNetTypeTestServer4, RegCurrentUser);
    RegWriteInteger(kProductKey, QStringLiteral("ConnectionServerType"), mtcstAlterServer2, RegCurrentUser);
    FModel.Load();
    EXPECT_EQ(FModel.ServiceServer(), mtNetTypeTestServer4);
    EXPECT_EQ(FModel.ConnectionServerType(), mtcstAlterServer2);
}

TEST_F(SettingsNetworkModel, SavingAnUnchangedEditWritesNothing)
{
    int changes = 0;
    FModel.OnChanged = [&](TmtNetworkOptionsModel &) { ++changes; };
    FModel.Load();
    FModel.SaveSettings(SampleEdit());
    // The store is compared byte by byte with this copy, so even rewriting an equal value in a way
    // that alters the file would be noticed.
    const QByteArray stored = StoreFileBytes();
    ASSERT_EQ(changes, 1);

    TmtrNetworkOption same = SampleEdit();
    FModel.SaveSettings(same);
    // The alternative-server flag is not a setting of its own.
    same.AlternativeServer = true;
    FModel.SaveSettings(same);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(StoreFileBytes(), stored);

    // One changed field is enough for a save with one more notice, which shows that the calls
    // above were skipped because they were equal.
    same.TCPPort = QStringLiteral("1081");
    FModel.SaveSettings(same);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(StoredText(kNetworkSharedKey, QStringLiteral("TCPPort")), QStringLiteral("1081"));
}

TEST_F(SettingsNetworkModel, TheRecordChangesOnlyWhenItIsBuilt)
{
    // The two numbers differ so that the source is clear: the record must show 4, the scheme in
    // use, and not 0.
    RegWriteInteger(kNetworkSharedKey, QStringLiteral("AuthSchemes"), 0, RegCurrentUser);
    RegWriteInteger(kNetworkSharedKey, QStringLiteral("AuthSchemesReal"), 4, RegCurrentUser);
    FModel.Load();
    EXPECT_EQ(FModel.CommunicateInfo()->ProxyInfo->AuthSchemes, 4);

    // The setter updates the model and the store but leaves the record alone, so the address in
    // the record is still empty below.
    FModel.SetTCPAddr(QStringLiteral("later.test"));
    // Written straight to the store, past the model, and not visible in the record until the next
    // build.
    RegWriteBool(kProductKey, QStringLiteral("IP First"), true, RegCurrentUser);
    EXPECT_EQ(FModel.CommunicateInfo()->ProxyInfo->TCPAddr, QString());
    EXPECT_FALSE(FModel.CommunicateInfo()->IPFirst);
    // Set by hand on the record. The build below must fill in its own fields and keep this one.
    FModel.CommunicateInfo()->IgnoreSSL = true;
    FModel.BuildCommunicateInfo();
    EXPECT_EQ(FModel.CommunicateInfo()->ProxyInfo->TCPAddr, QStringLiteral("later.test"));
    // "IP First" is read at every build; IgnoreSSL belongs to the caller.
    EXPECT_TRUE(FModel.CommunicateInfo()->IPFirst);
    EXPECT_TRUE(FModel.CommunicateInfo()->IgnoreSSL);
}

TEST_F(SettingsNetworkModel, AWriteTheStoreRefusesKeepsTheOldValue)
{
    FModel.Load();
    // Stored while the store still accepts writes, so that there is an old value to keep.
    FModel.SetTCPAddr(QStringLiteral("old.test"));
    FModel.SetTCPPass(QStringLiteral("old-secret"));
    {
        // The block limits the refusal: the store takes writes again once this object is gone.
        const StoreRefusesWrites refusing;
        // The exception has to reach the caller, and it has to leave the setter before the field
        // changes. A setter that changed its field first would show "new.test" in the check below.
        EXPECT_THROW(FModel.SetTCPAddr(QStringLiteral("new.test")), plat::ERegistryException);
        EXPECT_THROW(FModel.SetTCPPass(QStringLiteral("new-secret")), plat::ERegistryException);
    }
    // The values are checked twice: here as the model holds them, and after Load as the store
    // does, so neither side may have moved.
    EXPECT_EQ(FModel.TCPAddr(), QStringLiteral("old.test"));
    EXPECT_EQ(FModel.TCPPass(), QStringLiteral("old-secret"));
    FModel.Load();
    EXPECT_EQ(FModel.TCPAddr(), QStringLiteral("old.test"));
    EXPECT_EQ(FModel.TCPPass(), QStringLiteral("old-secret"));
}
