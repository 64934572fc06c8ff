// The SECA port index cache ("SECAPortIndex2.hxsif"). The input is the plain
// content (version, masked count, 11-byte records), sealed here as the cache
// is written.

#include "FuzzSupport.h"
#include "InstallationSettings.h"
#include "SealedDataFile.h"
#include "mtDataErrors.h"
#include "mtPTDSECAIndex.h"

using namespace fuzzsupport;

DISTANCE_FUZZ_TARGET(seca_cache)
{
    const QByteArray sealed = SealDataFile(Bytes(AData, ASize), InstallationSettings::PortDataKey());
    Tolerating<EmtDamagedDataError>::Run([&] {
        TPTDSECAIndexTable table;
        for (const TPTDSECAIndex &record : TPTDSECAIndexThread::DecodeCache(sealed))
            table.AddOrSet(record);
    });
    return 0;
}
