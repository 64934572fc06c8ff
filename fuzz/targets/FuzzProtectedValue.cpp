// Values of the settings store protected for the current user (the
// remembered sign-in): a blob that is not one of ours opens to nothing, and
// one of ours opens to what was sealed.

#include "FuzzSupport.h"
#include "UserDataProtection.h"

using namespace fuzzsupport;

DISTANCE_FUZZ_TARGET(protected_value)
{
    const QByteArray input = Bytes(AData, ASize);
    (void)plat::UserDataProtection::Unprotect(input);
    const std::optional<QByteArray> blob = plat::UserDataProtection::Protect(input);
    if (!blob)
        Fault("the user's key cannot be made");
    if (plat::UserDataProtection::Unprotect(*blob) != input)
        Fault("a protected value does not open to what was sealed");
    return 0;
}
