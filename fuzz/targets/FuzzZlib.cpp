// The zlib streams of the data files, enciphered text files and envelopes.

#include "FuzzSupport.h"
#include "ZlibCodec.h"
#include "mtDataErrors.h"

using namespace fuzzsupport;

DISTANCE_FUZZ_TARGET(zlib)
{
    const QByteArray input = Bytes(AData, ASize);
    Tolerating<EmtDamagedDataError>::Run([&] { (void)ZDecompress(input); });
    if (ZDecompress(ZCompress(input)) != input)
        Fault("bytes do not survive compression");
    return 0;
}
