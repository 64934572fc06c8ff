/*
 * Exercises the `RegRead…`/`RegWrite…` functions and the static `TvyRegUtils` methods against a
 * registry store kept in files. The tests declare a `TemporaryHome` first, because the store is
 * looked up below that home and would otherwise not start out empty. Data then enters through the
 * write functions, or for the machine root through `WriteMachineFile`, and is checked by reading
 * it back. The reads pass a default that differs from the stored value where a silent fallback
 * could be mistaken for a hit.
 */
#include "mtRegUtils.h"
#include "vyRegUtils.h"

#include "StoreFiles.h"
#include "TemporaryHome.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

const QString kKey = QStringLiteral("Software\\Halvex\\Distance");

} // namespace

TEST(PlatformRegUtils, MissingKeysAndValuesGiveTheDefault)
{
    TemporaryHome home;
    // The text starts out filled so that the next check proves the default is assigned to the out
    // parameter even when that default is empty.
    QString text = QStringLiteral("left over");
    RegReadString(kKey, QStringLiteral("Missing"), QString(), text, HKEY_CURRENT_USER);
    EXPECT_EQ(text, QString());
    RegReadString(kKey, QStringLiteral("Missing"), QStringLiteral("fallback"), text, HKEY_CURRENT_USER);
    EXPECT_EQ(text, QStringLiteral("fallback"));
    EXPECT_EQ(RegReadInteger(kKey, QStringLiteral("Missing"), -5, HKEY_CURRENT_USER), -5);
    EXPECT_EQ(RegReadFloat(kKey, QStringLiteral("Missing"), 2.5, HKEY_CURRENT_USER), 2.5);
    EXPECT_EQ(RegReadCurrency(kKey, QStringLiteral("Missing"), {12345}, HKEY_CURRENT_USER), delphi::Currency{12345});
    EXPECT_TRUE(RegReadBool(kKey, QStringLiteral("Missing"), true, HKEY_CURRENT_USER));
    char buffer[4];
    // A missing value copies no bytes, so the result is 0 and the uninitialised buffer is not
    // looked at afterwards.
    EXPECT_EQ(RegReadBinary(kKey, QStringLiteral("Missing"), buffer, 4, HKEY_CURRENT_USER), 0);
    EXPECT_EQ(RegGetDataSize(kKey, QStringLiteral("Missing"), HKEY_CURRENT_USER), 0);
    EXPECT_TRUE(RegReadBytes(kKey, QStringLiteral("Missing"), HKEY_CURRENT_USER).isEmpty());
    EXPECT_FALSE(RegKeyExists(kKey, HKEY_CURRENT_USER));
    EXPECT_FALSE(RegValueExists(kKey, QStringLiteral("Missing"), HKEY_CURRENT_USER));
    EXPECT_TRUE(RegGetValueNames(kKey, HKEY_CURRENT_USER).isEmpty());
    // For a missing key the list keeps what the caller had in it. For a key that exists the list
    // is replaced, which the branch deletion test below shows.
    QStringList names{"untouched"};
    RegGetKeyNames(kKey, names, HKEY_CURRENT_USER);
    EXPECT_EQ(names, QStringList{"untouched"});
    // Reading makes no key and no file.
    EXPECT_FALSE(QFile::exists(home.StoreFolder() + QStringLiteral("/HKEY_CURRENT_USER.reg")));
}

