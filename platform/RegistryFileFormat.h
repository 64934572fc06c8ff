#pragma once

// The text form of one root of the settings store: a registry export file
// ("Windows Registry Editor Version 5.00"), written as the registry editor
// writes it (UTF-16LE with byte-order mark, CR LF) and read back in that form
// or as UTF-8, so that a hand-made file can seed the store.

#include "RegistryKey.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace plat {

struct RegistryFileReadResult
{
    std::unique_ptr<RegistryKey> Root; // null when the text is damaged
    int ErrorLine = 0; // 1-based line of the damage
    QString Error; // what is wrong there
};

class RegistryFileFormat
{
public:
    static const QString &Header();

    // The whole file for the root key named ARootName ("HKEY_CURRENT_USER").
    static QByteArray Write(const RegistryKey &ARoot, const QString &ARootName);
    // Reads a whole file whose keys must all lie under ARootName.
    static RegistryFileReadResult Read(const QByteArray &AFile, const QString &ARootName);

    // True when a name can be written to the file: it holds no line break
    // or other control character and no broken UTF-16, which the format
    // cannot carry.
    static bool IsWritableName(const QString &AName);
};

} // namespace plat
