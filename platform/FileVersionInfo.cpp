#include "FileVersionInfo.h"

#include <QByteArray>
#include <QFile>
#include <QtEndian>

namespace plat {

namespace {

constexpr quint32 kFixedInfoSignature = 0xFEEF04BD;

QByteArray VersionInfoKey()
{
    // "VS_VERSION_INFO" in UTF-16LE with its terminating NUL.
    QByteArray key;
    for (const char c : QByteArray("VS_VERSION_INFO")) {
        key.append(c);
        key.append('\0');
    }
    return key + QByteArray(2, '\0');
}

} // namespace

std::optional<FileVersion> FileVersionInfo::Read(const QString &APath)
{
    QFile file(APath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const qint64 size = file.size();
    const uchar *bytes = file.map(0, size);
    if (!bytes)
        return std::nullopt;
    const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char *>(bytes), size);
    const QByteArray key = VersionInfoKey();

    // The fixed block follows the key, padded to the next 32-bit boundary of
    // the structure; the structure itself is 32-bit aligned in the file.
    for (qsizetype at = data.indexOf(key); at >= 0; at = data.indexOf(key, at + 1)) {
        const qsizetype structure = at - 6;
        const qsizetype fixed = structure + ((6 + key.size() + 3) / 4) * 4;
        if (structure < 0 || fixed + 16 > data.size())
            continue;
        const char *block = data.constData() + fixed;
        if (qFromLittleEndian<quint32>(block) != kFixedInfoSignature)
            continue;
        const quint32 high = qFromLittleEndian<quint32>(block + 8);
        const quint32 low = qFromLittleEndian<quint32>(block + 12);
        return FileVersion{static_cast<std::uint16_t>(high >> 16), static_cast<std::uint16_t>(high & 0xFFFF),
                           static_cast<std::uint16_t>(low >> 16), static_cast<std::uint16_t>(low & 0xFFFF)};
    }
    return std::nullopt;
}

} // namespace plat
