/*
 * Turns a text into UTF-8, seals it and stores the bytes, and reads it back the opposite way;
 * empty data stands for an empty text on both sides and is not passed to the sealing or opening
 * call.
 */
#include "ProtectedRegistryText.h"

#include "UserDataProtection.h"
#include "krLog.h"
#include "mtError.h"

#include <QByteArray>

QString ReadProtectedText(const QString &AKey, const QString &AName)
{
    if (!RegValueExists(AKey, AName, RegCurrentUser))
        return QString();
    QByteArray sealed;
    try {
        // A plain string under the name raises here, and the handler reads the value again as
        // text.
        sealed = RegReadBytes(AKey, AName, RegCurrentUser);
    } catch (const plat::ERegistryException &) {
        QString text;
        RegReadString(AKey, AName, QString(), text, RegCurrentUser);
        return text;
    }
    if (sealed.isEmpty())
        return QString();
    const std::optional<QByteArray> opened = plat::UserDataProtection::Unprotect(sealed);
    if (!opened) {
        TkrLog::Warn(
            QStringLiteral("The stored value \"%1\" does not open for this user; it is taken as empty.").arg(AName));
        return QString();
    }
    return QString::fromUtf8(*opened);
}

void WriteProtectedText(const QString &AKey, const QString &AName, const QString &AText)
{
    QByteArray sealed;
    if (!AText.isEmpty()) {
        // The throw comes before the write, so a text that does not seal leaves the stored value
        // as it was.
        const std::optional<QByteArray> protectedText = plat::UserDataProtection::Protect(AText.toUtf8());
        if (!protectedText)
            throw EmtError(
                QStringLiteral("The value \"%1\" cannot be protected for this user, so it was not stored.").arg(AName));
        sealed = *protectedText;
    }
    RegWriteBinary(AKey, AName, sealed.constData(), static_cast<int>(sealed.size()), RegCurrentUser);
}
