#pragma once

// Points the per-user folders at a fresh temporary folder for the life of the
// object (XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_RUNTIME_DIR) and puts the
// previous values back afterwards, so that no test touches the real home.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <optional>
#include <vector>

class TemporaryHome {
public:
    TemporaryHome()
    {
        Point("XDG_CONFIG_HOME", QStringLiteral("config"));
        Point("XDG_DATA_HOME", QStringLiteral("data"));
        Point("XDG_RUNTIME_DIR", QStringLiteral("runtime"));
    }

    ~TemporaryHome()
    {
        for (const Saved &saved : FSaved) {
            if (saved.Value)
                qputenv(saved.Name, *saved.Value);
            else
                qunsetenv(saved.Name);
        }
    }

    TemporaryHome(const TemporaryHome &) = delete;
    TemporaryHome &operator=(const TemporaryHome &) = delete;

    QString Path() const { return FDir.path(); }
    QString ConfigHome() const { return FDir.filePath(QStringLiteral("config")); }
    QString DataHome() const { return FDir.filePath(QStringLiteral("data")); }
    // The settings store's folder: $XDG_CONFIG_HOME/Halvex.
    QString StoreFolder() const { return ConfigHome() + QStringLiteral("/Halvex"); }

private:
    struct Saved {
        const char *Name;
        std::optional<QByteArray> Value;
    };

    void Point(const char *AName, const QString &ASubFolder)
    {
        FSaved.push_back({AName, qEnvironmentVariableIsSet(AName) ? std::optional<QByteArray>(qgetenv(AName))
                                                                  : std::nullopt});
        const QString path = FDir.filePath(ASubFolder);
        QDir().mkpath(path);
        // The runtime folder must be the user's alone.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv(AName, QFile::encodeName(path));
    }

    QTemporaryDir FDir;
    std::vector<Saved> FSaved;
};
