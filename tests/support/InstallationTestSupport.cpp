/*
 * Points the settings reader at the installed installation.ini before the first test and lets a
 * test swap in a copy with other addresses. AddressSettings edits one section of the text in
 * memory, writes the result to its own temporary folder and switches InstallationSettings to that
 * copy. The chosen file is shared by the whole program, so these objects must not overlap: the
 * first to end puts the installed file back for both.
 */
#include "InstallationTestSupport.h"

#include "InstallationSettings.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Every suite reads the installation's own settings unless a test points
// elsewhere (and points back when it ends).
class InstalledSettingsEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { InstallationSettings::UseFile(InstalledFile(QStringLiteral("installation.ini"))); }
};

// GoogleTest takes ownership of the environment, so nothing here deletes it. Registering during
// static initialisation puts it in place before the tests run.
[[maybe_unused]] ::testing::Environment *const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new InstalledSettingsEnvironment);

} // namespace

QString InstallationDir()
{
    return QStringLiteral(DISTANCE_INSTALLATION_DIR);
}

QString InstalledFile(const QString &AName)
{
    return QDir(InstallationDir()).filePath(AName);
}

QByteArray FromHex(const char *AHex)
{
    return QByteArray::fromHex(QByteArray(AHex));
}

AddressSettings::AddressSettings(const std::map<QString, QString> &AAddresses)
{
    const QString text = QString::fromUtf8(ReadBytes(InstalledFile(QStringLiteral("installation.ini"))));
    // Only the [Addresses] section: other sections may use the same value names.
    const qsizetype start = text.indexOf(QStringLiteral("\n[Addresses]"));
    EXPECT_GE(start, 0);
    // Starting one past the found header keeps the search from matching that header again; -1
    // means the section runs to the end of the file.
    const qsizetype end = text.indexOf(QStringLiteral("\n["), start + 1);
    QString section = text.mid(start, end < 0 ? -1 : end - start);
    for (const auto &[name, address] : AAddresses) {
        const QRegularExpression line(QStringLiteral("^%1=.*$").arg(name), QRegularExpression::MultilineOption);
        EXPECT_TRUE(section.contains(line)) << name.toStdString();
        section.replace(line, name + QLatin1Char('=') + address);
    }
    const QString changed = text.left(start) + section + (end < 0 ? QString() : text.mid(end));
    const QString path = FFolder.filePath(QStringLiteral("installation.ini"));
    WriteBytes(path, changed.toUtf8());
    InstallationSettings::UseFile(path);
}

AddressSettings::~AddressSettings()
{
    InstallationSettings::UseFile(InstalledFile(QStringLiteral("installation.ini")));
}
