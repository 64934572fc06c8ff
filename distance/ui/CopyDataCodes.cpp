/*
 * Turns a file name into the code of its kind through a table of endings, and a path into message
 * bytes and back. CopyDataPayload and CopyDataPath must keep the same layout, two bytes per UTF-16
 * unit with the low byte first.
 */
#include "CopyDataCodes.h"

#include <QtEndian>

#include <array>

std::optional<std::uint32_t> CopyDataCodeOfFile(const QString &AFileName)
{
    struct TEnding
    {
        const char *Ending;
        std::uint32_t Code;
    };
    static constexpr std::array<TEnding, 7> kEndings{{{"rdml", CopyDataRouteFile},
                                                      {"rdmldrk", CopyDataRouteFile},
                                                      {"rdmldfx", CopyDataRouteFile},
                                                      {"rdmldfxb", CopyDataRouteFile},
                                                      {"qxmd", CopyDataQxmdFile},
                                                      {"hxsf", CopyDataSessionFile},
                                                      {"ppl", CopyDataPortListFile}}};
    if (AFileName.isEmpty())
        return std::nullopt;
    // No ending in the table is the tail of another, so the order of the entries does not affect
    // the result.
    for (const TEnding &ending : kEndings) {
        if (AFileName.endsWith(QLatin1String(ending.Ending), Qt::CaseSensitive))
            return ending.Code;
    }
    return std::nullopt;
}

QByteArray CopyDataPayload(const QString &APath)
{
    QByteArray payload;
    payload.reserve((APath.size() + 1) * 2);
    for (const QChar character : APath) {
        // The byte order is fixed whatever the machine: "A" becomes 41 00, and with the terminator
        // 41 00 00 00.
        const char16_t unit = qToLittleEndian(character.unicode());
        payload.append(reinterpret_cast<const char *>(&unit), 2);
    }
    payload.append(2, '\0');
    return payload;
}

QString CopyDataPath(const QByteArray &APayload)
{
    QString path;
    for (qsizetype i = 0; i + 1 < APayload.size(); i += 2) {
        const char16_t unit = qFromLittleEndian<char16_t>(APayload.constData() + i);
        if (unit == 0)
            break;
        path.append(QChar(unit));
    }
    return path;
}
