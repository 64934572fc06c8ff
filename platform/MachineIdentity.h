#pragma once

// Identifiers of this machine derived from /etc/machine-id. The raw id is
// never handed out: each use gets its own keyed hash of it, so the values
// cannot be traced back to the id or matched against other programs' values.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace plat {

class MachineIdentity
{
public:
    // 64 lower-case hexadecimal digits; empty when the machine has no id.
    static QString Identifier();
    // A 32-bit number standing in for the serial number of the system volume.
    static std::optional<std::uint32_t> VolumeSerialNumber();

    // The same from a given machine id (32 hexadecimal digits).
    static QString Identifier(const QByteArray &AMachineId);
    static std::optional<std::uint32_t> VolumeSerialNumber(const QByteArray &AMachineId);
};

} // namespace plat
