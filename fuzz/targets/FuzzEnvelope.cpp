// The envelopes of service replies, vessel-service replies and the data-file
// variant. The first byte chooses the form; the rest is the reply as it
// arrives, or (form 4) the compressed text that the fixed-IV envelope seals,
// so that the inflater and the text behind the cipher are reached too.

#include "FuzzSupport.h"
#include "InstallationSettings.h"
#include "aes256.h"
#include "mtAES256.h"
#include "mtDataErrors.h"

using namespace fuzzsupport;

DISTANCE_FUZZ_TARGET(envelope)
{
    if (ASize == 0)
        return 0;
    const QByteArray body = Bytes(AData + 1, ASize - 1);
    const TmtAES256 envelope;
    Tolerating<EmtDamagedDataError>::Run([&] {
        switch (AData[0] % 5) {
        case 0:
            (void)envelope.Decrypt_AES256(body, true);
            break;
        case 1:
            (void)envelope.Decrypt_AES256(body, false);
            break;
        case 2:
            (void)envelope.DecryptAES256ByRandomIV(body, AData[0] & 0x80);
            break;
        case 3:
            (void)envelope.Decrypt_AES256ForDataFile(body);
            break;
        default: {
            TAESDataBuffer sealed;
            if (!CBCEncryptAES256(sealed, body, InstallationSettings::AESMainKey(), InstallationSettings::AESFixedIV()))
                Fault("a buffer does not encipher");
            (void)envelope.Decrypt_AES256(sealed, false);
        }
        }
    });
    return 0;
}
