/*
 * Checks that `plat::WriteWhole` replaces a file completely or leaves it untouched, and that
 * `plat::ReadWhole` returns the full contents or an error text.
 */
#include "FileSizeLimit.h"
#include "SaveFile.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(PlatformSaveFile, ReplacesWholeOrNotAtAll)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("data.bin"));
    ASSERT_TRUE(plat::WriteWhole(path, "old contents"));
    ASSERT_TRUE(plat::WriteWhole(path, "new contents"));
    EXPECT_EQ(ReadBytes(path), QByteArray("new contents"));

    {
        // The limit of 100 bytes makes the write of 8000 fail. It ends with this block, before the
        // old contents are checked.
        const FileSizeLimit fullDisk(100);
        QString error;
        EXPECT_FALSE(plat::WriteWhole(path, QByteArray(8000, 'x'), &error));
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_EQ(ReadBytes(path), QByteArray("new contents"));
    // The failed attempt may leave no temporary file behind.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("data.bin")});

    EXPECT_FALSE(plat::WriteWhole(folder.filePath(QStringLiteral("missing/data.bin")), "x"));
}

TEST(PlatformSaveFile, ReadsWholeOrTellsWhyNot)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("data.bin"));
    // The explicit length keeps the zero byte inside the data.
    ASSERT_TRUE(plat::WriteWhole(path, QByteArray("a\0b", 3)));
    EXPECT_EQ(plat::ReadWhole(path), QByteArray("a\0b", 3));

    QString error;
    EXPECT_FALSE(plat::ReadWhole(folder.filePath(QStringLiteral("missing.bin")), &error));
    EXPECT_FALSE(error.isEmpty());
}
