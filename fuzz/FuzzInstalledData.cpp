/*
 * Loads the installed port data and ECA polygons on first request and hands the same two objects
 * to later callers. A load that reports failure ends the process through Fault, so callers need no
 * check of their own.
 */
#include "FuzzInstalledData.h"

#include "FuzzSupport.h"
#include "mtPGNFile.h"
#include "mtPTDFile.h"

#include <QDir>

namespace fuzzsupport {

namespace {

QString Installed(const char *AName)
{
    return QDir(InstallationDir()).filePath(QString::fromLatin1(AName));
}

} // namespace

const TmtPTDFile &InstalledPorts()
{
    // The object is never deleted, so it stays usable while other statics are destroyed at exit.
    static const TmtPTDFile *const ports = [] {
        auto *file = new TmtPTDFile;
        if (!file->LoadFromFile(Installed("ports.ptd"), false))
            Fault("the installed port data file does not load");
        return file;
    }();
    return *ports;
}

TmtPGNFile &InstalledSECAAreas()
{
    static TmtPGNFile *const areas = [] {
        auto *file = new TmtPGNFile;
        bool loaded = file->LoadFromFile(Installed("seca2.pgn"), TmtPGNFile::kIMOECA, false);
        // The &= still runs this load after a failed first one, and either failure leaves the flag
        // false.
        loaded &= file->LoadFromFile(Installed("localeca.pgn"), TmtPGNFile::kLocalECA, false);
        if (!loaded)
            Fault("the installed ECA files do not load");
        file->SetSECAType(TmtPGNFile::kIMOAndLocalECA);
        return file;
    }();
    return *areas;
}

} // namespace fuzzsupport
