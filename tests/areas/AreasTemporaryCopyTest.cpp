// An area file that fails to load is read once more from a copy in a folder
// of the program's own, which is gone afterwards.

#include "AreaLayerFixture.h"
#include "ScopedEnvironment.h"
#include "TestFiles.h"
#include "mtGlobeAreaLayer.h"
#include "mtGlobeSECA.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Points TMPDIR at a folder that belongs to the test alone, so whatever a load leaves behind shows
// up in TempEntries.
class AreasTemporaryCopy : public AreaLayerFixture
{
protected:
    // FTemp's value is taken from FTempFolder, so FTempFolder must stay declared first: members
    // are built in the order of declaration, whatever the initialiser list says.
    AreasTemporaryCopy() : FTemp({{"TMPDIR", FTempFolder.path().toLocal8Bit()}}) {}

    // Hidden entries are listed too, so a leftover whose name starts with a dot is also found.
    QStringList TempEntries() const
    {
        return QDir(FTempFolder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    QTemporaryDir FTempFolder;
    ScopedEnvironment FTemp;
};

} // namespace

TEST_F(AreasTemporaryCopy, TheCopyLiesInAPrivateFolderForOneLoadOnly)
{
    const QString original = Written(QStringLiteral("jwc.pgn"), Squares({83}));
    QStringList loaded;
    // Taken inside the callback, because folder and copy no longer exist once LoadWithRetry has
    // returned.
    QFileDevice::Permissions folderPermissions;
    QString copyFolder;
    const bool done = TmtGlobeAreaLayer::LoadWithRetry({original}, [&](const QString &AName) {
        loaded << AName;
        // Failing for the original name only makes the second call, with the copy, succeed.
        if (AName == original)
            throw std::runtime_error("the file is in use");
        copyFolder = QFileInfo(AName).path();
        folderPermissions = QFileInfo(copyFolder).permissions();
        EXPECT_EQ(ReadBytes(AName), ReadBytes(original));
    });

    EXPECT_TRUE(done);
    // An assertion, since loaded[1] is read next.
    ASSERT_EQ(loaded.size(), 2);
    EXPECT_EQ(QFileInfo(loaded[1]).fileName(), QStringLiteral("jwc.pgn")) << "the copy keeps the file's name";
    EXPECT_EQ(QFileInfo(copyFolder).path(), FTempFolder.path()) << "inside the temporary folder";
    // An exact match, so a group or other permission would fail it. Qt reports the User flags for
    // the current user, who is the owner here, beside the Owner flags.
    EXPECT_EQ(folderPermissions, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                     | QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    EXPECT_TRUE(TempEntries().isEmpty()) << "copy and folder are removed: " << TempEntries().join(u' ').toStdString();
}

// The copy holds the same unreadable bytes as the original, so the second attempt fails as well
// and the exception comes out of SetFilePath. The layer keeps its presenter, with no objects in
// it.
TEST_F(AreasTemporaryCopy, ACopyThatFailsTooReachesTheCallerAndLeavesNothing)
{
    const QString damaged = FFolder.filePath(QStringLiteral("seca2.pgn"));
    WriteBytes(damaged, QByteArray("not an area file"));
    TmtGlobeSECA &seca = Globe.Properties().SECA();
    EXPECT_ANY_THROW(seca.SetFilePath(damaged));
    EXPECT_EQ(PresenterNames(QStringLiteral("SECAArea")), QStringList({"SECAArea52"}));
    EXPECT_EQ(ObjectCount(QStringLiteral("SECAArea")), 0);
    EXPECT_TRUE(TempEntries().isEmpty());
}

TEST_F(AreasTemporaryCopy, WithoutACopyTheLayersStayEmptyAndNothingIsReported)
{
    // Replaces the fixture's TMPDIR for this test with a folder that does not exist, so no copy
    // can be made.
    const ScopedEnvironment nowhere({{"TMPDIR", FFolder.filePath(QStringLiteral("no such folder")).toLocal8Bit()}});
    const QString damaged = FFolder.filePath(QStringLiteral("localeca.pgn"));
    WriteBytes(damaged, QByteArray("not an area file"));
    // Called without an expectation around it: an exception escaping from here would fail the
    // test.
    Globe.Properties().SECA().SetLocalECAFilePath(damaged);
    EXPECT_EQ(PresenterNames(QStringLiteral("LocalECAArea")), QStringList({"LocalECAArea59"}));
    EXPECT_EQ(ObjectCount(QStringLiteral("LocalECAArea")), 0);
    EXPECT_EQ(ObjectCount(QStringLiteral("LocalECAAreaText")), 0) << "no areas, no labels";
}
