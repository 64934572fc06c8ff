#pragma once

// The three sample ECA area files that the build installs beside the
// program, loaded as the map's ECA layer loads them.

#include "InstallationTestSupport.h"
#include "mtPGNFile.h"

// Answers whether every file loaded; each is tried whatever the one before did.
inline bool LoadInstalledAreas(TmtPGNFile &AAreas)
{
    bool loaded = AAreas.LoadFromFile(InstalledFile(QStringLiteral("seca2.pgn")), TmtPGNFile::kIMOECA, false);
    loaded &= AAreas.LoadFromFile(InstalledFile(QStringLiteral("localeca.pgn")), TmtPGNFile::kLocalECA, false);
    loaded &= AAreas.LoadFromFile(InstalledFile(QStringLiteral("localeca2.pgn")), TmtPGNFile::kLocalECA, true);
    return loaded;
}
