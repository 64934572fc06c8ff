#pragma once

// The codes of the messages that cross between this program, a second start
// of it and the sibling programs: plain messages, and copy-data messages
// whose code names the kind of file and whose payload is its path as UTF-16
// text with a terminating zero.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

inline constexpr std::uint32_t CopyDataRouteFile = 9024;
inline constexpr std::uint32_t MessageRestoreWindow = 10024;
inline constexpr std::uint32_t CopyDataSessionFile = 11024;
inline constexpr std::uint32_t MessageCloseRequest = 13024;
inline constexpr std::uint32_t CopyDataQxmdFile = 14024;
inline constexpr std::uint32_t MessageReloadOptions = 15024;
inline constexpr std::uint32_t CopyDataPortListFile = 16024;

// The window class whose instance receives the messages.
inline const QString kMainFormClass = QStringLiteral("TvyMainForm");

// The copy-data code of a file by its ending, compared case-sensitively,
// first match first; none for any other ending or an empty argument.
std::optional<std::uint32_t> CopyDataCodeOfFile(const QString &AFileName);

// The payload of a path: its UTF-16 code units and a terminating zero.
QByteArray CopyDataPayload(const QString &APath);
// The path of a payload: the characters up to the first zero, never more
// than the payload holds (an odd last byte is dropped).
QString CopyDataPath(const QByteArray &APayload);