TEST(PlatformRegUtils, WritesAndReadsEveryKind)
{
    TemporaryHome home;
    // The order of these writes matters: the list of value names is expected in the order in which
    // the values were first written.
    RegWriteString(kKey, QStringLiteral("MapSkin"), QStringLiteral("3"), HKEY_CURRENT_USER);
    RegWriteInteger(kKey, QStringLiteral("DistanceUnit"), -2, HKEY_CURRENT_USER);
    RegWriteFloat(kKey, QStringLiteral("DefaultKnots"), 13.5, HKEY_CURRENT_USER);
    RegWriteCurrency(kKey, QStringLiteral("Hire"), {250000000}, HKEY_CURRENT_USER);
    RegWriteBool(kKey, QStringLiteral("Log"), true, HKEY_CURRENT_USER);
    // The length is passed separately because the second byte is zero. Measured as a C string, the
    // data would end after one byte.
    RegWriteBinary(kKey, QStringLiteral("UserID"), "\x01\x00\x02", 3, HKEY_CURRENT_USER);

    QString text;
    RegReadString(kKey, QStringLiteral("MapSkin"), QString(), text, HKEY_CURRENT_USER);
    EXPECT_EQ(text, QStringLiteral("3"));
    EXPECT_EQ(RegReadInteger(kKey, QStringLiteral("DistanceUnit"), 0, HKEY_CURRENT_USER), -2);
    EXPECT_EQ(RegReadFloat(kKey, QStringLiteral("DefaultKnots"), 0, HKEY_CURRENT_USER), 13.5);
    EXPECT_EQ(RegReadCurrency(kKey, QStringLiteral("Hire"), {}, HKEY_CURRENT_USER), delphi::Currency{250000000});
    EXPECT_TRUE(RegReadBool(kKey, QStringLiteral("Log"), false, HKEY_CURRENT_USER));
    // A boolean has no kind of its own in the store. True reads back through the integer function
    // as 1.
    EXPECT_EQ(RegReadInteger(kKey, QStringLiteral("Log"), 0, HKEY_CURRENT_USER), 1);
    EXPECT_EQ(RegGetDataSize(kKey, QStringLiteral("UserID"), HKEY_CURRENT_USER), 3);
    char buffer[3] = {};
    EXPECT_EQ(RegReadBinary(kKey, QStringLiteral("UserID"), buffer, 3, HKEY_CURRENT_USER), 3);
    // Both sides need the explicit length 3, since a `QByteArray` built from the literal alone
    // would stop at the zero byte.
    EXPECT_EQ(QByteArray(buffer, 3), QByteArray("\x01\x00\x02", 3));
    EXPECT_EQ(RegReadBytes(kKey, QStringLiteral("UserID"), HKEY_CURRENT_USER), QByteArray("\x01\x00\x02", 3));
    EXPECT_EQ(RegGetValueNames(kKey, HKEY_CURRENT_USER),
              (QStringList{"MapSkin", "DistanceUnit", "DefaultKnots", "Hire", "Log", "UserID"}));

    RegDeleteValue(kKey, QStringLiteral("MapSkin"), HKEY_CURRENT_USER);
    EXPECT_FALSE(RegValueExists(kKey, QStringLiteral("MapSkin"), HKEY_CURRENT_USER));
}

TEST(PlatformRegUtils, BooleanIsAnyNonZeroDwordAndIsWrittenAsOne)
{
    TemporaryHome home;
    RegWriteInteger(kKey, QStringLiteral("ShowPorts"), 2, HKEY_CURRENT_USER);
    EXPECT_TRUE(RegReadBool(kKey, QStringLiteral("ShowPorts"), false, HKEY_CURRENT_USER));
    // Reading and writing back normalises the value: the stored 2 reads as true, and true is
    // stored as 1. Code that must keep the original number has to use the integer functions.
    RegWriteBool(kKey, QStringLiteral("ShowPorts"),
                 RegReadBool(kKey, QStringLiteral("ShowPorts"), false, HKEY_CURRENT_USER), HKEY_CURRENT_USER);
    EXPECT_EQ(RegReadInteger(kKey, QStringLiteral("ShowPorts"), 0, HKEY_CURRENT_USER), 1);
    RegWriteBool(kKey, QStringLiteral("ShowPorts"), false, HKEY_CURRENT_USER);
    // The default 9 tells a stored 0 apart from a value that was not found.
    EXPECT_EQ(RegReadInteger(kKey, QStringLiteral("ShowPorts"), 9, HKEY_CURRENT_USER), 0);
}

