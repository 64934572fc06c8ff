// Writes ACount DWORD values named APrefix0, APrefix1, ... one by one into
// HKEY_CURRENT_USER\Software\Halvex\Race, each through its own registry
// object, so that every write is a separate locked change of the store.

#include "Registry.h"

#include <QString>

#include <cstdio>
#include <exception>

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: platform_registry_writer <prefix> <count>\n");
        return 2;
    }
    const QString prefix = QString::fromLocal8Bit(argv[1]);
    const int count = QString::fromLocal8Bit(argv[2]).toInt();
    try {
        for (int i = 0; i < count; ++i) {
            plat::Registry registry(plat::RegistryRoot::CurrentUser);
            if (!registry.OpenKey(QStringLiteral("Software\\Halvex\\Race"), true))
                return 1;
            registry.WriteInteger(prefix + QString::number(i), i);
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
