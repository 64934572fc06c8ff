#pragma once

// A failure after which the program cannot start. The data and service code
// that meets one raises it with the message meant for the user; the program's
// start-up shows that message as an error and asks the application to end.
// Nothing below the windows shows a box or ends the program itself.

#include <QString>

#include <stdexcept>

class EmtStartUpError : public std::runtime_error
{
public:
    // How the operation that raised it ends once the message is shown: as the
    // silent abort (nothing more is said of it), or with a failed result, which
    // its caller reports as it reports any other failure.
    enum class TEnd {
        SilentAbort,
        FailedResult,
    };

    explicit EmtStartUpError(const QString &AMessage, TEnd AEnd = TEnd::SilentAbort)
        : std::runtime_error(AMessage.toStdString()), FEnd(AEnd)
    {}

    QString Message() const { return QString::fromUtf8(what()); }
    TEnd End() const { return FEnd; }

private:
    TEnd FEnd;
};
