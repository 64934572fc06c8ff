#pragma once

// Protection of the current user's data: AES-256-GCM under a random key of
// the user's own, kept in a file of mode 0600 beside the settings files. A
// protected blob opens only for this user on this machine, and any change to
// it is detected.

#include <QByteArray>
#include <QString>

#include <optional>

namespace plat {

class UserDataProtection
{
public:
    // $XDG_CONFIG_HOME/Halvex/UserData.key
    static QString KeyFilePath();

    // Seals the data, making the user's key on first use. Empty when the key
    // cannot be made or read.
    static std::optional<QByteArray> Protect(const QByteArray &AData);
    // Opens a blob made by Protect. Empty when the key is missing or damaged,
    // or the blob is not one of ours or was changed.
    static std::optional<QByteArray> Unprotect(const QByteArray &ABlob);
};

} // namespace plat
