#pragma once

// Where the listener of the online service is. The service host is a value of
// this unit, set when the program loads; every client reaches the listener
// through this one call, so the host is chosen in one place.

#include "mtTypes.h"

#include <QString>

class TmtServiceListener
{
public:
    TmtServiceListener() = delete;

    // The service host + "/HXSystem/" + "ByteListener" or "Listener"; empty
    // while no service host is set.
    static QString GetServiceHXSystemListener(const TmtCommunicateInfo *ACommunicateInfo, bool AUseByteListener);

    // "https://" or "http://" and a host, with a port when it is not the
    // scheme's own, without a trailing slash.
    static QString ServiceHost();
    static void SetServiceHost(const QString &AHost);
};
