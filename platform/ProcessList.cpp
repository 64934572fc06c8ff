/*
 * Lists processes by walking the numbered folders of /proc and taking the owner, image path and
 * name from each. ProcessesOfThisUser filters a fresh listing, so each call costs a full walk, and
 * a process it returns may have ended before TerminateProcess gets its pid.
 */
#include "ProcessList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

QString ShortName(const QString &AProcFolder)
{
    QFile comm(AProcFolder + QStringLiteral("/comm"));
    if (!comm.open(QIODevice::ReadOnly))
        return {};
    // The kernel ends the name with a line break, which trimmed removes.
    return QString::fromLocal8Bit(comm.readAll()).trimmed();
}

} // namespace

QList<ProcessEntry> RunningProcesses()
{
    QList<ProcessEntry> processes;
    const QDir proc(QStringLiteral("/proc"));
    const QStringList entries = proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool isPid = false;
        // "1234" converts and is kept; folders such as "sys" do not and are skipped.
        const int pid = entry.toInt(&isPid);
        if (!isPid)
            continue;
        const QString folder = proc.filePath(entry);
        struct stat info
        {};
        if (::stat(QFile::encodeName(folder).constData(), &info) != 0)
            continue; // the process ended while we looked
        ProcessEntry process;
        process.Pid = pid;
        process.Uid = info.st_uid;
        process.ImagePath = QFileInfo(folder + QStringLiteral("/exe")).symLinkTarget();
        // The link is usually unreadable for other users' processes and absent for kernel threads;
        // comm then gives a name of at most 15 characters for ordinary processes.
        process.Name = process.ImagePath.isEmpty() ? ShortName(folder) : QFileInfo(process.ImagePath).fileName();
        processes.append(process);
    }
    return processes;
}

QList<ProcessEntry> ProcessesOfThisUser(const QString &AExecutableName)
{
    QList<ProcessEntry> matches;
    const uid_t me = ::getuid();
    // The calling process is in the listing too and is returned when its own name matches.
    for (const ProcessEntry &process : RunningProcesses()) {
        if (process.Uid != me)
            continue;
        if (process.Name.compare(AExecutableName, Qt::CaseInsensitive) == 0
            || process.ImagePath.compare(AExecutableName, Qt::CaseInsensitive) == 0)
            matches.append(process);
    }
    return matches;
}

bool TerminateProcess(pid_t APid)
{
    return ::kill(APid, SIGTERM) == 0;
}

} // namespace plat
