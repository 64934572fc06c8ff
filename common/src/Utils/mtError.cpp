#include "mtError.h"

EmtError::EmtError(const QString &AMsg)
    : std::runtime_error(AMsg.toStdString())
{
}

QString EmtError::Message() const
{
    return QString::fromUtf8(what());
}
