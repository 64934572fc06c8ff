// "ports.ptd". The input is the plain content (header, records, pairs, JSON
// tail), sealed here as the data builder seals it; an odd first byte carries
// the compressed content in the AES-256 data-file envelope instead.

#include "FuzzSupport.h"
#include "InstallationSettings.h"
#include "ZlibCodec.h"
#include "aes256.h"
#include "mtDataErrors.h"
#include "mtPTDFile.h"

using namespace fuzzsupport;

DISTANCE_FUZZ_TARGET(ports_ptd)
{
    if (ASize == 0)
        return 0;
    const bool aes = AData[0] & 1;
    const QByteArray content = Bytes(AData + 1, ASize - 1);
    QString path;
    if (aes) {
        TAESDataBuffer sealed;
        if (!CBCEncryptAES256(sealed, ZCompress(content), InstallationSettings::AESMainKey(),
                              InstallationSettings::AESFixedIV()))
            Fault("a buffer does not encipher");
        path = WriteScratchFile(QStringLiteral("ports-aes.ptd"), sealed);
    } else {
        path = WriteSealedScratchFile(QStringLiteral("ports.ptd"), content, InstallationSettings::PortDataKey());
    }
    TmtPTDFile file;
    Tolerating<EmtDataError>::Run([&] {
        file.LoadFromFile(path, aes);
        for (int i = 0; i < file.PortCount(); ++i)
            if (const PPTD_PORT port = file.GetPortByIndex(i))
                (void)file.GetPort(PTDText(port->Name));
    });
    return 0;
}
