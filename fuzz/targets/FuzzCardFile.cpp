// Card files (".qxmd") of the market-matching service, read as a file so
// that the text decoding (byte-order marks, ANSI) is reached too.

#include "FuzzSupport.h"
#include "mtDataErrors.h"
#include "mtQBXType.h"

using namespace fuzzsupport;

DISTANCE_FUZZ_TARGET(card_file)
{
    const QString path = WriteScratchFile(QStringLiteral("card.qxmd"), Bytes(AData, ASize));
    TmtQBXMatchingData data;
    bool loaded = false;
    Tolerating<EmtDataError>::Run([&] {
        data.LoadFromFile(path);
        loaded = true;
    });
    if (!loaded)
        return 0;
    (void)data.ToText();
    // What was read is written as it was read.
    TmtQBXMatchingData again;
    again.LoadFromJSON(data.ToJSON());
    if (again.ToJSON() != data.ToJSON())
        Fault("a card file does not survive writing");
    return 0;
}
