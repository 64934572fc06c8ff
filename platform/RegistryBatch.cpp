/*
 * Ties one hive batch to an object's lifetime; FEnded is set before the store is tried, so a
 * failed Commit is not ended again by the destructor.
 */
#include "RegistryBatch.h"

#include "Registry.h"

namespace plat {

RegistryBatch::RegistryBatch(RegistryRoot ARoot) : FHive(ARoot)
{
    FHive.BeginBatch();
}

RegistryBatch::~RegistryBatch()
{
    if (!FEnded)
        FHive.EndBatch(false);
}

void RegistryBatch::Commit()
{
    if (FEnded)
        return;
    FEnded = true;
    if (!FHive.EndBatch(true))
        throw ERegistryException(
            QStringLiteral("Failed to store the settings of %1").arg(RegistryRootName(FHive.Root())).toStdString());
}

} // namespace plat
