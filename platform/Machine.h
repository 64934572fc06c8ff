#pragma once

// Facts about the machine and the user running the program.

#include <QSize>
#include <QString>

#include <cstdint>
#include <optional>

namespace plat {

struct OperatingSystem
{
    QString Name; // "Debian GNU/Linux 12"
    int Major = 0; // the kernel's version numbers
    int Minor = 0;
    int Build = 0;
    bool Is64Bit = false;
};

class Machine
{
public:
    // The login name of the effective user; empty when it cannot be found.
    static QString UserName();
    // The host name up to its first dot.
    static QString HostName();
    // True for the superuser and for members of the administrators' groups
    // ("sudo", "wheel", "admin").
    static bool IsAdministrator();
    static OperatingSystem OperatingSystemFacts();
    static std::optional<std::uint64_t> PhysicalMemoryBytes();
    static int LogicalProcessorCount();
    // The primary screen in device pixels; empty without a GUI application.
    static std::optional<QSize> PrimaryScreenSize();
};

} // namespace plat
