#pragma once

// The zlib format (RFC 1950) that the data files, enciphered text files and
// service envelopes compress their contents with.

#include <QByteArray>

// Compressed at the best level, 9.
QByteArray ZCompress(const QByteArray &AData);
// Raises EmtDamagedDataError unless the input is exactly one whole zlib
// stream: a stream cut short, damaged or followed by other bytes is an error.
QByteArray ZDecompress(const QByteArray &AData);
