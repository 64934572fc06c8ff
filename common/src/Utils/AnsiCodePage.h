#pragma once

// The system ANSI code page of the files and registry values the program
// shares with its siblings: Windows-1252.

#include <QByteArray>
#include <QString>

namespace ansi {

// Characters outside the code page become "?", as the system conversion does.
QByteArray FromUnicode(const QString &AText);
QString ToUnicode(const QByteArray &ABytes);

} // namespace ansi
