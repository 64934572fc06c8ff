#pragma once

// What the file suites share: the installation folder that the build fills
// (settings and area files), and small helpers for files of a test's own.

#include <QByteArray>
#include <QString>

#include <ostream>

// Failure messages show texts as text.
inline void PrintTo(const QString &AText, std::ostream *AStream)
{
    *AStream << '"' << AText.toStdString() << '"';
}

// The folder beside the program where the build installs the data.
QString InstallationDir();
QString InstalledFile(const QString &AName);

// Writes the bytes, replacing the file; fails the test when it cannot.
void WriteBytes(const QString &APath, const QByteArray &ABytes);
QByteArray ReadBytes(const QString &APath);

QByteArray FromHex(const char *AHex);
