/*
 * Reads, writes, lists and deletes registry entries through short-lived registry objects, keeping
 * no state between calls. A typed read hands a small lambda to ReadValue, which opens the key,
 * checks that the value exists and then runs the lambda or returns the default. A typed write goes
 * through WriteValue in the same way. Listing and deleting bypass both helpers and work on a
 * registry object directly.
 */
#include "mtRegUtils.h"

namespace {

// Machine-wide roots are only read; the user's root opens for reading and
// writing, as the registry procedures have always opened it.
bool OpenForReading(plat::Registry &ARegistry, const QString &AKey)
{
    // Passing false opens an existing key without creating it, so a mere query leaves no empty key
    // behind.
    if (ARegistry.RootKey() == HKEY_CURRENT_USER)
        return ARegistry.OpenKey(AKey, false);
    return ARegistry.OpenKeyReadOnly(AKey);
}

// Runs AReader on the open key when the key and the value exist; else the default.
template <typename T, typename Reader>
T ReadValue(const QString &AKey, const QString &AName, T ADefault, HKEY ARoot, Reader AReader)
{
    // The unique_ptr releases the registry object on every way out, including an exception thrown
    // by AReader.
    const std::unique_ptr<plat::Registry> registry = RegCreate(ARoot);
    // The order matters: ValueExists asks about the key just opened, so it may run only after the
    // open has succeeded.
    if (!OpenForReading(*registry, AKey) || !registry->ValueExists(AName))
        return ADefault;
    // The result is converted to T, which the type of the default fixes: a literal 0 makes it int,
    // false makes it bool.
    return AReader(*registry);
}

// Opens the key, creating it if needed, and lets AWriter store one value. When the open fails
// AWriter does not run and the caller gets no sign of it.
template <typename Writer>
void WriteValue(const QString &AKey, HKEY ARoot, Writer AWriter)
{
    const std::unique_ptr<plat::Registry> registry = RegCreate(ARoot);
    if (registry->OpenKey(AKey, true))
        AWriter(*registry);
}

} // namespace

std::unique_ptr<plat::Registry> RegCreate(HKEY ARoot)
{
    return std::make_unique<plat::Registry>(ARoot);
}

// An empty list can mean a key without values as well as a key that could not be opened.
QStringList RegGetValueNames(const QString &AKey, HKEY ARoot)
{
    const std::unique_ptr<plat::Registry> registry = RegCreate(ARoot);
    if (!OpenForReading(*registry, AKey))
        return QStringList();
    return registry->GetValueNames();
}

void RegGetKeyNames(const QString &AKey, QStringList &AList, HKEY ARoot)
{
    const std::unique_ptr<plat::Registry> registry = RegCreate(ARoot);
    if (registry->OpenKeyReadOnly(AKey))
        AList = registry->GetKeyNames();
}

void RegReadString(const QString &AKey, const QString &AName, const QString &ADefault, QString &AValue, HKEY ARoot)
{
    // Set before the read, so that AValue already holds the default if the read throws and the
    // next assignment is never reached.
    AValue = ADefault;
    AValue = ReadValue(AKey, AName, AValue, ARoot, [&](plat::Registry &R) { return R.ReadString(AName); });
}

std::int32_t RegReadInteger(const QString &AKey, const QString &AName, std::int32_t ADefault, HKEY ARoot)
{
    return ReadValue(AKey, AName, ADefault, ARoot, [&](plat::Registry &R) { return R.ReadInteger(AName); });
}

double RegReadFloat(const QString &AKey, const QString &AName, double ADefault, HKEY ARoot)
{
    return ReadValue(AKey, AName, ADefault, ARoot, [&](plat::Registry &R) { return R.ReadFloat(AName); });
}

// The registry holds the amount as a count of ten-thousandths, so a stored 123400 comes back as
// 12.34. RegWriteCurrency must keep the same scale.
delphi::Currency RegReadCurrency(const QString &AKey, const QString &AName, delphi::Currency ADefault, HKEY ARoot)
{
    return ReadValue(AKey, AName, ADefault, ARoot,
                     [&](plat::Registry &R) { return delphi::Currency{R.ReadCurrency(AName)}; });
}

