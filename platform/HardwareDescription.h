#pragma once

// The processor description that the registry keeps under the volatile key
// HARDWARE\DESCRIPTION\System\CentralProcessor\0 of HKEY_LOCAL_MACHINE,
// built at each load from /proc/cpuinfo as the system builds that key at boot.

#include "RegistryKey.h"

#include <QByteArray>

namespace plat {

class HardwareDescription
{
public:
    // Adds the processor key with "ProcessorNameString", "Identifier" and
    // "~MHz" to a machine root that does not hold it yet.
    static void AddTo(RegistryKey &AMachineRoot);
    // The same from the given text of a cpuinfo file.
    static void AddTo(RegistryKey &AMachineRoot, const QByteArray &ACpuInfo);
};

} // namespace plat
