/*
 * Holds type-erased factories in one hash keyed by class name, leaving the cast to the caller.
 */
#include "AtlasRoot.h"

#include <QHash>

namespace {

QHash<QString, std::any> &Registry()
{
    // Built on first use, so static initialisers in other files can register before this one's
    // have run.
    static QHash<QString, std::any> registry;
    return registry;
}

} // namespace

void RegisterGlobeFactory(const QString &AClassName, std::any AFactory)
{
    Registry().insert(AClassName, std::move(AFactory));
}

bool IsGlobeClassRegistered(const QString &AClassName)
{
    return Registry().contains(AClassName);
}

const std::any &FindGlobeClass(const QString &AClassName)
{
    const auto found = Registry().constFind(AClassName);
    if (found == Registry().constEnd())
        throw EAtlasException(QStringLiteral("Class %1 not found").arg(AClassName));
    // The reference points into the hash; a later registration can invalidate it.
    return found.value();
}