bool RegReadBool(const QString &AKey, const QString &AName, bool ADefault, HKEY ARoot)
{
    return ReadValue(AKey, AName, ADefault, ARoot, [&](plat::Registry &R) { return R.ReadBool(AName); });
}

// ABuffer must have room for ABufferSize bytes.
int RegReadBinary(const QString &AKey, const QString &AName, void *ABuffer, int ABufferSize, HKEY ARoot)
{
    return ReadValue(AKey, AName, 0, ARoot,
                     [&](plat::Registry &R) { return R.ReadBinaryData(AName, ABuffer, ABufferSize); });
}

int RegGetDataSize(const QString &AKey, const QString &AName, HKEY ARoot)
{
    return ReadValue(AKey, AName, 0, ARoot, [&](plat::Registry &R) { return R.GetDataSize(AName); });
}

QByteArray RegReadBytes(const QString &AKey, const QString &AName, HKEY ARoot)
{
    return ReadValue(AKey, AName, QByteArray(), ARoot, [&](plat::Registry &R) {
        // Sized to the stored data first, because ReadBinaryData writes straight into this memory.
        QByteArray bytes(R.GetDataSize(AName), '\0');
        // Trimmed to the number of bytes really read, so no zero padding is left at the end.
        bytes.resize(R.ReadBinaryData(AName, bytes.data(), static_cast<int>(bytes.size())));
        return bytes;
    });
}

bool RegKeyExists(const QString &AKey, HKEY ARoot)
{
    const std::unique_ptr<plat::Registry> registry = RegCreate(ARoot);
    return OpenForReading(*registry, AKey);
}

// The lambda runs only when key and value were both found, so returning true there is the whole
// test; the value's kind plays no part.
bool RegValueExists(const QString &AKey, const QString &AName, HKEY ARoot)
{
    return ReadValue(AKey, AName, false, ARoot, [](plat::Registry &) { return true; });
}

void RegWriteString(const QString &AKey, const QString &AName, const QString &AValue, HKEY ARoot)
{
    WriteValue(AKey, ARoot, [&](plat::Registry &R) { R.WriteString(AName, AValue); });
}

void RegWriteInteger(const QString &AKey, const QString &AName, std::int32_t AValue, HKEY ARoot)
{
    WriteValue(AKey, ARoot, [&](plat::Registry &R) { R.WriteInteger(AName, AValue); });
}

void RegWriteFloat(const QString &AKey, const QString &AName, double AValue, HKEY ARoot)
{
    WriteValue(AKey, ARoot, [&](plat::Registry &R) { R.WriteFloat(AName, AValue); });
}

void RegWriteCurrency(const QString &AKey, const QString &AName, delphi::Currency AValue, HKEY ARoot)
{
    WriteValue(AKey, ARoot, [&](plat::Registry &R) { R.WriteCurrency(AName, AValue.TenThousandths); });
}

void RegWriteBool(const QString &AKey, const QString &AName, bool AValue, HKEY ARoot)
{
    WriteValue(AKey, ARoot, [&](plat::Registry &R) { R.WriteBool(AName, AValue); });
}

void RegWriteBinary(const QString &AKey, const QString &AName, const void *ABuffer, int ABufferSize, HKEY ARoot)
{
    WriteValue(AKey, ARoot, [&](plat::Registry &R) { R.WriteBinaryData(AName, ABuffer, ABufferSize); });
}

void RegDeleteKey(const QString &AKey, HKEY ARoot)
{
    RegCreate(ARoot)->DeleteKey(AKey);
}

void RegDeleteValue(const QString &AKey, const QString &AName, HKEY ARoot)
{
    const std::unique_ptr<plat::Registry> registry = RegCreate(ARoot);
    // Opened with OpenKey even for a machine-wide root, since deleting needs more than read
    // access; a missing key is not created and nothing happens.
    if (registry->OpenKey(AKey, false))
        registry->DeleteValue(AName);
}
