#include "SettingsTestSupport.h"

#include "InstallationSettings.h"
#include "RegistryHive.h"
#include "mtRegUtils.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The widget suites need the application object; it is made before the first
// test and freed after the last, while Qt's own state still stands.
class ApplicationEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { FApplication = std::make_unique<QApplication>(FArgc, FArgv); }
    void TearDown() override { FApplication.reset(); }

private:
    int FArgc = 1;
    char FName[15] = "settings_tests";
    char *FArgv[2] = {FName, nullptr};
    std::unique_ptr<QApplication> FApplication;
};

[[maybe_unused]] ::testing::Environment *const kApplication =
    ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

} // namespace

plat::RecordingUi &RecordingUi()
{
    static plat::RecordingUi *installed = [] {
        auto ui = std::make_unique<plat::RecordingUi>();
        plat::RecordingUi *raw = ui.get();
        plat::Ui::Install(std::move(ui));
        return raw;
    }();
    return *installed;
}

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

QString StoredText(const QString &AKey, const QString &AName)
{
    plat::Registry registry(plat::RegistryRoot::CurrentUser);
    if (!registry.OpenKeyReadOnly(AKey) || !registry.ValueExists(AName))
        return QStringLiteral("(missing)");
    return registry.ReadString(AName);
}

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

StoreRefusesWrites::StoreRefusesWrites()
{
    // A store larger than the limit, whatever the test has written so far.
    RegWriteString(QStringLiteral("Software\\SettingsTests"), QStringLiteral("Padding"),
                   QString(2048, QLatin1Char('x')), HKEY_CURRENT_USER);
    getrlimit(RLIMIT_FSIZE, &FOldLimit);
    // Past the limit a write fails with EFBIG instead of ending the process.
    FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Room for the store's lock file, none for the store itself.
    rlimit limit = FOldLimit;
    limit.rlim_cur = 512;
    setrlimit(RLIMIT_FSIZE, &limit);
}

StoreRefusesWrites::~StoreRefusesWrites()
{
    setrlimit(RLIMIT_FSIZE, &FOldLimit);
    std::signal(SIGXFSZ, FOldHandler);
}

ScopedEnvironment::ScopedEnvironment(std::initializer_list<std::pair<QByteArray, std::optional<QByteArray>>> AValues)
{
    for (const auto &[name, value] : AValues) {
        FSaved[name] = qEnvironmentVariableIsSet(name.constData())
                         ? std::optional<QByteArray>(qgetenv(name.constData()))
                         : std::nullopt;
        if (value)
            qputenv(name.constData(), *value);
        else
            qunsetenv(name.constData());
    }
}

ScopedEnvironment::~ScopedEnvironment()
{
    for (const auto &[name, value] : FSaved) {
        if (value)
            qputenv(name.constData(), *value);
        else
            qunsetenv(name.constData());
    }
}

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
{
}

AddressSettings::AddressSettings(const std::map<QString, QString> &AAddresses)
{
    QString text = QString::fromUtf8(ReadBytes(InstalledFile(QStringLiteral("installation.ini"))));
    for (const auto &[name, address] : AAddresses) {
        const QRegularExpression line(QStringLiteral("^%1=.*$").arg(name), QRegularExpression::MultilineOption);
        EXPECT_TRUE(text.contains(line)) << name.toStdString();
        text.replace(line, name + QLatin1Char('=') + address);
    }
    const QString path = FFolder.filePath(QStringLiteral("installation.ini"));
    WriteBytes(path, text.toUtf8());
    InstallationSettings::UseFile(path);
}

AddressSettings::~AddressSettings()
{
    InstallationSettings::UseFile(InstalledFile(QStringLiteral("installation.ini")));
}

OpenedUrls::OpenedUrls(const QString &AScheme)
    : FScheme(AScheme)
{
    QDesktopServices::setUrlHandler(AScheme, this, "Open");
}

OpenedUrls::~OpenedUrls()
{
    QDesktopServices::unsetUrlHandler(FScheme);
}
