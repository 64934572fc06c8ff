/*
 * Answers whether the connection settings name one of the two alternative servers.
 */
#include "mtTypes.h"

bool TmtCommunicateInfo::AlternativeServer() const
{
    return ConnectionServerType == mtcstAlterServer1 || ConnectionServerType == mtcstAlterServer2;
}
