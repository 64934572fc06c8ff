#pragma once

// Failures of reading, writing or deciphering the program's data. The message
// is meant for the user: it names the file or the cause, never a key.

#include <QString>

#include <stdexcept>

class EmtDataError : public std::runtime_error
{
public:
    explicit EmtDataError(const QString &AMessage) : std::runtime_error(AMessage.toStdString()) {}

    QString Message() const { return QString::fromUtf8(what()); }
};

// A file that is missing or cannot be opened for reading.
class EmtFileOpenError : public EmtDataError
{
public:
    using EmtDataError::EmtDataError;
};

// Bytes that do not decode: invalid Base64, a cipher text that does not open
// under its key, a compressed stream that does not inflate whole, or a payload
// whose counts run past its end.
class EmtDamagedDataError : public EmtDataError
{
public:
    using EmtDataError::EmtDataError;
};
