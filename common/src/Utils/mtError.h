#pragma once

// The program's plain failure: a program error with a fixed English text, not
// meant to be shown to the user by level.

#include <QString>

#include <stdexcept>

class EmtError : public std::runtime_error
{
public:
    explicit EmtError(const QString &AMsg);

    QString Message() const;
};
