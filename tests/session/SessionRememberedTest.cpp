// The remembered sign-in: protected for the current user under the product's
// key, the older key of earlier programs read as a fallback and never written.

#include "SessionTestSupport.h"

#include "AnsiCodePage.h"
#include "InstallationSettings.h"
#include "RC4.h"
#include "Registry.h"
#include "RegistryHive.h"
#include "mtRegUtils.h"

namespace {

// Lies beside the product's key, under the current user as well. Only the tests write to it, to
// prepare values for the model to find.
const QString kOlderKey = QStringLiteral("Software\\Halvex Service");

// Returns the bytes as stored, without opening them, so that protected values can be compared
// directly.
QByteArray StoredBinary(const QString &AKey, const QString &AName)
{
    return RegReadBytes(AKey, AName, RegCurrentUser);
}

void WriteOlder(const QString &AName, const QString &AText, const QByteArray &AKeyText)
{
    // The older form: the text in the ANSI code page, then RC4 with the key for that field. RC4 is
    // its own inverse, so the reader applies the same step again.
    const QByteArray sealed = Rc4CryptBuffer(AKeyText, ToAnsi(AText));
    // The length is given explicitly, because encrypted bytes may contain a zero.
    RegWriteBinary(kOlderKey, AName, sealed.constData(), static_cast<int>(sealed.size()), RegCurrentUser);
}

QByteArray StoreFileBytes()
{
    // Reads the file behind the registry calls, so a search covers everything stored for the user
    // and not just the values a test knows.
    return ReadBytes(plat::RegistryHive(plat::RegistryRoot::CurrentUser).FilePath());
}

} // namespace

class SessionRemembered : public SessionTest
{
protected:
    // A model as the program makes one at the next start.
    std::unique_ptr<TmtSignIn> NextStart() const
    {
        // A new object shares nothing with FSignIn except what was stored, so whatever it holds
        // afterwards has been through the file.
        auto model = std::make_unique<TmtSignIn>();
        model->SetREG_KEY_Product(kProductKey);
        model->SetProductCode(QStringLiteral("DT"));
        // Comes last, since this call reads the stored values and needs the key by then.
        model->SetActive(true);
        return model;
    }
};

TEST_F(SessionRemembered, TypedValuesAreRememberedProtected)
{
    // Spaces around both texts are typed on purpose and have to be gone when the values are read
    // back.
    FSignIn->SignInClicked(QStringLiteral("  captain "), QStringLiteral(" harbour  "), true, true, true);

    const auto next = NextStart();
    EXPECT_EQ(next->UserID(), QStringLiteral("captain"));
    EXPECT_EQ(next->Password(), QStringLiteral("harbour"));
    EXPECT_TRUE(next->RememberID());
    EXPECT_TRUE(next->RememberPassword());
    EXPECT_TRUE(next->SignInAuto());

    // Neither text is in the settings file in the clear, nor under the
    // installation's RC4 key.
    const QByteArray file = StoreFileBytes();
    // An empty file contains no secret either, so without this check the loop below could pass for
    // nothing.
    ASSERT_FALSE(file.isEmpty());
    for (const QByteArray &secret : {QByteArray("captain"), QByteArray("harbour"),
                                     Rc4CryptBuffer(InstallationSettings::SignInPasswordKey(), "harbour")}) {
        EXPECT_FALSE(file.contains(secret));
        // Bytes may be written as hexadecimal text, so both such forms are searched too: "captain"
        // would be 6361707461696e, or 63,61,70,74,61,69,6e with commas.
        EXPECT_FALSE(file.contains(secret.toHex()));
        EXPECT_FALSE(file.contains(secret.toHex(',')));
    }
    const QByteArray sealed = StoredBinary(kProductKey, QStringLiteral("Sign in Password"));
    // RC4 keeps the length, so seven letters would give seven bytes. The protected value is
    // longer, and the next check compares the content as well.
    EXPECT_GT(sealed.size(), QByteArray("harbour").size());
    EXPECT_NE(sealed, Rc4CryptBuffer(InstallationSettings::SignInPasswordKey(), "harbour"));
}

