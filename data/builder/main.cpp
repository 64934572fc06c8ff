// Builds one area polygon file (".pgn") or the load-line-zone file ("llz.dat")
// of the installation from its readable source, with the keys of the
// installation settings beside this program, then reads it back.
//
//   distance_data_builder pgn|llz <source.json> <output>

#include "mtLLZFile.h"
#include "mtPGNFile.h"

#include <QCoreApplication>
#include <QString>

#include <cstdio>
#include <exception>
#include <memory>

namespace {

int Usage()
{
    std::fputs("usage: distance_data_builder pgn|llz <source.json> <output>\n", stderr);
    return 2;
}

// The number of records in the file just written, as a reader sees them.
int ReadBack(const QString &AKind, const QString &AOutput)
{
    if (AKind == QLatin1String("pgn")) {
        TmtPGNFile file;
        file.LoadFromFile(AOutput, false);
        return file.PolyDataCount();
    }
    TmtLLZFile file;
    file.LoadFromFile(AOutput, false);
    return file.LLZoneCount();
}

} // namespace

int main(int argc, char *argv[])
{
    const QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 4)
        return Usage();
    const QString &kind = arguments.at(1);
    const QString &source = arguments.at(2);
    const QString &output = arguments.at(3);
    if (kind != QLatin1String("pgn") && kind != QLatin1String("llz"))
        return Usage();

    try {
        std::unique_ptr<TmtDataFile> file;
        if (kind == QLatin1String("pgn"))
            file = std::make_unique<TmtPGNFile>();
        else
            file = std::make_unique<TmtLLZFile>();
        file->CreateFile(source, output, true);
        std::printf("%s: %d records\n", qPrintable(output), ReadBack(kind, output));
        return 0;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "distance_data_builder: %s\n", error.what());
        return 1;
    }
}
