// The zlib streams of the data files, enciphered text files and envelopes.

#include "FuzzSupport.h"
#include "ZlibCodec.h"
#include "mtDataErrors.h"

using namespace fuzzsupport;

namespace {

// The most any reader lets a stream inflate to: the service envelopes' limit.
constexpr qsizetype kMaxInflated = 64 * 1024 * 1024;

} // namespace

DISTANCE_FUZZ_TARGET(zlib)
{
    const QByteArray input = Bytes(AData, ASize);
    Tolerating<EmtDamagedDataError>::Run([&] { (void)ZDecompress(input, kMaxInflated); });
    if (ZDecompress(ZCompress(input), input.size()) != input)
        Fault("bytes do not survive compression");
    return 0;
}
