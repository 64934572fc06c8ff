#pragma once

// What suites that read the installation share: the folder that the build fills
// (settings and area files), and small helpers for files of a test's own.

#include "TestFiles.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <map>

#include <ostream>

// Failure messages show texts as text.
inline void PrintTo(const QString &AText, std::ostream *AStream)
{
    *AStream << '"' << AText.toStdString() << '"';
}

// The folder beside the program where the build installs the data.
QString InstallationDir();
QString InstalledFile(const QString &AName);

QByteArray FromHex(const char *AHex);

// The installed settings with some [Addresses] replaced, used until the
// object ends.
class AddressSettings
{
public:
    explicit AddressSettings(const std::map<QString, QString> &AAddresses);
    ~AddressSettings();
    AddressSettings(const AddressSettings &) = delete;
    AddressSettings &operator=(const AddressSettings &) = delete;

private:
    QTemporaryDir FFolder;
};
