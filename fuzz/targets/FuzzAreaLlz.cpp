// The load-line-zone file ("llz.dat"). The input is the plain payload, sealed
// here as the data builder seals it.

#include "FuzzSupport.h"
#include "InstallationSettings.h"
#include "mtDataErrors.h"
#include "mtLLZFile.h"

using namespace fuzzsupport;

DISTANCE_FUZZ_TARGET(area_llz)
{
    const QString path =
        WriteSealedScratchFile(QStringLiteral("llz.dat"), Bytes(AData, ASize), InstallationSettings::AreaFileKey());
    TmtLLZFile file;
    Tolerating<EmtDataError>::Run([&] { file.LoadFromFile(path, false); });
    return 0;
}
