// Builds the installation's data files from their readable sources, with the
// keys of the installation settings beside this program, then reads each
// file back as the program reads it:
//
//   distance_data_builder pgn|llz <source.json> <output>   an area polygon file or "llz.dat"
//   distance_data_builder ptd <source folder> <output>     "ports.ptd" (see data/ports/README.md)

#include "mtLLZFile.h"
#include "mtPGNFile.h"
#include "mtPTDFile.h"

#include "Ui.h"

#include <QCoreApplication>
#include <QString>

#include <cstdio>
#include <exception>
#include <memory>

namespace {

int Usage()
{
    std::fputs("usage: distance_data_builder pgn|llz <source.json> <output>\n"
               "       distance_data_builder ptd <source folder> <output>\n",
               stderr);
    return 2;
}

// A tool has no windows: what the readers would show goes to the error stream.
class ConsoleUi final : public plat::Ui
{
public:
    void ShowMessageBox(const QString &AText, plat::MessageKind, QWidget *) override
    {
        std::fprintf(stderr, "distance_data_builder: %s\n", qPrintable(AText));
    }
    void ShowAlert(const QString &ACaption, const QString &AText, const QImage &) override
    {
        std::fprintf(stderr, "distance_data_builder: %s: %s\n", qPrintable(ACaption), qPrintable(AText));
    }
    void TerminateApplication() override {}
    // A console has no pointer to show busy.
    void BeginBusyCursor() override {}
    void EndBusyCursor() override {}
};

std::unique_ptr<TmtDataFile> FileOfKind(const QString &AKind)
{
    if (AKind == QLatin1String("pgn"))
        return std::make_unique<TmtPGNFile>();
    if (AKind == QLatin1String("llz"))
        return std::make_unique<TmtLLZFile>();
    if (AKind == QLatin1String("ptd"))
        return std::make_unique<TmtPTDFile>();
    return nullptr;
}

// What the file just written holds, as a reader sees it.
void ReadBack(const QString &AKind, const QString &AOutput)
{
    const QByteArray output = AOutput.toLocal8Bit();
    if (AKind == QLatin1String("pgn")) {
        TmtPGNFile file;
        file.LoadFromFile(AOutput, false);
        std::printf("%s: %d records\n", output.constData(), file.PolyDataCount());
    } else if (AKind == QLatin1String("llz")) {
        TmtLLZFile file;
        file.LoadFromFile(AOutput, false);
        std::printf("%s: %d records\n", output.constData(), file.LLZoneCount());
    } else {
        TmtPTDFile file;
        file.LoadFromFile(AOutput, false);
        std::printf("%s: %d names, %d countries, %lld EU ETS names\n", output.constData(), file.PortCount(),
                    file.CountryCount(), static_cast<long long>(file.EUETSPortNameList().size()));
    }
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
    std::unique_ptr<TmtDataFile> file = FileOfKind(kind);
    if (!file)
        return Usage();
    plat::Ui::Install(std::make_unique<ConsoleUi>());

    try {
        file->CreateFile(source, output, true);
        ReadBack(kind, output);
        return 0;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "distance_data_builder: %s\n", error.what());
        return 1;
    }
}
