/*
 * Lets the settings tests look into the current user's registry store directly, make that store
 * refuse writes, and run without proxy variables. The look-ups open the store read-only on each
 * call, so they see what was stored and not what a settings object holds in memory. Missing values
 * are reported by marker results instead of errors.
 */
#include "SettingsTestSupport.h"

#include "InstallationSettings.h"
#include "RegistryHive.h"
#include "mtRegUtils.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {} // namespace

// Finds the kind by trial: a read of the wrong kind throws, so text is tried first, then a number,
// and what refuses both counts as binary.
StoredKind KindOf(const QString &AKey, const QString &AName)
{
    plat::Registry registry(plat::RegistryRoot::CurrentUser);
    if (!registry.OpenKeyReadOnly(AKey) || !registry.ValueExists(AName))
        return StoredKind::Missing;
    try {
        registry.ReadString(AName);
        return StoredKind::Text;
    } catch (const plat::ERegistryException &) {
    }
    try {
        registry.ReadInteger(AName);
        return StoredKind::Dword;
    } catch (const plat::ERegistryException &) {
    }
    return StoredKind::Binary;
}

// The marker keeps a missing value apart from an empty text.
QString StoredText(const QString &AKey, const QString &AName)
{
    plat::Registry registry(plat::RegistryRoot::CurrentUser);
    if (!registry.OpenKeyReadOnly(AKey) || !registry.ValueExists(AName))
        return QStringLiteral("(missing)");
    return registry.ReadString(AName);
}

// A missing value gives -999, so a test should not store that number itself.
std::int32_t StoredInteger(const QString &AKey, const QString &AName)
{
    plat::Registry registry(plat::RegistryRoot::CurrentUser);
    if (!registry.OpenKeyReadOnly(AKey) || !registry.ValueExists(AName))
        return -999;
    return registry.ReadInteger(AName);
}

QByteArray StoreFileBytes()
{
    return ReadBytes(plat::RegistryHive(plat::RegistryRoot::CurrentUser).FilePath());
}

// The padding has to be written before the limit is set, since afterwards the store could not take
// it.
StoreRefusesWrites::StoreRefusesWrites()
{
    // A store larger than the limit, whatever the test has written so far.
    RegWriteString(QStringLiteral("Software\\SettingsTests"), QStringLiteral("Padding"),
                   QString(2048, QLatin1Char('x')), RegCurrentUser);
    // Room for the store's lock file, none for the store itself.
    FLimit.emplace(512);
}

// Both spellings of each name are unset, as environment names depend on case on Unix.
NoProxyEnvironment::NoProxyEnvironment()
    : ScopedEnvironment({{"http_proxy", std::nullopt},
                         {"HTTP_PROXY", std::nullopt},
                         {"https_proxy", std::nullopt},
                         {"HTTPS_PROXY", std::nullopt},
                         {"ftp_proxy", std::nullopt},
                         {"FTP_PROXY", std::nullopt},
                         {"all_proxy", std::nullopt},
                         {"ALL_PROXY", std::nullopt},
                         {"no_proxy", std::nullopt},
                         {"NO_PROXY", std::nullopt}})
{}
