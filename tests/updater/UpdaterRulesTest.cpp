/*
 * Holds the updater's rules to tables of inputs and expected results. The rules cover how build
 * numbers compare, when a file is downloaded and what is logged, where a file may be written, and
 * which signatures verify. Both decision functions get the state of the disk as plain arguments,
 * so their cases need no real files or network. Names and destinations from outside are expected
 * to come back cut down or empty when they point elsewhere.
 */
#include "SigningKey.h"

#include "CodeSignature.h"
#include "FileVersionInfo.h"
#include "mtUpdateDecision.h"
#include "mtUpdaterFiles.h"

#include <gtest/gtest.h>

using namespace mtUpdaterFiles;

// Digits count by value: "0042" equals "42", and "999" is below "1000" although it sorts after it
// as text. Empty text is below "1", and so is "12a" below "3", so it is not read as 12. The last
// pair straddles 2^64, where an unsigned 64-bit conversion would overflow.
TEST(UpdaterVersions, CompareNumberByNumber)
{
    const struct
    {
        const char *left;
        const char *right;
        int sign;
    } cases[] = {
        {"999", "1000", -1}, {"1000", "999", 1},
        {"4000", "4000", 0}, {"0042", "42", 0},
        {"", "1", -1},       {"1", "", 1},
        {"", "", 0},         {"12a", "3", -1},
        {" 7 ", "7", 0},     {"18446744073709551616", "18446744073709551615", 1},
    };
    for (const auto &c : cases) {
        const int result = CompareBuildTexts(QString::fromLatin1(c.left), QString::fromLatin1(c.right));
        // Folds the result to -1, 0 or 1, so the size of a nonzero result is left open.
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.left << " vs " << c.right;
    }
    // The first differing field decides, and as a number: 1.10 is above 1.9. The parentheses keep
    // the commas inside the braces from splitting the macro's arguments.
    EXPECT_LT((plat::FileVersion{1, 10, 0, 0}), (plat::FileVersion{2, 0, 0, 0}));
    EXPECT_GT((plat::FileVersion{1, 10, 0, 0}), (plat::FileVersion{1, 9, 9, 9}));
    EXPECT_EQ((plat::FileVersion{4, 0, 0, 1}), (plat::FileVersion{4, 0, 0, 1}));
}

TEST(UpdaterDecisions, BuildComparisonOfOneFile)
{
    TFileData server;
    server.Name = QStringLiteral("halvexdistance.exe");
    server.Build = 200;
    server.DestDir = QStringLiteral("{app}");
    server.Path = QStringLiteral("http://h/f");
    // Copies the server entry and changes the build alone, so a differing decision can come from
    // nothing else.
    const auto installed = [&](int ABuild) {
        TFileData entry = server;
        entry.Build = ABuild;
        return entry;
    };
    // These need names of their own because the table below keeps pointers to them.
    const TFileData older = installed(100), same = installed(200), newer = installed(300), zero = installed(0),
                    negative = installed(-5);
    const struct
    {
        // False outweighs the recorded build: with 200 on both sides the file is still fetched.
        bool atPlace;
        // Null stands for a file that is at its place but has no entry; it is downloaded as new.
        const TFileData *entry;
        // Turns the test from "older than the server" into "different from the server": installed
        // 300 against 200 is kept when false and replaced when true. Builds 0 and -5 are kept
        // although both are below 200.
        bool downgrade;
        bool download;
        // The wording also tells which rule fired, "<" for an older build and "<>" under
        // downgrade. It is empty when nothing is downloaded.
        const char *log;
    } cases[] = {
        {false, &same, false, true, "[Not Found File] idx:3, Name:halvexdistance.exe, DestDir:{app}, URL:http://h/f"},
        {false, &zero, false, true, "[Not Found File] idx:3, Name:halvexdistance.exe, DestDir:{app}, URL:http://h/f"},
        {true, nullptr, false, true, "New Server File: halvexdistance.exe, Build: 200"},
        {true, &zero, true, false, ""},
        {true, &negative, false, false, ""},
        {true, &older, false, true, "halvexdistance.exe:100 < halvexdistance.exe:200"},
        {true, &same, false, false, ""},
        {true, &newer, false, false, ""},
        {true, &same, true, false, ""},
        {true, &newer, true, true, "halvexdistance.exe:300 <> halvexdistance.exe:200"},
        {true, &older, true, true, "halvexdistance.exe:100 <> halvexdistance.exe:200"},
    };
    for (const auto &c : cases) {
        const TmtUpdateDecision decision = DecideFileUpdate(3, server, c.atPlace, c.entry, c.downgrade);
        EXPECT_EQ(decision.Download, c.download) << c.log;
        EXPECT_EQ(decision.LogLine, QString::fromLatin1(c.log));
    }
}

