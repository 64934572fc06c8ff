#include "AnsiCodePage.h"
#include "InstallationTestSupport.h"
#include "InstallationSettings.h"
#include "krFileUtils.h"
#include "mtDataErrors.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class TextFileFixture : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(FFolder.isValid()); }
    QString Path(const char *AName) const { return FFolder.filePath(QLatin1String(AName)); }

    QTemporaryDir FFolder;
};

using FilesTextFile = TextFileFixture;
using FilesCopyFileIfNewer = TextFileFixture;

void SetModified(const QString &APath, const QDateTime &ATime)
{
    QFile file(APath);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(ATime, QFileDevice::FileModificationTime));
}

} // namespace

TEST_F(FilesTextFile, EncipheredTextReadsBackExactlyAndNotAsPlainText)
{
    const QString text = QStringLiteral("<VesselList>\r\n  <Vessel name=\"\u00C5LESUND \u20AC\"/>\n\r\n</VesselList>");
    const QString path = Path("vessels.vl1");
    ASSERT_TRUE(TkrFileUtils::WriteToFile(text, path, true));
    EXPECT_EQ(TkrFileUtils::LoadTextFile(path, true), text);
    EXPECT_FALSE(ReadBytes(path).contains("VesselList"));
    EXPECT_NE(TkrFileUtils::LoadTextFile(path, false), text);

    // Characters the ANSI code page lacks do not survive, as in the original files.
    ASSERT_TRUE(TkrFileUtils::WriteToFile(QStringLiteral("\u4E0A\u6D77"), path, true));
    EXPECT_EQ(TkrFileUtils::LoadTextFile(path, true), QStringLiteral("??"));
}

TEST_F(FilesTextFile, PlainTextIsWrittenAndReadAsCrLfLines)
{
    const QString path = Path("plain.txt");
    const struct
    {
        QString written;
        QByteArray file;
    } cases[] = {
        {QStringLiteral("one\ntwo"), "one\r\ntwo\r\n"},
        {QStringLiteral("one\r\ntwo\r\n"), "one\r\ntwo\r\n"},
        {QStringLiteral("a\rb\n\nc"), "a\r\nb\r\n\r\nc\r\n"},
        {QStringLiteral("caf\u00E9 \u20AC"), "caf\xE9 \x80\r\n"},
        {QString(), ""},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(TkrFileUtils::WriteToFile(c.written, path, false));
        EXPECT_EQ(ReadBytes(path), c.file) << c.written.toStdString();
        EXPECT_EQ(TkrFileUtils::LoadTextFile(path, false), FromAnsi(c.file));
    }
}

TEST_F(FilesTextFile, PlainReadingFollowsTheByteOrderMark)
{
    const QString path = Path("marked.txt");
    const QString text = QStringLiteral("Gda\u0144sk\r\nS\u00E3o Paulo\r\n");
    WriteBytes(path, QByteArray("\xEF\xBB\xBF") + text.toUtf8());
    EXPECT_EQ(TkrFileUtils::LoadTextFile(path, false), text);
    QByteArray utf16("\xFF\xFE");
    for (const QChar c : text)
        utf16.append(static_cast<char>(c.unicode() & 0xFF)).append(static_cast<char>(c.unicode() >> 8));
    WriteBytes(path, utf16);
    EXPECT_EQ(TkrFileUtils::LoadTextFile(path, false), text);
    // Without a mark the bytes are ANSI.
    WriteBytes(path, "S\xE3o Paulo");
    EXPECT_EQ(TkrFileUtils::LoadTextFile(path, false), QStringLiteral("S\u00E3o Paulo\r\n"));
}

TEST_F(FilesTextFile, FailuresRaiseOnReadingAndAnswerFalseOnWriting)
{
    const QString missing = Path("missing.vl1");
    EXPECT_THROW(TkrFileUtils::LoadTextFile(missing, true), EmtFileOpenError);
    try {
        TkrFileUtils::LoadTextFile(missing, false);
        ADD_FAILURE() << "a missing file was read";
    } catch (const EmtFileOpenError &error) {
        EXPECT_TRUE(error.Message().startsWith(QStringLiteral("Cannot open file \"%1\". ").arg(missing)));
    }
    // Plain bytes are no enciphered file.
    const QString plain = Path("plain.txt");
    ASSERT_TRUE(TkrFileUtils::WriteToFile(QStringLiteral("not enciphered"), plain, false));
    EXPECT_THROW(TkrFileUtils::LoadTextFile(plain, true), EmtDamagedDataError);

    EXPECT_FALSE(TkrFileUtils::WriteToFile(QStringLiteral("x"), Path("no/such/folder/file.txt"), true));
    EXPECT_FALSE(TkrFileUtils::WriteToFile(QStringLiteral("x"), FFolder.path(), false));
}

TEST_F(FilesTextFile, FailedWriteLeavesTheOldFileStanding)
{
    const QString path = Path("cache.vl1");
    ASSERT_TRUE(TkrFileUtils::WriteToFile(QStringLiteral("the list as it was"), path, true));
    // Without usable settings there is no key, so the new content cannot be made.
    InstallationSettings::UseFile(Path("missing.ini"));
    const bool written = TkrFileUtils::WriteToFile(QStringLiteral("a new list"), path, true);
    InstallationSettings::UseFile(InstalledFile(QStringLiteral("installation.ini")));
    EXPECT_FALSE(written);
    EXPECT_EQ(TkrFileUtils::LoadTextFile(path, true), QStringLiteral("the list as it was"));
}

TEST_F(FilesCopyFileIfNewer, CopiesOnlyWhenTheSourceIsLater)
{
    const QString source = Path("ports.ptd");
    const QString destination = Path("user-ports.ptd");
    const QDateTime base = QDateTime::fromSecsSinceEpoch(1700000000);
    const struct
    {
        int sourceAge;
        int destinationAge;
        bool copied;
    } cases[] = {
        {0, 3600, true},
        {3600, 0, false},
        {60, 60, false},
    };
    for (const auto &c : cases) {
        WriteBytes(source, "installed");
        WriteBytes(destination, "per user");
        SetModified(source, base.addSecs(-c.sourceAge));
        SetModified(destination, base.addSecs(-c.destinationAge));
        CopyFileIfNewer(source, destination);
        EXPECT_EQ(ReadBytes(destination), c.copied ? QByteArray("installed") : QByteArray("per user"));
        // A copy carries the source's time, as the system's copy does.
        EXPECT_EQ(QFileInfo(destination).lastModified(), c.copied ? base : base.addSecs(-c.destinationAge));
    }
    // Nothing happens when either file is missing.
    CopyFileIfNewer(Path("missing"), destination);
    CopyFileIfNewer(source, Path("missing"));
    EXPECT_FALSE(QFileInfo::exists(Path("missing")));
    EXPECT_EQ(ReadBytes(destination), QByteArray("per user"));
}
