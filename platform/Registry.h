#pragma once

// The registry object: one root of the settings store, one open key at a
// time. Reads answer from the state of the store when the key was opened
// (and from the object's own writes since); every write goes to the store at
// once. Type mismatches and refused writes raise ERegistryException with the
// registry object's messages.

#include "RegistryHive.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <stdexcept>

namespace plat {

class ERegistryException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class Registry
{
public:
    explicit Registry(RegistryRoot ARoot);

    RegistryRoot RootKey() const { return FHive.Root(); }

    // Opens the key at the path below the root for reading and writing;
    // with ACanCreate the missing keys along the path are made. False when
    // the key does not exist or the root cannot be written.
    bool OpenKey(const QString &AKey, bool ACanCreate);
    // Opens an existing key for reading only.
    bool OpenKeyReadOnly(const QString &AKey);
    void CloseKey();

    // The following work on the open key; with none open they find nothing.
    bool ValueExists(const QString &AName) const;
    QStringList GetValueNames() const;
    QStringList GetKeyNames() const;
    // The size in bytes of the value's data, -1 when it does not exist.
    int GetDataSize(const QString &AName) const;

    QString ReadString(const QString &AName) const;
    std::int32_t ReadInteger(const QString &AName) const;
    bool ReadBool(const QString &AName) const;
    double ReadFloat(const QString &AName) const;
    // A currency amount as its count of ten-thousandths.
    std::int64_t ReadCurrency(const QString &AName) const;
    // Copies the value's bytes into the buffer and returns their number.
    int ReadBinaryData(const QString &AName, void *ABuffer, int ABufferSize) const;

    void WriteString(const QString &AName, const QString &AValue);
    void WriteInteger(const QString &AName, std::int32_t AValue);
    void WriteBool(const QString &AName, bool AValue);
    void WriteFloat(const QString &AName, double AValue);
    void WriteCurrency(const QString &AName, std::int64_t AValue);
    void WriteBinaryData(const QString &AName, const void *ABuffer, int ABufferSize);

    // Deletes the key at the path below the root, with everything under it.
    bool DeleteKey(const QString &AKey);
    // Deletes a value of the open key.
    bool DeleteValue(const QString &AName);

private:
    const RegistryKey *CurrentKey() const;
    const RegistryValue *Find(const QString &AName) const;
    // The value, or ERegistryException when it is missing.
    const RegistryValue &Get(const QString &AName) const;
    QByteArray EightBytes(const QString &AName) const;
    void Write(const QString &AName, RegistryValue AValue);
    bool Open(const QString &AKey, bool ACanCreate, bool AWritable);

    RegistryHive FHive;
    std::shared_ptr<const RegistryKey> FSnapshot;
    QStringList FPath;
    bool FOpen = false;
    bool FWritable = false;
};

} // namespace plat
