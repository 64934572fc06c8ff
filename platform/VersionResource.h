#pragma once

// The program's version resource: the string table that a Windows program
// file carries, compiled in from the version the build sets.

#include <QMap>
#include <QString>

#include <optional>

namespace plat {

class VersionResource
{
public:
    // The resource of this program.
    static VersionResource Program();

    VersionResource() = default;
    explicit VersionResource(QMap<QString, QString> AStrings);

    bool IsEmpty() const { return FStrings.isEmpty(); }
    // The text of one key of the string table ("CompanyName", "FileVersion"...).
    std::optional<QString> String(const QString &AKey) const;

private:
    QMap<QString, QString> FStrings;
};

} // namespace plat
