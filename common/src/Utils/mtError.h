#pragma once

// The program's exceptions: EmtException is a failure meant for the user and
// carries the level that decides how it is shown; EmtError is a plain failure.

#include "DelphiFormat.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <exception>

class QWidget;

enum TmteErrorLevel : std::uint8_t { mteElNone, mteElInfo, mteElWarn, mteElError, mteElFatal };
static_assert(mteElNone == 0 && mteElInfo == 1 && mteElWarn == 2 && mteElError == 3 && mteElFatal == 4);

// Holds the message, as the platform's base exception class does.
class EmtBaseException : public std::exception
{
public:
    explicit EmtBaseException(const QString &AMsg) : FMessage(AMsg), FUtf8(AMsg.toUtf8()) {}

    const QString &Message() const { return FMessage; }
    const char *what() const noexcept override { return FUtf8.constData(); }

private:
    QString FMessage;
    QByteArray FUtf8;
};

class EmtException : public EmtBaseException
{
public:
    explicit EmtException(const QString &AMsg, TmteErrorLevel AErrorLevel = mteElNone)
        : EmtBaseException(AMsg), FLevel(AErrorLevel)
    {}
    EmtException(const QString &AMsgFormat, std::initializer_list<delphi::TVarRec> AArgs, TmteErrorLevel AErrorLevel)
        : EmtException(delphi::Format(AMsgFormat, AArgs), AErrorLevel)
    {}

    TmteErrorLevel Level() const { return FLevel; }

    // Shows the message in a one-button box chosen by the level; level none shows nothing.
    virtual void ShowMessage(QWidget *AWinControl) const;

private:
    TmteErrorLevel FLevel;
};

class EmtError : public EmtBaseException
{
public:
    explicit EmtError(const QString &AMsg) : EmtBaseException(AMsg) {}
    EmtError(const QString &AMsgFormat, std::initializer_list<delphi::TVarRec> AArgs)
        : EmtBaseException(delphi::Format(AMsgFormat, AArgs))
    {}
};
