#pragma once

// Whether one file of the service's list must be downloaded, from where it
// lies and what the installed list says of it: the build comparison of the
// update check, one file at a time, with the line it logs.

#include "mtUpdaterFiles.h"

#include <QString>

struct TmtUpdateDecision
{
    bool Download = false;
    QString LogLine; // empty when nothing is logged
};

// AInstalled: the installed list's entry of the same name and unexpanded
// folder (both compared ignoring case), or null. AIndex: the file's place in
// the server list, for the log.
TmtUpdateDecision DecideFileUpdate(int AIndex, const TFileData &AServer, bool AAtInstalledPlace,
                                   const TFileData *AInstalled, bool ADowngrade);

// A basic file at an accepted destination. AExists: a file lies at its
// installed place; AMatches: that file has the list's size and CRC-32.
// AInstalledVersionText: that file's version text, which counts for the
// analysis library alone.
TmtUpdateDecision DecideBasicFileUpdate(int AIndex, const TFileData &AServer, bool AExists, bool AMatches,
                                        const QString &AInstalledVersionText);
