#pragma once

// Points the per-user folders at a fresh temporary folder for the life of the
// object (XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_RUNTIME_DIR) and puts the
// previous values back afterwards, so that no test touches the real home.

#include "ScopedEnvironment.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

class TemporaryHome
{
public:
    TemporaryHome()
        : FEnvironment({{"XDG_CONFIG_HOME", Made(QStringLiteral("config"))},
                        {"XDG_DATA_HOME", Made(QStringLiteral("data"))},
                        {"XDG_RUNTIME_DIR", Made(QStringLiteral("runtime"))}})
    {}

    TemporaryHome(const TemporaryHome &) = delete;
    TemporaryHome &operator=(const TemporaryHome &) = delete;

    QString Path() const { return FDir.path(); }
    QString ConfigHome() const { return FDir.filePath(QStringLiteral("config")); }
    QString DataHome() const { return FDir.filePath(QStringLiteral("data")); }
    // The settings store's folder: $XDG_CONFIG_HOME/Halvex.
    QString StoreFolder() const { return ConfigHome() + QStringLiteral("/Halvex"); }

private:
    // Makes the sub-folder; answers its path as the environment holds it.
    QByteArray Made(const QString &ASubFolder) const
    {
        const QString path = FDir.filePath(ASubFolder);
        QDir().mkpath(path);
        // The runtime folder must be the user's alone.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return QFile::encodeName(path);
    }

    QTemporaryDir FDir;
    ScopedEnvironment FEnvironment;
};
