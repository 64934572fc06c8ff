#pragma once

// One typed value of the settings store, held as the registry holds it: a
// type code and the raw bytes (texts as UTF-16LE with their terminating NUL,
// DWORDs as four little-endian bytes), so that sizes and type checks answer
// as they would on the registry itself.

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace plat {

enum RegistryValueType : std::uint32_t {
    RegNone = 0,
    RegSz = 1,
    RegExpandSz = 2,
    RegBinary = 3,
    RegDword = 4,
    RegMultiSz = 7,
    RegQword = 11,
};

// The text's UTF-16 units as little-endian bytes, each unit kept as it is (a
// lone surrogate too), without a terminating NUL.
QByteArray Utf16LeBytes(const QString &AText);

struct RegistryValue
{
    std::uint32_t Type = RegNone;
    QByteArray Data;

    static RegistryValue FromString(const QString &AText);
    static RegistryValue FromDword(std::uint32_t AValue);
    static RegistryValue FromBinary(const QByteArray &ABytes);

    bool IsText() const { return Type == RegSz || Type == RegExpandSz; }
    // The text up to its first NUL; meaningful for text types.
    QString ToText() const;
    // Meaningful when Type is RegDword and Data holds four bytes.
    std::uint32_t ToDword() const;

    friend bool operator==(const RegistryValue &, const RegistryValue &) = default;
};

} // namespace plat
