#pragma once

// The system ANSI code page of the data files and text files: Windows-1252.
// Qt has no converter for it; this is the one place that knows its table.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Characters that the code page lacks become "?", as the system converter does.
QByteArray ToAnsi(const QString &AText);
QString FromAnsi(QByteArrayView ABytes);
// Whether every character of the text has a byte in the code page.
bool IsAnsiRepresentable(const QString &AText);
