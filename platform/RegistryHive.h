#pragma once

// One root of the settings store, kept as one registry export file under
// $XDG_CONFIG_HOME/Halvex/. Every change is made under a lock file on a fresh
// read of the file and lands whole (temporary file, then rename), so that two
// processes writing at once lose neither write. A file that cannot be read as
// a registry export is reported and moved aside, never silently emptied.

#include "RegistryKey.h"

#include <QString>

class QLockFile;

#include <functional>
#include <memory>

namespace plat {

enum class RegistryRoot { ClassesRoot, CurrentUser, LocalMachine };

QString RegistryRootName(RegistryRoot ARoot);

class RegistryHive
{
public:
    // How long a writer waits for the lock of a file in the store's folder:
    // long enough for any other writer to finish a few changes; a lock left by
    // a process that died is taken over at once (QLockFile checks its owner).
    static constexpr int kLockWaitMs = 10000;

    explicit RegistryHive(RegistryRoot ARoot);

    // The folder that holds the store's files: $XDG_CONFIG_HOME/Halvex.
    static QString Folder();

    RegistryRoot Root() const { return FRoot; }
    QString FilePath() const;
    // HKEY_LOCAL_MACHINE is a machine-wide root and is only read; the user's
    // own root and the file-type classes may be written.
    bool IsWritable() const;

    // The whole root as it stands now; an empty root when the file is
    // missing, unreadable or damaged. Never fails.
    std::shared_ptr<const RegistryKey> Load() const;

    // Applies AChange to a fresh read of the root and stores the result.
    // Returns the stored root, or null when the lock could not be taken or
    // the file could not be read or written (the file is then unchanged).
    // Inside a batch of this root on this thread, the change goes to the
    // batch's working copy instead, and the file is written when the batch ends.
    std::shared_ptr<const RegistryKey> Modify(const std::function<void(RegistryKey &)> &AChange) const;

    // A batch (RegistryBatch) of this root on this thread: its first change
    // takes the file's lock and reads the file once, every change of the
    // thread goes to that working copy (which the thread's reads then see),
    // and the outermost end writes it once and lets the lock go. A batch
    // begun inside another of the same root joins it.
    void BeginBatch() const;
    // Ends the thread's batch of this root; the outermost end stores the
    // changes when AStore, else drops them. False when storing failed (the
    // file is then unchanged).
    bool EndBatch(bool AStore) const;

private:
    enum class ReadState { Read, Missing, Damaged, Unreadable };
    struct ReadOutcome
    {
        ReadState State;
        std::unique_ptr<RegistryKey> Root;
        QString Problem;
    };

    ReadOutcome Read() const;
    // Under the lock: moves a damaged file to a name of its own and reports it.
    bool SetDamagedFileAside(const QString &AProblem) const;
    std::unique_ptr<RegistryKey> EmptyRoot() const;
    // Takes ALock and reads the root afresh under it, setting a damaged file
    // aside; null (and the lock let go) when the lock or the read fails.
    std::unique_ptr<RegistryKey> ReadLocked(QLockFile &ALock) const;
    bool Store(const RegistryKey &ARoot) const;

    RegistryRoot FRoot;
};

} // namespace plat
