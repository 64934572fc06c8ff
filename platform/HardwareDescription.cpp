/*
 * Fills in the processor key of a registry tree from cpuinfo text. The one-argument AddTo reads
 * the file and passes its bytes on, or an empty text when it cannot be opened; then only the
 * identifier is written.
 */
#include "HardwareDescription.h"

#include <QFile>
#include <QString>
#include <QSysInfo>

#include <cmath>

namespace plat {

namespace {

const QString kProcessorKey = QStringLiteral("HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0");

// The value of "AField : value" in the first processor's block.
QString CpuInfoField(const QByteArray &ACpuInfo, const char *AField)
{
    for (const QByteArray &line : ACpuInfo.split('\n')) {
        // A blank line ends the first processor's block, so later processors are not looked at.
        if (line.trimmed().isEmpty())
            break;
        const qsizetype colon = line.indexOf(':');
        // Only the first colon splits the line, so a value may hold further colons.
        if (colon > 0 && line.left(colon).trimmed() == AField)
            return QString::fromUtf8(line.mid(colon + 1)).simplified();
    }
    return QString();
}

} // namespace

void HardwareDescription::AddTo(RegistryKey &AMachineRoot)
{
    QFile file(QStringLiteral("/proc/cpuinfo"));
    AddTo(AMachineRoot, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
}

void HardwareDescription::AddTo(RegistryKey &AMachineRoot, const QByteArray &ACpuInfo)
{
    const QStringList path = SplitKeyPath(kProcessorKey);
    // An existing key is left as it stands, whatever values it holds.
    if (AMachineRoot.Find(path))
        return;
    RegistryKey &key = AMachineRoot.Create(path);
    const QString name = CpuInfoField(ACpuInfo, "model name");
    if (!name.isEmpty())
        key.SetValue(QStringLiteral("ProcessorNameString"), RegistryValue::FromString(name));
    key.SetValue(QStringLiteral("Identifier"), RegistryValue::FromString(QSysInfo::currentCpuArchitecture()));
    bool ok = false;
    const double megahertz = CpuInfoField(ACpuInfo, "cpu MHz").toDouble(&ok);
    // A missing or unreadable clock rate writes no value; "2893.202" is stored as 2893.
    if (ok && megahertz > 0)
        key.SetValue(QStringLiteral("~MHz"),
                     RegistryValue::FromDword(static_cast<std::uint32_t>(std::lround(megahertz))));
}

} // namespace plat
