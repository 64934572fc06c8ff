#pragma once

// The silent abort: an operation that has already told the user what went
// wrong (or asked the application to end) unwinds with it, and the
// application's exception handler neither logs nor shows it.

#include <exception>

class EAbort : public std::exception
{
public:
    const char *what() const noexcept override { return "Operation aborted"; }
};

[[noreturn]] inline void Abort()
{
    throw EAbort();
}
