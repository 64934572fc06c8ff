// The files of the settings store: registry export text, as written by the
// store or by hand. Whatever the reader takes, the store writes back in a
// form that reads again to the same keys.

#include "FuzzSupport.h"
#include "RegistryFileFormat.h"
#include "RegistryKey.h"

using namespace fuzzsupport;

DISTANCE_FUZZ_TARGET(registry_file)
{
    const QString root = QStringLiteral("HKEY_CURRENT_USER");
    const plat::RegistryFileReadResult read = plat::RegistryFileFormat::Read(Bytes(AData, ASize), root);
    if (!read.Root)
        return 0;
    const QByteArray written = plat::RegistryFileFormat::Write(*read.Root, root);
    const plat::RegistryFileReadResult again = plat::RegistryFileFormat::Read(written, root);
    if (!again.Root)
        Fault("the store's own file does not read back");
    if (plat::RegistryFileFormat::Write(*again.Root, root) != written)
        Fault("the store's own file reads back to other keys");
    return 0;
}
