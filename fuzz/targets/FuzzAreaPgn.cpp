// Area polygon files (".pgn"). The input is the plain payload, sealed here as
// the data builder seals it, so that the reader's parser sees it whole; its
// first byte chooses the load type and the China flag.

#include "FuzzSupport.h"
#include "InstallationSettings.h"
#include "mtDataErrors.h"
#include "mtPGNFile.h"

using namespace fuzzsupport;

DISTANCE_FUZZ_TARGET(area_pgn)
{
    if (ASize == 0)
        return 0;
    const quint8 loadType = static_cast<quint8>(2 + AData[0] % 3);
    const bool chinaLocal = AData[0] & 0x80;
    const QString path = WriteSealedScratchFile(QStringLiteral("area.pgn"), Bytes(AData + 1, ASize - 1),
                                                InstallationSettings::AreaFileKey());
    TmtPGNFile file;
    file.SetSECAType(loadType);
    file.SetUseChinaLocalECA(chinaLocal);
    Tolerating<EmtDataError>::Run([&] {
        file.LoadFromFile(path, loadType, chinaLocal);
        (void)file.GetSECAArrayList();
    });
    return 0;
}