TEST_F(SessionRemembered, ValuesNotRememberedAreDeleted)
{
    FSignIn->SignInClicked(QStringLiteral("captain"), QStringLiteral("harbour"), true, true, false);
    // Shows that there was something to delete; otherwise the checks below would also hold if
    // nothing had ever been saved.
    ASSERT_TRUE(RegValueExists(kProductKey, QStringLiteral("Sign in Password"), RegCurrentUser));

    // The same texts with all flags off, so the flags alone cause the deletion.
    FSignIn->SignInClicked(QStringLiteral("captain"), QStringLiteral("harbour"), false, false, false);
    EXPECT_FALSE(RegValueExists(kProductKey, QStringLiteral("Sign in User"), RegCurrentUser));
    EXPECT_FALSE(RegValueExists(kProductKey, QStringLiteral("Sign in Password"), RegCurrentUser));

    // Not remembered: the model keeps what it holds, nothing is read in.
    TmtSignIn model;
    model.SetREG_KEY_Product(kProductKey);
    model.SetUserID(QStringLiteral("typed"));
    model.SetActive(true);
    // Activating reads the flag first. As it is off, the ID set by hand is not replaced by an
    // empty one.
    EXPECT_EQ(model.UserID(), QStringLiteral("typed"));
    EXPECT_FALSE(model.RememberID());
}

TEST_F(SessionRemembered, OnlyWhileActive)
{
    TmtSignIn model;
    model.SetREG_KEY_Product(kProductKey);
    // SetActive has not been called on this model, so both calls return false, and the check at
    // the end shows that not even the flag was written.
    EXPECT_FALSE(model.SaveRememberedValues());
    EXPECT_FALSE(model.LoadRememberedValues());
    EXPECT_FALSE(RegValueExists(kProductKey, QStringLiteral("RememberID"), RegCurrentUser));
}

TEST_F(SessionRemembered, OlderKeyIsTheFallback)
{
    // ID and password have a key each, and the spaces show that older values are trimmed as well.
    WriteOlder(QStringLiteral("User"), QStringLiteral(" skipper "), InstallationSettings::SignInUserIDKey());
    WriteOlder(QStringLiteral("Password"), QStringLiteral("anchor"), InstallationSettings::SignInPasswordKey());
    // The flags are looked up under the product's key even when the values come from the older
    // one. Without them nothing would be read.
    RegWriteBool(kProductKey, QStringLiteral("RememberID"), true, RegCurrentUser);
    RegWriteBool(kProductKey, QStringLiteral("RememberPassword"), true, RegCurrentUser);

    auto model = NextStart();
    EXPECT_EQ(model->UserID(), QStringLiteral("skipper"));
    EXPECT_EQ(model->Password(), QStringLiteral("anchor"));

    // Saving writes the product's key alone; the older values stay as they were.
    const QByteArray olderUser = StoredBinary(kOlderKey, QStringLiteral("User"));
    model->SignInClicked(QStringLiteral("captain"), QStringLiteral("harbour"), true, true, false);
    EXPECT_EQ(StoredBinary(kOlderKey, QStringLiteral("User")), olderUser);
    // Both keys now hold an ID, and the product's key comes first.
    model = NextStart();
    EXPECT_EQ(model->UserID(), QStringLiteral("captain"));
    EXPECT_EQ(model->Password(), QStringLiteral("harbour"));
}

TEST_F(SessionRemembered, ValuesThatDoNotOpenReadAsEmpty)
{
    RegWriteBool(kProductKey, QStringLiteral("RememberID"), true, RegCurrentUser);
    RegWriteBool(kProductKey, QStringLiteral("RememberPassword"), true, RegCurrentUser);
    // Bytes that are not sealed for this user, and a value of another kind.
    const QByteArray foreign = QByteArray::fromHex("01a1b2c3d4e5f60718293a4b5c6d7e8f90a1b2c3d4e5f607182930");
    RegWriteBinary(kProductKey, QStringLiteral("Sign in User"), foreign.constData(), static_cast<int>(foreign.size()),
                   RegCurrentUser);
    // A number stands where protected bytes are expected. It has to be taken as no value, without
    // an error.
    RegWriteInteger(kProductKey, QStringLiteral("Sign in Password"), 7, RegCurrentUser);
    // Only the ID has an older value. It therefore falls back to that one, while the password,
    // with nothing behind it, stays empty.
    WriteOlder(QStringLiteral("User"), QStringLiteral("skipper"), InstallationSettings::SignInUserIDKey());

    const auto model = NextStart();
    EXPECT_EQ(model->UserID(), QStringLiteral("skipper"));
    EXPECT_TRUE(model->Password().isEmpty());
}
