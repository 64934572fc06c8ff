/*
 * Protects data under a key file and opens it again, with blobs and keys intact, changed or gone.
 * Protect makes the key when it is first needed; Unprotect only reads it. Either gives an empty
 * optional on failure. Each test makes its TemporaryHome first, because the key file is looked for
 * in that home's store folder.
 */
#include "UserDataProtection.h"

#include "TemporaryHome.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using plat::UserDataProtection;

TEST(PlatformDataProtection, RoundTripsUnderAPrivateRandomKey)
{
    TemporaryHome home;
    // The literal keeps its full length, so the zero byte in the middle has to survive too.
    const QByteArray secret = QByteArrayLiteral("user id and \x00 pass phrase");
    const std::optional<QByteArray> first = UserDataProtection::Protect(secret);
    const std::optional<QByteArray> second = UserDataProtection::Protect(secret);
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_FALSE(first->contains("pass phrase"));
    EXPECT_EQ(UserDataProtection::Unprotect(*first), secret);
    EXPECT_EQ(UserDataProtection::Unprotect(*second), secret);
    // Empty data is valid and comes back as an empty array, unlike an empty blob, which fails to
    // open.
    EXPECT_EQ(UserDataProtection::Unprotect(*UserDataProtection::Protect(QByteArray())), QByteArray());

    const QFileInfo key(UserDataProtection::KeyFilePath());
    EXPECT_EQ(key.path(), home.StoreFolder());
    EXPECT_EQ(key.size(), 32);
    // Qt also reports the current user's rights as User flags. They are masked out, so what
    // remains must be the owner's alone.
    EXPECT_EQ(key.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST(PlatformDataProtection, ChangedOrForeignBlobsDoNotOpen)
{
    TemporaryHome home;
    const QByteArray blob = *UserDataProtection::Protect(QByteArrayLiteral("Session"));
    // One bit is flipped in each byte in turn, so no part of the blob may go unchecked.
    for (qsizetype i = 0; i < blob.size(); ++i) {
        QByteArray changed = blob;
        changed[i] = static_cast<char>(changed.at(i) ^ 0x01);
        EXPECT_FALSE(UserDataProtection::Unprotect(changed)) << "byte " << i;
    }
    EXPECT_FALSE(UserDataProtection::Unprotect(blob.left(blob.size() - 1)));
    EXPECT_FALSE(UserDataProtection::Unprotect(QByteArray()));

    // Another user's key (or a key made anew) does not open the blob.
    QFile key(UserDataProtection::KeyFilePath());
    ASSERT_TRUE(key.open(QIODevice::WriteOnly));
    // The right length but other bytes, so the key is accepted and opening the blob fails.
    key.write(QByteArray(32, 'k'));
    key.close();
    EXPECT_FALSE(UserDataProtection::Unprotect(blob));
}

TEST(PlatformDataProtection, MissingOrDamagedKeyIsNeverReplacedWhenOpening)
{
    TemporaryHome home;
    const QByteArray blob = *UserDataProtection::Protect(QByteArrayLiteral("Session"));
    ASSERT_TRUE(QFile::remove(UserDataProtection::KeyFilePath()));
    EXPECT_FALSE(UserDataProtection::Unprotect(blob));
    EXPECT_FALSE(QFile::exists(UserDataProtection::KeyFilePath()));

    QFile key(UserDataProtection::KeyFilePath());
    ASSERT_TRUE(key.open(QIODevice::WriteOnly));
    key.write("short");
    key.close();
    // Protect fails and leaves the damaged file as it is: a new key would make every earlier blob
    // unreadable.
    EXPECT_FALSE(UserDataProtection::Protect(QByteArrayLiteral("x")));
    ASSERT_TRUE(key.open(QIODevice::ReadOnly));
    EXPECT_EQ(key.readAll(), QByteArray("short"));
}
