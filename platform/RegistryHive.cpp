/*
 * Keeps one settings root as a text file and edits it by reading, changing and rewriting the
 * whole. A change takes the lock file beside the settings file, reads the file again, alters the
 * tree in memory and stores it before the lock goes, so read and write must stay under one lock.
 * Between BeginBatch and EndBatch a per-thread map holds the working tree by file path; Modify
 * alters that tree and Load returns it in place of the disk. A damaged file is renamed away under
 * the lock before anything is written in its place.
 */
#include "RegistryHive.h"
#include "SaveFile.h"

#include "HardwareDescription.h"
#include "RegistryFileFormat.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QLoggingCategory>
#include <QStandardPaths>

#include <map>

namespace plat {

Q_LOGGING_CATEGORY(lcRegistry, "halvex.platform.registry")

namespace {

// The thread's open batches, by settings file.
struct TBatch
{
    // Nested begins less ends: two begins and two ends take it 1, 2, 1, 0, and reaching 0 closes
    // the batch.
    int Depth = 0;
    // Null until the batch's first change, so a batch that changes nothing takes no lock.
    std::unique_ptr<QLockFile> Lock;
    // Shared because Modify and Load hand this same tree to callers, who may keep it after the
    // batch has ended.
    std::shared_ptr<RegistryKey> Root;
    bool Failed = false;
};

std::map<QString, TBatch> &Batches()
{
    // One map per thread needs no mutex, but a batch must end on the thread that began it.
    thread_local std::map<QString, TBatch> batches;
    return batches;
}

// Uses find, since operator[] would insert an entry and make Modify believe that a batch is open.
// The pointer holds until EndBatch erases the entry, as a std::map does not move its elements when
// others are added.
TBatch *BatchOf(const QString &AFilePath)
{
    const auto found = Batches().find(AFilePath);
    return found == Batches().end() ? nullptr : &found->second;
}

} // namespace

// The name serves both as the file's base name and as the root key inside it, so a changed
// spelling would no longer match files already stored.
QString RegistryRootName(RegistryRoot ARoot)
{
    switch (ARoot) {
    case RegistryRoot::ClassesRoot:
        return QStringLiteral("HKEY_CLASSES_ROOT");
    case RegistryRoot::CurrentUser:
        return QStringLiteral("HKEY_CURRENT_USER");
    case RegistryRoot::LocalMachine:
        return QStringLiteral("HKEY_LOCAL_MACHINE");
    }
    return QString();
}

RegistryHive::RegistryHive(RegistryRoot ARoot) : FRoot(ARoot)
{}

QString RegistryHive::Folder()
{
    // The generic location carries no application name, so programs of different names share this
    // folder.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Halvex");
}

QString RegistryHive::FilePath() const
{
    return Folder() + QLatin1Char('/') + RegistryRootName(FRoot) + QStringLiteral(".reg");
}

bool RegistryHive::IsWritable() const
{
    return FRoot != RegistryRoot::LocalMachine;
}

std::unique_ptr<RegistryKey> RegistryHive::EmptyRoot() const
{
    return std::make_unique<RegistryKey>(RegistryRootName(FRoot));
}

// Takes no lock itself. Each outcome carries a tree, an empty one unless the state is Read, so
// callers can use Root without a null check and need State to tell whether storing over the file
// would lose data.
RegistryHive::ReadOutcome RegistryHive::Read() const
{
    if (!QFile::exists(FilePath()))
        return {ReadState::Missing, EmptyRoot(), QString()};
    QString problem;
    const std::optional<QByteArray> bytes = ReadWhole(FilePath(), &problem);
    if (!bytes)
        return {ReadState::Unreadable, EmptyRoot(), problem};
    RegistryFileReadResult result = RegistryFileFormat::Read(*bytes, RegistryRootName(FRoot));
    if (!result.Root) {
        return {ReadState::Damaged, EmptyRoot(), QStringLiteral("line %1: %2").arg(result.ErrorLine).arg(result.Error)};
    }
    return {ReadState::Read, std::move(result.Root), QString()};
}

bool RegistryHive::SetDamagedFileAside(const QString &AProblem) const
{
    const QString path = FilePath();
    const QString stem =
        path + QStringLiteral(".damaged-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = stem;
    // The stamp counts in seconds: a second file set aside within the same second finds the stem
    // taken and gets "-1", the next one "-2".
    for (int n = 1; QFileInfo::exists(aside); ++n)
        aside = stem + QLatin1Char('-') + QString::number(n);
    // When the rename fails the callers must not write, or the damaged contents would be lost;
    // ReadLocked returns null for that reason.
    if (!QFile::rename(path, aside)) {
        qCCritical(lcRegistry).noquote() << "The settings file" << path
                                         << "is damaged (" + AProblem
                                                + ") and could not be moved aside; it is left as it is.";
        return false;
    }
    qCCritical(lcRegistry).noquote() << "The settings file" << path << "is damaged (" + AProblem + "); it was kept as"
                                     << aside << "and the settings start empty.";
    return true;
}

std::shared_ptr<const RegistryKey> RegistryHive::Load() const
{
    // The tree is shared, not copied, so later changes in the batch show through the returned
    // pointer too.
    if (const TBatch *batch = BatchOf(FilePath()); batch && batch->Root)
        return batch->Root;
    ReadOutcome outcome = Read();
    bool reported = false;
    if (outcome.State == ReadState::Damaged && IsWritable()) {
        // Set it aside under the lock, after making sure no other process
        // has replaced it meanwhile.
        QLockFile lock(FilePath() + QStringLiteral(".lock"));
        if (lock.tryLock(kLockWaitMs)) {
            outcome = Read();
            if (outcome.State == ReadState::Damaged) {
                // SetDamagedFileAside logs its success and its failure alike, so the message
                // further down must not follow it.
                reported = true;
                if (SetDamagedFileAside(outcome.Problem))
                    outcome = {ReadState::Missing, EmptyRoot(), QString()};
            }
        }
    }
    if (outcome.State == ReadState::Damaged && !reported) {
        // A root that is only read (or whose lock stays taken) keeps its
        // file for now; it reads as empty.
        qCCritical(lcRegistry).noquote() << "The settings file" << FilePath()
                                         << "is damaged (" + outcome.Problem + "); it is read as empty.";
    }
    if (outcome.State == ReadState::Unreadable)
        qCWarning(lcRegistry).noquote() << "The settings file" << FilePath() << "cannot be read:" << outcome.Problem;
    // The additions go into the loaded tree only; Modify refuses this root, so they are not
    // written to its file.
    if (FRoot == RegistryRoot::LocalMachine)
        HardwareDescription::AddTo(*outcome.Root);
    return std::shared_ptr<const RegistryKey>(std::move(outcome.Root));
}

// On success the lock is still held, and the caller must keep ALock until it has stored the tree.
std::unique_ptr<RegistryKey> RegistryHive::ReadLocked(QLockFile &ALock) const
{
    if (!ALock.tryLock(kLockWaitMs)) {
        qCWarning(lcRegistry).noquote() << "The settings file" << FilePath() << "stays locked by another process.";
        return nullptr;
    }
    ReadOutcome outcome = Read();
    if (outcome.State == ReadState::Damaged) {
        if (!SetDamagedFileAside(outcome.Problem)) {
            ALock.unlock();
            return nullptr;
        }
        outcome = {ReadState::Missing, EmptyRoot(), QString()};
    }
    // The file may still hold good settings, so no empty tree is handed out: storing that would
    // wipe them.
    if (outcome.State == ReadState::Unreadable) {
        qCWarning(lcRegistry).noquote() << "The settings file" << FilePath() << "cannot be read:" << outcome.Problem;
        ALock.unlock();
        return nullptr;
    }
    return std::move(outcome.Root);
}

bool RegistryHive::Store(const RegistryKey &ARoot) const
{
    // The user's settings are the user's alone.
    QString error;
    if (!WriteWhole(FilePath(), RegistryFileFormat::Write(ARoot, RegistryRootName(FRoot)), &error,
                    FileAccess::OwnerOnly)) {
        qCWarning(lcRegistry).noquote() << "The settings file" << FilePath() << "cannot be written:" << error;
        return false;
    }
    return true;
}

std::shared_ptr<const RegistryKey> RegistryHive::Modify(const std::function<void(RegistryKey &)> &AChange) const
{
    // The folder has to exist before the lock file can be made in it.
    if (!IsWritable() || !QDir().mkpath(Folder()))
        return nullptr;
    if (TBatch *batch = BatchOf(FilePath())) {
        if (batch->Failed)
            return nullptr;
        if (!batch->Root) {
            // Owned by the batch, the lock stays held between calls to Modify until EndBatch
            // erases the entry.
            batch->Lock = std::make_unique<QLockFile>(FilePath() + QStringLiteral(".lock"));
            batch->Root = ReadLocked(*batch->Lock);
            if (!batch->Root) {
                // The batch's later changes would wait for the lock again.
                batch->Failed = true;
                return nullptr;
            }
        }
        AChange(*batch->Root);
        return batch->Root;
    }
    // Its destructor lets the lock go on each return below, thus after Store has finished.
    QLockFile lock(FilePath() + QStringLiteral(".lock"));
    std::unique_ptr<RegistryKey> root = ReadLocked(lock);
    if (!root)
        return nullptr;
    AChange(*root);
    if (!Store(*root))
        return nullptr;
    return std::shared_ptr<const RegistryKey>(std::move(root));
}

void RegistryHive::BeginBatch() const
{
    // A missing entry is made with Depth 0 and so becomes 1; the file is not touched yet.
    ++Batches()[FilePath()].Depth;
}

bool RegistryHive::EndBatch(bool AStore) const
{
    const auto found = Batches().find(FilePath());
    if (found == Batches().end())
        return false;
    // An inner end ignores AStore: its changes stay in the shared tree, and the outermost end
    // decides about them.
    if (--found->second.Depth > 0)
        return true;
    // Store comes before the erase because the lock must be held until the new file is in place.
    const bool stored = !AStore || !found->second.Root || Store(*found->second.Root);
    // Lets the lock go.
    Batches().erase(found);
    return stored;
}

} // namespace plat
