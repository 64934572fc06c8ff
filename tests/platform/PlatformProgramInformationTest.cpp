/*
 * Loads program information from a version resource, either one built in the test or the program's
 * own, and reads it back as fields and as text. Initialize must run first and returns false for an
 * empty resource. The file version loses its dots and is then also turned into an integer.
 */
#include "mtProgramInformation.h"

#include <gtest/gtest.h>

TEST(PlatformProgramInformation, ReadsTheStringTableAndTheDigitsOfTheFileVersion)
{
    TmtProgramInformation information;
    EXPECT_EQ(information.ProgramInfo().FileVersionAsInteger, 0);
    ASSERT_TRUE(information.Initialize(plat::VersionResource({
        {QStringLiteral("CompanyName"), QStringLiteral("Halvex")},
        {QStringLiteral("FileVersion"), QStringLiteral("3.1.0.52")},
        {QStringLiteral("ProductName"), QStringLiteral("Distance")},
    })));
    const TmarProgramInfo &info = information.ProgramInfo();
    EXPECT_EQ(info.FileVersion, QStringLiteral("31052"));
    EXPECT_EQ(info.FileVersionAsInteger, 31052);
    EXPECT_EQ(info.ProductName, QStringLiteral("Distance"));
    EXPECT_EQ(info.Comments, QString());

    const QStringList lines = info.ToString().split(QStringLiteral("\r\n"));
    // Splitting gives exactly 13 parts, so no line break follows the last line.
    ASSERT_EQ(lines.size(), 13);
    EXPECT_EQ(lines[0], QStringLiteral("CompanyName: [Halvex]"));
    EXPECT_EQ(lines[2], QStringLiteral("FileVersion: [31052]"));
    EXPECT_EQ(lines[11], QStringLiteral("Comments: []"));
    EXPECT_EQ(lines[12], QStringLiteral("FileVersionAsInteger: [31052]"));
}

TEST(PlatformProgramInformation, FileVersionThatIsNoNumberGivesMinusOne)
{
    // Initialize still succeeds for these. The last becomes 9999999999, which is beyond the
    // largest 32-bit integer, 2147483647.
    for (const char *version : {"4.0 beta", "", "99.99.99.99.99"}) {
        TmtProgramInformation information;
        ASSERT_TRUE(information.Initialize(
            plat::VersionResource({{QStringLiteral("FileVersion"), QString::fromLatin1(version)}})));
        EXPECT_EQ(information.ProgramInfo().FileVersionAsInteger, -1) << version;
    }
    TmtProgramInformation none;
    EXPECT_FALSE(none.Initialize(plat::VersionResource()));
}

TEST(PlatformProgramInformation, ProgramCarriesTheVersionOfTheBuild)
{
    TmtProgramInformation information;
    // Without an argument the resource of the running program is read, here the test program's
    // own.
    ASSERT_TRUE(information.Initialize());
    const TmarProgramInfo &info = information.ProgramInfo();
    EXPECT_EQ(info.ProductVersion, QStringLiteral(DISTANCE_VERSION));
    EXPECT_EQ(info.FileVersion, QStringLiteral(DISTANCE_VERSION).remove(QLatin1Char('.')));
    EXPECT_EQ(info.FileVersionAsInteger, info.FileVersion.toInt());
    EXPECT_EQ(info.CompanyName, QStringLiteral("Halvex"));
    EXPECT_EQ(info.OriginalFilename, QStringLiteral("platform_tests"));
}
