/*
 * Answers questions about the installed AIS monitor and about port records, names and positions,
 * using the registry, version information and its arguments, and keeps no state between calls. The
 * version check goes from the registry to the install folder to the program file in it, and shows
 * its own message on failure. The port checks just return their result, so telling the user is
 * left to the caller.
 */
#include "vyUtils.h"

#include "Ui.h"
#include "vyRegUtils.h"

#include <QDir>

namespace {

const QString kRPEnding = QStringLiteral(" (RP)");

QString Digits(const plat::FileVersion &AVersion)
{
    return QString::number(AVersion.Major) + QString::number(AVersion.Minor) + QString::number(AVersion.Release)
           + QString::number(AVersion.Build);
}

void ShowInformation(const QString &AText)
{
    plat::Ui::Instance().ShowMessageBox(AText, plat::MessageKind::Information, nullptr);
}

} // namespace

QString ShipwatchInstallDir()
{
    return TvyRegUtils::GetString(QStringLiteral("InstallDir"), QString(),
                                  QString::fromLatin1(kShipwatchAISRegistryKey));
}

std::int32_t TvyUtils::GetFileVersion(const QString &AFilePath)
{
    const plat::FileVersion version = plat::FileVersionInfo::Read(AFilePath).value_or(plat::FileVersion{});
    bool fits = false;
    // Parts with many digits overflow 32 bits: 10.0.19041.5000 becomes 100190415000, so the result
    // is 0.
    const std::int32_t number = Digits(version).toInt(&fits);
    return fits ? number : 0;
}

bool TvyUtils::CheckShipwatchVersion(const plat::FileVersion &AMinVersion)
{
    const QString installDir = ShipwatchInstallDir();
    if (installDir.isEmpty()) {
        ShowInformation(QStringLiteral("You need to install Halvex Shipwatch first. Please find details."));
        return false;
    }
    // Number by number: the digits written one after another would take
    // 1.10.0.0 for newer than 2.0.0.0.
    const auto installed = plat::FileVersionInfo::Read(QDir(installDir).filePath(QStringLiteral("Shwais.exe")));
    // A program file without a readable version gives no value and ends in the same message as a
    // version that is too old.
    if (installed && *installed >= AMinVersion)
        return true;
    ShowInformation(QStringLiteral("This function supports Halvex Shipwatch AIS Ver ") + Digits(AMinVersion)
                    + QStringLiteral(
                        " or later version only.\r\nPlease install the latest version of Halvex Shipwatch AIS first."));
    return false;
}

QString TvyUtils::GetRPName(PPTD_PORT ARoutingPoint, bool ARemoveRP)
{
    if (!ARoutingPoint)
        return {};
    QString name = PTDText(ARoutingPoint->Name);
    if (ARemoveRP && name.endsWith(kRPEnding, Qt::CaseSensitive))
        name.chop(kRPEnding.size());
    return name;
}

bool TvyUtils::IsValidCustomPortName(const QString &APortName)
{
    // Only the blank test trims, so surrounding spaces count towards the length. Passing it also
    // guarantees the first character read below.
    if (APortName.trimmed().isEmpty() || APortName.size() < 3 || APortName.size() > 50)
        return false;
    const QChar first = APortName.at(0);
    // Plain ranges refuse accented letters, which QChar::isLetter would accept.
    return (first >= u'A' && first <= u'Z') || (first >= u'a' && first <= u'z');
}

bool TvyUtils::IsValidCustomPortPosition(const TGeoPoint &APosition)
{
    return APosition.Latitude >= -90 && APosition.Longitude >= -180;
}
