#pragma once

// What the port suites share besides the installation folder: a recording
// user interface in place of message boxes, small port records and files of a
// test's own written through the file's own writer.

#include "InstallationTestSupport.h"
#include "Ui.h"
#include "mtPTDFormat.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

QString PortSourceFolder();

// The interface installed for every port suite; each test starts with it empty.
plat::RecordingUi &TestUi();

_PTD_PORT PortRecord(qint32 AID, qint32 AWPID, const QString &AName, const QString &ACountryName,
                     const QString &ACountryCode2, qint32 APriority = 1, char ANameType = kPTDNameTypePort);
_PTD_PORT RoutingPointRecord(qint32 AWPID, const QString &AName, qint32 APriority = 1);

// The plain content enciphered as the installation's files are.
void WritePlain(const QString &APath, const QByteArray &APlain);
void WriteContent(const QString &APath, const ptdfile::TmtPTDContent &AContent, qint32 AVersion = ptdfile::kVersion);
QByteArray EncodeContent(const ptdfile::TmtPTDContent &AContent, qint32 AVersion = ptdfile::kVersion);

// A temporary folder and an empty recording interface for each test.
class PortsTest : public ::testing::Test
{
protected:
    void SetUp() override;

    QString File(const QString &AName) const { return FDir.filePath(AName); }

    QTemporaryDir FDir;
};
