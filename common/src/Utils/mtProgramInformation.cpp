/*
 * Copies the strings of a version resource into a record and prints that record as text. One table
 * pairs each resource key with its record member, so reading and printing walk the same fields in
 * the same order.
 */
#include "mtProgramInformation.h"

#include <QStringList>

namespace {

// The fields of the string table, in the record's order.
struct Field
{
    const char *Key;
    QString TmarProgramInfo::*Member;
};

// A text field added here is both read and printed. FileVersionAsInteger is absent because it is
// derived, not a resource string.
constexpr Field kFields[] = {
    {"CompanyName", &TmarProgramInfo::CompanyName},           {"FileDescription", &TmarProgramInfo::FileDescription},
    {"FileVersion", &TmarProgramInfo::FileVersion},           {"InternalName", &TmarProgramInfo::InternalName},
    {"LegalCopyright", &TmarProgramInfo::LegalCopyright},     {"LegalTrademarks", &TmarProgramInfo::LegalTrademarks},
    {"OriginalFilename", &TmarProgramInfo::OriginalFilename}, {"ProductName", &TmarProgramInfo::ProductName},
    {"ProductVersion", &TmarProgramInfo::ProductVersion},     {"PrivateBuild", &TmarProgramInfo::PrivateBuild},
    {"SpecialBuild", &TmarProgramInfo::SpecialBuild},         {"Comments", &TmarProgramInfo::Comments},
};

} // namespace

QString TmarProgramInfo::ToString() const
{
    QStringList lines;
    for (const Field &field : kFields)
        lines << QStringLiteral("%1: [%2]").arg(QLatin1String(field.Key), this->*field.Member);
    lines << QStringLiteral("FileVersionAsInteger: [%1]").arg(FileVersionAsInteger);
    return lines.join(QStringLiteral("\r\n"));
}

TmtProgramInformation::TmtProgramInformation() = default;

bool TmtProgramInformation::Initialize(const plat::VersionResource &AResource)
{
    if (AResource.IsEmpty())
        return false;
    // A key the resource lacks becomes an empty string, replacing any earlier value.
    for (const Field &field : kFields)
        FProgramInfo.*field.Member = AResource.String(QLatin1String(field.Key)).value_or(QString());
    FProgramInfo.FileVersion.remove(QLatin1Char('.'));
    bool ok = false;
    // An empty text, a letter or a number beyond int makes the conversion fail, giving -1.
    const int number = FProgramInfo.FileVersion.toInt(&ok);
    FProgramInfo.FileVersionAsInteger = ok ? number : -1;
    return true;
}
