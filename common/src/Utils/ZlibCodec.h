#pragma once

// The zlib format (RFC 1950) that the data files, enciphered text files and
// service envelopes compress their contents with.

#include <QByteArray>

// Compressed at the best level, 9.
QByteArray ZCompress(const QByteArray &AData);
// Raises EmtDamagedDataError unless the input is exactly one whole zlib
// stream: a stream cut short, damaged or followed by other bytes is an error.
// A stream inflates to a thousand times its size and more, so each caller
// gives the most its data can hold; a stream that inflates to more is
// refused as damaged before more memory is taken.
QByteArray ZDecompress(const QByteArray &AData, qsizetype AMaxSize);