TEST(PlatformRegUtils, ValueOfAnotherKindRaisesToTheCaller)
{
    TemporaryHome home;
    // The digits are stored as text on purpose: a read as integer or boolean does not convert "12"
    // but raises.
    RegWriteString(kKey, QStringLiteral("Text"), QStringLiteral("12"), HKEY_CURRENT_USER);
    RegWriteInteger(kKey, QStringLiteral("Number"), 12, HKEY_CURRENT_USER);
    RegWriteBinary(kKey, QStringLiteral("Short"), "\x01\x02\x03\x04", 4, HKEY_CURRENT_USER);
    QString text;
    EXPECT_THROW(RegReadInteger(kKey, QStringLiteral("Text"), 0, HKEY_CURRENT_USER), plat::ERegistryException);
    EXPECT_THROW(RegReadBool(kKey, QStringLiteral("Text"), false, HKEY_CURRENT_USER), plat::ERegistryException);
    EXPECT_THROW(RegReadString(kKey, QStringLiteral("Number"), QString(), text, HKEY_CURRENT_USER),
                 plat::ERegistryException);
    // The failed read delivers nothing of the stored number 12 into the text.
    EXPECT_EQ(text, QString());
    // A double takes eight bytes, so four bytes of binary data cannot be one, although the kind of
    // the value is binary.
    EXPECT_THROW(RegReadFloat(kKey, QStringLiteral("Short"), 0, HKEY_CURRENT_USER), plat::ERegistryException);
    EXPECT_THROW(RegReadCurrency(kKey, QStringLiteral("Number"), {}, HKEY_CURRENT_USER), plat::ERegistryException);
    char small[2];
    // Four stored bytes do not fit a buffer of two. The read raises instead of handing over the
    // first two, so a caller cannot mistake a part for the whole.
    EXPECT_THROW(RegReadBinary(kKey, QStringLiteral("Short"), small, 2, HKEY_CURRENT_USER), plat::ERegistryException);
    EXPECT_THROW(RegReadBinary(kKey, QStringLiteral("Text"), small, 2, HKEY_CURRENT_USER), plat::ERegistryException);
    EXPECT_THROW(RegReadBytes(kKey, QStringLiteral("Text"), HKEY_CURRENT_USER), plat::ERegistryException);
    // This block checks the wording of the message, which names the value. That the same call does
    // throw is already established by the first expectation above; without an exception the catch
    // body would simply be passed over.
    try {
        RegReadInteger(kKey, QStringLiteral("Text"), 0, HKEY_CURRENT_USER);
    } catch (const plat::ERegistryException &e) {
        EXPECT_STREQ(e.what(), "Invalid data type for 'Text'");
    }
}

TEST(PlatformRegUtils, EmptyNameAddressesTheDefaultValue)
{
    TemporaryHome home;
    // In the file format `@` stands for the default value of a key, which the functions address by
    // an empty name.
    WriteMachineFile(home, "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Clients\\Mail]\r\n@=\"Thunderbird\"\r\n");
    QString text;
    RegReadString(QStringLiteral("SOFTWARE\\Clients\\Mail"), QString(), QString(), text, HKEY_LOCAL_MACHINE);
    EXPECT_EQ(text, QStringLiteral("Thunderbird"));
    EXPECT_TRUE(RegValueExists(QStringLiteral("SOFTWARE\\Clients\\Mail"), QString(), HKEY_LOCAL_MACHINE));
    // This key exists as the parent of Mail, but no default value was given for it, so existence
    // of a key does not imply one of its default value.
    EXPECT_FALSE(RegValueExists(QStringLiteral("SOFTWARE\\Clients"), QString(), HKEY_LOCAL_MACHINE));
}

TEST(PlatformRegUtils, MachineRootsAreReadButNeverWritten)
{
    TemporaryHome home;
    WriteMachineFile(home, "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Halvex]\r\n\"InstallDir\"=\"/opt/halvex\"\r\n");
    // None of these four calls may throw. Writes and deletions below the machine root are dropped
    // quietly, so a caller learns of it only by reading back.
    RegWriteString(QStringLiteral("SOFTWARE\\Halvex"), QStringLiteral("InstallDir"), QStringLiteral("/tmp"),
                   HKEY_LOCAL_MACHINE);
    RegWriteInteger(QStringLiteral("SOFTWARE\\New"), QStringLiteral("A"), 1, HKEY_LOCAL_MACHINE);
    RegDeleteKey(QStringLiteral("SOFTWARE\\Halvex"), HKEY_LOCAL_MACHINE);
    RegDeleteValue(QStringLiteral("SOFTWARE\\Halvex"), QStringLiteral("InstallDir"), HKEY_LOCAL_MACHINE);

    QString text;
    RegReadString(QStringLiteral("SOFTWARE\\Halvex"), QStringLiteral("InstallDir"), QString(), text,
                  HKEY_LOCAL_MACHINE);
    EXPECT_EQ(text, QStringLiteral("/opt/halvex"));
    EXPECT_FALSE(RegKeyExists(QStringLiteral("SOFTWARE\\New"), HKEY_LOCAL_MACHINE));
}

