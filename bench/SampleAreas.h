#pragma once

// The sample emission control areas that the build writes beside the program,
// loaded into one polygon file as the port-table calculation loads them: the
// IMO areas, then the local areas, then the China local areas.

#include "mtPGNFile.h"

#include <QDir>

inline void LoadSampleAreas(TmtPGNFile &AAreas, const QDir &AInstallation)
{
    AAreas.LoadFromFile(AInstallation.filePath(QStringLiteral("seca2.pgn")), TmtPGNFile::kIMOECA, false);
    AAreas.LoadFromFile(AInstallation.filePath(QStringLiteral("localeca.pgn")), TmtPGNFile::kLocalECA, false);
    AAreas.LoadFromFile(AInstallation.filePath(QStringLiteral("localeca2.pgn")), TmtPGNFile::kLocalECA, true);
}
