/*
 * Keeps the table of fuzz targets, prepares the process they run in and writes their input to
 * files for readers that take a path. Registration fills the table during static initialisation,
 * while Prepare does its work on the first call and nothing later. The per-user folders and the
 * scratch files share one temporary folder. Failures of the setting itself end in Fault, which
 * aborts.
 */
#include "FuzzSupport.h"

#include "InstallationSettings.h"
#include "SaveFile.h"
#include "SealedDataFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace fuzzsupport {

std::map<std::string, TFuzzTarget> &Targets()
{
    // A local static exists from the first call, so registrations from other source files work in
    // any initialisation order.
    static std::map<std::string, TFuzzTarget> targets;
    return targets;
}

bool Register(const char *AName, TFuzzTarget ATarget)
{
    // A name already present keeps its first function, as emplace does not overwrite.
    Targets().emplace(AName, ATarget);
    return true;
}

QString InstallationDir()
{
    return QStringLiteral(DISTANCE_FUZZ_INSTALLATION_DIR);
}

namespace {

QTemporaryDir &Scratch()
{
    static QTemporaryDir folder;
    return folder;
}

void PrepareOnce()
{
    if (!Scratch().isValid())
        Fault("no temporary folder");
    for (const char *variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR", "XDG_CACHE_HOME"}) {
        const QString path = Scratch().filePath(QString::fromLatin1(variable));
        QDir().mkpath(path);
        // Owner-only access is what the XDG rules demand of the runtime folder.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv(variable, QFile::encodeName(path));
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!QCoreApplication::instance()) {
        // QCoreApplication keeps references to argc and argv, so they must live as long as it
        // does.
        static int argc = 1;
        static char name[] = "distance-fuzz";
        static char *argv[] = {name, nullptr};
        static QCoreApplication application(argc, argv);
    }
    InstallationSettings::UseFile(
        QDir(InstallationDir()).filePath(QString::fromLatin1(InstallationSettings::kFileName)));
}

} // namespace

void Prepare()
{
    // The static's initialiser runs once, which makes a call for every input cheap.
    static const bool prepared = (PrepareOnce(), true);
    (void)prepared;
}

QString ScratchFile(const QString &AName)
{
    return Scratch().filePath(AName);
}

QByteArray Bytes(const std::uint8_t *AData, std::size_t ASize)
{
    return QByteArray(reinterpret_cast<const char *>(AData), static_cast<qsizetype>(ASize));
}

QString WriteScratchFile(const QString &AName, const QByteArray &ABytes)
{
    // A repeated name overwrites the previous input's file.
    const QString path = ScratchFile(AName);
    if (!plat::WriteWhole(path, ABytes))
        Fault("the scratch file cannot be written");
    return path;
}

QString WriteSealedScratchFile(const QString &AName, const QByteArray &APayload, const QByteArray &AKey)
{
    return WriteScratchFile(AName, SealDataFile(APayload, AKey));
}

void Fault(const char *AWhat)
{
    std::fprintf(stderr, "fuzz target fault: %s\n", AWhat);
    std::abort();
}

} // namespace fuzzsupport