TEST(PlatformRegUtils, DeleteKeyRemovesTheWholeBranchAndIgnoresMissingKeys)
{
    TemporaryHome home;
    // Writing to a deep path creates the keys on the way, so Table exists afterwards though no
    // value was written to it directly.
    RegWriteInteger(kKey + QStringLiteral("\\Table\\Deep"), QStringLiteral("A"), 1, HKEY_CURRENT_USER);
    RegWriteInteger(kKey + QStringLiteral("\\Other"), QStringLiteral("B"), 2, HKEY_CURRENT_USER);
    // Deleting a path that does not exist neither raises nor leaves a key named Nothing behind, as
    // the following list shows.
    RegDeleteKey(kKey + QStringLiteral("\\Nothing\\Here"), HKEY_CURRENT_USER);
    QStringList names;
    RegGetKeyNames(kKey, names, HKEY_CURRENT_USER);
    EXPECT_EQ(names, (QStringList{"Table", "Other"}));

    RegDeleteKey(kKey + QStringLiteral("\\Table"), HKEY_CURRENT_USER);
    RegGetKeyNames(kKey, names, HKEY_CURRENT_USER);
    // The list still held Table and Other from the previous call. That it now equals Other alone
    // shows that the function replaces the contents and does not append.
    EXPECT_EQ(names, QStringList{"Other"});
    EXPECT_FALSE(RegKeyExists(kKey + QStringLiteral("\\Table\\Deep"), HKEY_CURRENT_USER));
}

TEST(PlatformRegUtils, UserHelperForwardsToTheCurrentUsersRoot)
{
    TemporaryHome home;
    // The helper takes the key last, while the `RegWrite…` functions take it first. In the string
    // variants all three arguments are `QString`, so a mix-up compiles without complaint.
    TvyRegUtils::SetString(QStringLiteral("ProjectionClass"), QStringLiteral("TSphericalPrj"), kKey);
    TvyRegUtils::SetInteger(QStringLiteral("ViewINLIWL"), 2, kKey);
    TvyRegUtils::SetBoolean(QStringLiteral("ShowPorts"), false, kKey);
    TvyRegUtils::SetFloat(QStringLiteral("EUETSEURPrice"), 85.25, kKey);
    TvyRegUtils::SetCurrency(QStringLiteral("Amount"), {10001}, kKey);
    TvyRegUtils::SetBinaryData(QStringLiteral("Pass"), "\x09\x08", 2, kKey);

    QString text;
    // Reading through the plain function with an explicit root proves where the helper stored the
    // value; reading through the helper alone would not.
    RegReadString(kKey, QStringLiteral("ProjectionClass"), QString(), text, HKEY_CURRENT_USER);
    EXPECT_EQ(text, QStringLiteral("TSphericalPrj"));
    EXPECT_EQ(TvyRegUtils::GetString(QStringLiteral("ProjectionClass"), QString(), kKey),
              QStringLiteral("TSphericalPrj"));
    EXPECT_EQ(TvyRegUtils::GetString(QStringLiteral("Missing"), QStringLiteral("TMercatorPrj"), kKey),
              QStringLiteral("TMercatorPrj"));
    EXPECT_EQ(TvyRegUtils::GetInteger(QStringLiteral("ViewINLIWL"), 1, kKey), 2);
    // The default is the opposite of the stored value, so false can only come from the store.
    EXPECT_FALSE(TvyRegUtils::GetBoolean(QStringLiteral("ShowPorts"), true, kKey));
    EXPECT_EQ(TvyRegUtils::GetFloat(QStringLiteral("EUETSEURPrice"), 0, kKey), 85.25);
    EXPECT_EQ(TvyRegUtils::GetCurrency(QStringLiteral("Amount"), {}, kKey), delphi::Currency{10001});
    EXPECT_EQ(TvyRegUtils::GetDataSize(QStringLiteral("Pass"), kKey), 2);
    char buffer[2];
    EXPECT_EQ(TvyRegUtils::GetBinaryData(QStringLiteral("Pass"), buffer, 2, kKey), 2);
    EXPECT_TRUE(TvyRegUtils::ExistsKey(kKey));
    EXPECT_TRUE(TvyRegUtils::ExistsValue(QStringLiteral("Pass"), kKey));

    TvyRegUtils::DeleteValue(QStringLiteral("Pass"), kKey);
    EXPECT_FALSE(TvyRegUtils::ExistsValue(QStringLiteral("Pass"), kKey));
    // Deletes the parent of the test key. The key below goes with it, while Software, one level
    // higher, stays.
    TvyRegUtils::DeleteKey(QStringLiteral("Software\\Halvex"));
    EXPECT_FALSE(TvyRegUtils::ExistsKey(kKey));
    EXPECT_TRUE(TvyRegUtils::ExistsKey(QStringLiteral("Software")));
}
