// Base64 text of envelopes, protected values and way-point blocks.

#include "Base64.h"
#include "FuzzSupport.h"
#include "mtDataErrors.h"

#include <optional>

using namespace fuzzsupport;

DISTANCE_FUZZ_TARGET(base64)
{
    const QByteArray input = Bytes(AData, ASize);
    std::optional<QByteArray> decoded;
    Tolerating<EmtDamagedDataError>::Run([&] { decoded = Base64Decode(input); });
    if (decoded && Base64Decode(Base64Encode(*decoded)) != *decoded)
        Fault("decoded bytes do not survive encoding again");
    // The lenient decoder never raises, whatever the text.
    (void)Base64DecodeLenient(input);
    if (Base64Decode(Base64Encode(input)) != input)
        Fault("bytes do not survive Base64");
    return 0;
}
