/*
 * Gives typed access to the values of one open key, on top of a hive that loads and stores the
 * whole tree. Open finds the key and keeps a shared snapshot of the tree; the readers look the
 * path up in that snapshot, while Write and the deletes change the store through FHive.Modify and
 * then take the tree it returns as the new snapshot. Each typed reader and writer is a thin
 * conversion around Get or Write. A key has to be open before values are read, and opened through
 * OpenKey before they are written.
 */
#include "Registry.h"

#include "RegistryFileFormat.h"

#include <QtEndian>

#include <cstring>

namespace plat {

namespace {

[[noreturn]] void Raise(const char *AMessage, const QString &AName)
{
    throw ERegistryException(QString::fromLatin1(AMessage).arg(AName).toStdString());
}

bool IsWritablePath(const QStringList &APath)
{
    for (const QString &part : APath) {
        if (!RegistryFileFormat::IsWritableName(part))
            return false;
    }
    return true;
}

} // namespace

Registry::Registry(RegistryRoot ARoot) : FHive(ARoot)
{}

bool Registry::Open(const QString &AKey, bool ACanCreate, bool AWritable)
{
    // The old key is closed before anything is checked, so a failed open leaves no key open rather
    // than the previous one.
    CloseKey();
    const QStringList path = SplitKeyPath(AKey);
    // Asked only for writing: a root that cannot be written can still be opened for reading.
    if (AWritable && !FHive.IsWritable())
        return false;
    std::shared_ptr<const RegistryKey> snapshot = FHive.Load();
    if (!snapshot->Find(path)) {
        if (!ACanCreate || !IsWritablePath(path))
            return false;
        // Creation stores the new keys at once, even if no value is ever written to them. A null
        // result means the store refused, and the object stays closed.
        snapshot = FHive.Modify([&](RegistryKey &ARoot) { ARoot.Create(path); });
        if (!snapshot)
            return false;
    }
    FSnapshot = std::move(snapshot);
    FPath = path;
    FOpen = true;
    FWritable = AWritable;
    return true;
}

bool Registry::OpenKey(const QString &AKey, bool ACanCreate)
{
    return Open(AKey, ACanCreate, true);
}

bool Registry::OpenKeyReadOnly(const QString &AKey)
{
    return Open(AKey, false, false);
}

void Registry::CloseKey()
{
    FSnapshot.reset();
    FPath.clear();
    FOpen = false;
    FWritable = false;
}

const RegistryKey *Registry::CurrentKey() const
{
    // The path is looked up anew on each call because the snapshot may have been replaced. This
    // can give null while FOpen is true: after DeleteKey removes the open key, reads find nothing,
    // and a later Write creates the path again.
    return FOpen ? FSnapshot->Find(FPath) : nullptr;
}

const RegistryValue *Registry::Find(const QString &AName) const
{
    const RegistryKey *key = CurrentKey();
    return key ? key->FindValue(AName) : nullptr;
}

// The reference points into FSnapshot, so it must not be kept across a write, a delete or
// CloseKey, which may release that tree.
const RegistryValue &Registry::Get(const QString &AName) const
{
    const RegistryValue *value = Find(AName);
    if (!value)
        Raise("Failed to get data for '%1'", AName);
    return *value;
}

bool Registry::ValueExists(const QString &AName) const
{
    return Find(AName) != nullptr;
}

QStringList Registry::GetValueNames() const
{
    QStringList names;
    if (const RegistryKey *key = CurrentKey()) {
        for (const auto &value : key->Values())
            names << value.first;
    }
    return names;
}

QStringList Registry::GetKeyNames() const
{
    QStringList names;
    if (const RegistryKey *key = CurrentKey()) {
        for (const auto &child : key->Children())
            names << child->Name();
    }
    return names;
}

int Registry::GetDataSize(const QString &AName) const
{
    const RegistryValue *value = Find(AName);
    return value ? static_cast<int>(value->Data.size()) : -1;
}

QString Registry::ReadString(const QString &AName) const
{
    const RegistryValue &value = Get(AName);
    if (!value.IsText())
        Raise("Invalid data type for '%1'", AName);
    return value.ToText();
}

std::int32_t Registry::ReadInteger(const QString &AName) const
{
    const RegistryValue &value = Get(AName);
    if (value.Type != RegDword || value.Data.size() != 4)
        Raise("Invalid data type for '%1'", AName);
    // The stored number is unsigned; the cast brings back the sign, so 0xFFFFFFFF reads as -1,
    // just as WriteInteger stored it.
    return static_cast<std::int32_t>(value.ToDword());
}

bool Registry::ReadBool(const QString &AName) const
{
    return ReadInteger(AName) != 0;
}

// Floats and currency amounts are both stored as 8 bytes of binary data with nothing to tell them
// apart, so the caller has to read with the kind it wrote.
QByteArray Registry::EightBytes(const QString &AName) const
{
    const RegistryValue &value = Get(AName);
    if (value.Type != RegBinary || value.Data.size() != 8)
        Raise("Invalid data type for '%1'", AName);
    return value.Data;
}

double Registry::ReadFloat(const QString &AName) const
{
    const QByteArray bytes = EightBytes(AName);
    double result = 0;
    std::memcpy(&result, bytes.constData(), sizeof result);
    return result;
}

std::int64_t Registry::ReadCurrency(const QString &AName) const
{
    // An amount of 12.34 is the count 123400, stored as the bytes 08 e2 01 00 00 00 00 00.
    return qFromLittleEndian<qint64>(EightBytes(AName).constData());
}

int Registry::ReadBinaryData(const QString &AName, void *ABuffer, int ABufferSize) const
{
    const RegistryValue &value = Get(AName);
    // Texts and integers have readers of their own; every other kind reads
    // as bytes, as the registry object allows.
    if (value.IsText() || value.Type == RegDword)
        Raise("Invalid data type for '%1'", AName);
    // A buffer that is too small raises the same message as a missing value, and nothing is
    // copied. GetDataSize tells the size needed beforehand.
    if (value.Data.size() > ABufferSize)
        Raise("Failed to get data for '%1'", AName);
    // memcpy must not be given a null pointer even for zero bytes, and a caller expecting no data
    // may pass one.
    if (!value.Data.isEmpty())
        std::memcpy(ABuffer, value.Data.constData(), static_cast<size_t>(value.Data.size()));
    return static_cast<int>(value.Data.size());
}

void Registry::Write(const QString &AName, RegistryValue AValue)
{
    if (!FOpen || !FWritable || !RegistryFileFormat::IsWritableName(AName))
        Raise("Failed to set data for '%1'", AName);
    // The change is made to the store's tree, not to the snapshot, which is const and may be
    // shared. Create is used rather than Find so that a key deleted since it was opened is made
    // again.
    std::shared_ptr<const RegistryKey> stored =
        FHive.Modify([&](RegistryKey &ARoot) { ARoot.Create(FPath).SetValue(AName, AValue); });
    if (!stored)
        Raise("Failed to set data for '%1'", AName);
    // Replaced only after a successful store, so reads see the new value and a failed write leaves
    // the earlier state readable.
    FSnapshot = std::move(stored);
}

void Registry::WriteString(const QString &AName, const QString &AValue)
{
    Write(AName, RegistryValue::FromString(AValue));
}

void Registry::WriteInteger(const QString &AName, std::int32_t AValue)
{
    Write(AName, RegistryValue::FromDword(static_cast<std::uint32_t>(AValue)));
}

void Registry::WriteBool(const QString &AName, bool AValue)
{
    WriteInteger(AName, AValue ? 1 : 0);
}

void Registry::WriteFloat(const QString &AName, double AValue)
{
    QByteArray bytes(sizeof AValue, '\0');
    std::memcpy(bytes.data(), &AValue, sizeof AValue);
    Write(AName, RegistryValue::FromBinary(bytes));
}

void Registry::WriteCurrency(const QString &AName, std::int64_t AValue)
{
    QByteArray bytes(8, '\0');
    qToLittleEndian<qint64>(AValue, bytes.data());
    Write(AName, RegistryValue::FromBinary(bytes));
}

void Registry::WriteBinaryData(const QString &AName, const void *ABuffer, int ABufferSize)
{
    Write(AName, RegistryValue::FromBinary(QByteArray(static_cast<const char *>(ABuffer), ABufferSize)));
}

bool Registry::DeleteKey(const QString &AKey)
{
    QStringList path = SplitKeyPath(AKey);
    // An empty path would mean the root itself, which is never deleted. Existence is checked in
    // the store and not in the snapshot, since this call needs no open key.
    if (path.isEmpty() || !FHive.IsWritable() || !FHive.Load()->Find(path))
        return false;
    // For "A\B\C" the parent path becomes A, B and the child to remove is C.
    const QString last = path.takeLast();
    bool removed = false;
    const auto stored = FHive.Modify([&](RegistryKey &ARoot) {
        if (RegistryKey *parent = ARoot.Find(path))
            removed = parent->RemoveChild(last);
    });
    // An open key moves on to the new tree, so that it no longer shows what was deleted; with none
    // open there is no snapshot to keep.
    if (stored && FOpen)
        FSnapshot = stored;
    return stored && removed;
}

bool Registry::DeleteValue(const QString &AName)
{
    if (!FOpen || !FWritable || !ValueExists(AName))
        return false;
    bool removed = false;
    const auto stored = FHive.Modify([&](RegistryKey &ARoot) {
        // ValueExists asked the snapshot, but the store may have changed since. The flag reports
        // what was really removed, so a value already gone gives false.
        if (RegistryKey *key = ARoot.Find(FPath))
            removed = key->RemoveValue(AName);
    });
    if (stored)
        FSnapshot = stored;
    return stored && removed;
}

} // namespace plat