TEST(UpdaterDecisions, BasicFilesAndTheAnalysisLibrary)
{
    TFileData basic;
    // The spaces and odd case are deliberate: the library's version rule must still recognise this
    // name.
    basic.Name = QStringLiteral(" analysislibrary.DLL ");
    basic.Build = 1000;
    const struct
    {
        bool exists;
        bool matches;
        // Matters once the file exists but does not match. Against build 1000, "999" and empty
        // text lead to a download, while "1000" and "1001" keep the local file.
        const char *version;
        bool download;
        // Differs from download where a mismatching library is kept for its version: nothing is
        // fetched, yet a line is logged.
        bool logged;
    } cases[] = {
        {true, true, "999", false, false},  {true, false, "999", true, true}, {true, false, "1000", false, true},
        {true, false, "1001", false, true}, {true, false, "", true, true},    {false, false, "2000", true, true},
    };
    for (const auto &c : cases) {
        const TmtUpdateDecision decision =
            DecideBasicFileUpdate(0, basic, c.exists, c.matches, QString::fromLatin1(c.version));
        EXPECT_EQ(decision.Download, c.download) << c.version;
        EXPECT_EQ(!decision.LogLine.isEmpty(), c.logged) << c.version;
    }
    // Same build under another name: the version rule does not apply, so a mismatch is downloaded
    // even at version 9999.
    TFileData other = basic;
    other.Name = QStringLiteral("ports.ptd");
    EXPECT_TRUE(DecideBasicFileUpdate(0, other, true, false, QStringLiteral("9999")).Download);
}

TEST(UpdaterFiles, NamesAndDestinationsStayInTheirFolders)
{
    // Both kinds of slash separate folders, and only the last part survives. A last part of ".."
    // gives an empty name, not a parent folder.
    EXPECT_EQ(PlainFileName(QStringLiteral("..\\..\\evil.exe")), QStringLiteral("evil.exe"));
    EXPECT_EQ(PlainFileName(QStringLiteral("/etc/passwd")), QStringLiteral("passwd"));
    EXPECT_EQ(PlainFileName(QStringLiteral("a/..")), QString());
    EXPECT_EQ(PlainFileName(QStringLiteral("")), QString());

    // The order matters: the cases below tie these to {app}, {temp}, {comm} and {APPDATA} in turn.
    const TmtUpdateFolders folders{QStringLiteral("/opt/distance/"), QStringLiteral("/tmp/"),
                                   QStringLiteral("/home/u/.local/share/Halvex/"),
                                   QStringLiteral("/home/u/.local/share/")};
    const struct
    {
        const char *dest;
        // Empty means refused: climbing out with "..", an unsupported placeholder or an absolute
        // path. Accepted results use forward slashes, with doubled ones collapsed, and end in one.
        const char *expanded;
    } cases[] = {
        {"{app}", "/opt/distance/"},
        {"{app}\\\\data\\", "/opt/distance/data/"},
        {"{comm}Distance/maps", "/home/u/.local/share/Halvex/Distance/maps/"},
        {"{APPDATA}\\Halvex", "/home/u/.local/share/Halvex/"},
        {"{temp}", "/tmp/"},
        {"{app}\\..\\..\\etc", ""},
        {"{win}", ""},
        {"{sys}\\drivers", ""},
        {"/etc", ""},
        {"C:\\Windows", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ExpandDestDir(QString::fromLatin1(c.dest), folders), QString::fromLatin1(c.expanded)) << c.dest;

    // Case is ignored, and a version number after ".so" does not hide a library.
    EXPECT_TRUE(IsProgramOrLibrary(QStringLiteral("updater.EXE")));
    EXPECT_TRUE(IsProgramOrLibrary(QStringLiteral("libmap.so.4")));
    EXPECT_TRUE(IsProgramOrLibrary(QStringLiteral("AnalysisLibrary.dll")));
    EXPECT_FALSE(IsProgramOrLibrary(QStringLiteral("ports.ptd")));
    EXPECT_TRUE(ReadBoolText(QStringLiteral("TRUE")));
    EXPECT_TRUE(ReadBoolText(QStringLiteral("-1")));
    EXPECT_FALSE(ReadBoolText(QStringLiteral("0")));
    EXPECT_FALSE(ReadBoolText(QStringLiteral("yes")));
}

TEST(UpdaterSignature, OnlyTheMakersKeyVerifies)
{
    for (const SigningKey::Kind kind : {SigningKey::Kind::Ed25519, SigningKey::Kind::RsaPss}) {
        const SigningKey maker(kind);
        // A second key of the same kind, so that its signature fails because of the key and not
        // the algorithm.
        const SigningKey other(kind);
        const QByteArray data("program bytes");
        const QByteArray signature = maker.Sign(data);
        EXPECT_TRUE(plat::CodeSignature::VerifyBytes(data, signature, maker.PublicKeyDer()));
        EXPECT_FALSE(plat::CodeSignature::VerifyBytes(data + 'x', signature, maker.PublicKeyDer()));
        EXPECT_FALSE(plat::CodeSignature::VerifyBytes(data, other.Sign(data), maker.PublicKeyDer()));
        EXPECT_FALSE(plat::CodeSignature::VerifyBytes(data, QByteArray(), maker.PublicKeyDer()));
        // A malformed key must give false, just as a missing signature does, and not an exception.
        EXPECT_FALSE(plat::CodeSignature::VerifyBytes(data, signature, QByteArray("not a key")));
    }
}
