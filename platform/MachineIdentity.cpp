#include "MachineIdentity.h"

#include <QFile>
#include <QMessageAuthenticationCode>
#include <QtEndian>

namespace plat {

namespace {

// The raw id is the key of the hash and the purpose its message, as the
// system's own guidance for application-specific machine ids does it.
QByteArray KeyedHash(const QByteArray &AMachineId, const QByteArray &APurpose)
{
    const QByteArray id = QByteArray::fromHex(AMachineId.trimmed());
    if (id.size() != 16)
        return QByteArray();
    return QMessageAuthenticationCode::hash(APurpose, id, QCryptographicHash::Sha256);
}

QByteArray SystemMachineId()
{
    for (const char *path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        QFile file(QString::fromLatin1(path));
        if (file.open(QIODevice::ReadOnly))
            return file.readAll();
    }
    return QByteArray();
}

} // namespace

QString MachineIdentity::Identifier()
{
    return Identifier(SystemMachineId());
}

std::optional<std::uint32_t> MachineIdentity::VolumeSerialNumber()
{
    return VolumeSerialNumber(SystemMachineId());
}

QString MachineIdentity::Identifier(const QByteArray &AMachineId)
{
    return QString::fromLatin1(KeyedHash(AMachineId, "Halvex machine identifier").toHex());
}

std::optional<std::uint32_t> MachineIdentity::VolumeSerialNumber(const QByteArray &AMachineId)
{
    const QByteArray hash = KeyedHash(AMachineId, "Halvex volume serial number");
    if (hash.isEmpty())
        return std::nullopt;
    return qFromBigEndian<quint32>(hash.constData());
}

} // namespace plat
