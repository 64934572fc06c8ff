#pragma once

// The running processes of the machine, read from /proc: the stand-in for the
// process snapshot and the management query of the original platform.

#include <QList>
#include <QString>

#include <sys/types.h>

namespace plat {

struct ProcessEntry
{
    pid_t Pid = 0;
    uid_t Uid = 0;
    QString Name; // the file name of the executable (the kernel's short name when unreadable)
    QString ImagePath; // the full path of the executable, empty when it cannot be read
};

// One snapshot of every process the caller can see.
QList<ProcessEntry> RunningProcesses();

// The processes of the same user as this one whose executable file name, or
// full image path, equals AExecutableName ignoring case.
QList<ProcessEntry> ProcessesOfThisUser(const QString &AExecutableName);

// Asks the process to end (SIGTERM); false when it could not be signalled.
bool TerminateProcess(pid_t APid);

} // namespace plat
