#pragma once

// The settings store's files in a temporary home, written and read directly
// by the tests, around the store's own code.

#include "TemporaryHome.h"
#include "TestFiles.h"

#include <QByteArray>
#include <QDir>
#include <QString>

inline void WriteStoreFile(const TemporaryHome &AHome, const QString &AName, const QByteArray &AContent)
{
    QDir().mkpath(AHome.StoreFolder());
    WriteBytes(AHome.StoreFolder() + QLatin1Char('/') + AName, AContent);
}

inline QByteArray ReadStoreFile(const TemporaryHome &AHome, const QString &AName)
{
    return ReadBytes(AHome.StoreFolder() + QLatin1Char('/') + AName);
}

// The machine root's file: the export header, then ABody.
inline void WriteMachineFile(const TemporaryHome &AHome, const QByteArray &ABody)
{
    WriteStoreFile(AHome, QStringLiteral("HKEY_LOCAL_MACHINE.reg"),
                   "Windows Registry Editor Version 5.00\r\n\r\n" + ABody);
}
