#include "Machine.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSysInfo>
#include <QVersionNumber>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <cmath>
#include <vector>

namespace plat {

QString Machine::UserName()
{
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd *found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return QString::fromLocal8Bit(found->pw_name);
    return qEnvironmentVariable("USER");
}

QString Machine::HostName()
{
    return QSysInfo::machineHostName().section(QLatin1Char('.'), 0, 0);
}

bool Machine::IsAdministrator()
{
    if (geteuid() == 0)
        return true;
    const int count = getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    const int read = getgroups(count, groups.data());
    for (int i = 0; i < read; ++i) {
        std::vector<char> buffer(16384);
        group entry{};
        group *found = nullptr;
        if (getgrgid_r(groups[static_cast<size_t>(i)], &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
            continue;
        const QByteArray name(found->gr_name);
        if (name == "sudo" || name == "wheel" || name == "admin")
            return true;
    }
    return false;
}

OperatingSystem Machine::OperatingSystemFacts()
{
    OperatingSystem facts;
    // "Debian GNU/Linux 12 (bookworm)": the code name in brackets is dropped.
    facts.Name = QSysInfo::prettyProductName().section(QLatin1Char('('), 0, 0).trimmed();
    const QVersionNumber kernel = QVersionNumber::fromString(QSysInfo::kernelVersion());
    facts.Major = kernel.majorVersion();
    facts.Minor = kernel.minorVersion();
    facts.Build = kernel.microVersion();
    facts.Is64Bit = QSysInfo::currentCpuArchitecture().contains(QLatin1String("64"));
    return facts;
}

std::optional<std::uint64_t> Machine::PhysicalMemoryBytes()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}

int Machine::LogicalProcessorCount()
{
    const long count = sysconf(_SC_NPROCESSORS_ONLN);
    return count > 0 ? static_cast<int>(count) : 1;
}

std::optional<QSize> Machine::PrimaryScreenSize()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return std::nullopt;
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return std::nullopt;
    const qreal ratio = screen->devicePixelRatio();
    const QSize size = screen->geometry().size();
    return QSize(static_cast<int>(std::lround(size.width() * ratio)),
                 static_cast<int>(std::lround(size.height() * ratio)));
}

} // namespace plat
