#pragma once

// One key of the settings store: its sub-keys and values in the order they
// were made, looked up without regard to case as the registry does. A name
// keeps the case it was first written with.

#include "RegistryValue.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <utility>
#include <vector>

namespace plat {

// Splits "Software\Halvex\Distance" into its parts; empty parts (a leading,
// trailing or doubled backslash) are dropped, as the registry ignores them.
QStringList SplitKeyPath(const QString &APath);

class RegistryKey
{
public:
    using NamedValue = std::pair<QString, RegistryValue>;

    explicit RegistryKey(QString AName);

    const QString &Name() const { return FName; }

    const std::vector<std::unique_ptr<RegistryKey>> &Children() const { return FChildren; }
    const RegistryKey *FindChild(QStringView AName) const;
    RegistryKey *FindChild(QStringView AName);
    // The child of that name, made at the end when missing.
    RegistryKey &Child(const QString &AName);
    bool RemoveChild(QStringView AName);

    // The key at the path below this one, or null.
    const RegistryKey *Find(const QStringList &APath) const;
    RegistryKey *Find(const QStringList &APath);
    // The key at the path below this one, made with its parents when missing.
    RegistryKey &Create(const QStringList &APath);

    const std::vector<NamedValue> &Values() const { return FValues; }
    const RegistryValue *FindValue(QStringView AName) const;
    // Replaces an existing value in place (keeping its position and the case
    // of its name) or appends a new one.
    void SetValue(const QString &AName, RegistryValue AValue);
    bool RemoveValue(QStringView AName);

private:
    QString FName;
    std::vector<std::unique_ptr<RegistryKey>> FChildren;
    std::vector<NamedValue> FValues;
};

} // namespace plat
