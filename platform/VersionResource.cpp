/*
 * Builds a fixed table of version strings from build macros and the name of the running program
 * file, and looks them up by key. Program makes a new table at each call.
 */
#include "VersionResource.h"

#include "Folders.h"

#include <QFileInfo>

namespace plat {

VersionResource VersionResource::Program()
{
    const QString version = QStringLiteral(DISTANCE_VERSION);
    const QString fileName = QFileInfo(Folders::ExecutableFile()).fileName();
    return VersionResource({
        {QStringLiteral("CompanyName"), QStringLiteral(DISTANCE_COMPANY_NAME)},
        {QStringLiteral("FileDescription"), QStringLiteral(DISTANCE_PRODUCT_NAME)},
        {QStringLiteral("FileVersion"), version},
        {QStringLiteral("InternalName"), fileName},
        {QStringLiteral("LegalCopyright"), QStringLiteral("Copyright (C) " DISTANCE_COMPANY_NAME)},
        {QStringLiteral("OriginalFilename"), fileName},
        {QStringLiteral("ProductName"), QStringLiteral(DISTANCE_PRODUCT_NAME)},
        {QStringLiteral("ProductVersion"), version},
    });
}

VersionResource::VersionResource(QMap<QString, QString> AStrings) : FStrings(std::move(AStrings))
{}

std::optional<QString> VersionResource::String(const QString &AKey) const
{
    const auto it = FStrings.constFind(AKey);
    // A missing key gives an empty optional, which differs from a key whose text is empty.
    if (it == FStrings.constEnd())
        return std::nullopt;
    return *it;
}

} // namespace plat
