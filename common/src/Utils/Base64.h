#pragma once

// Base64 as the program writes it: the standard alphabet with "=" padding, in
// lines of 76 characters separated by CR LF.

#include <QByteArray>

QByteArray Base64Encode(const QByteArray &AData);
// Line breaks (CR, LF) are ignored anywhere; any other character outside the
// alphabet, misplaced padding or a length that is not a multiple of four
// raises EmtDamagedDataError.
QByteArray Base64Decode(const QByteArray &AText);
