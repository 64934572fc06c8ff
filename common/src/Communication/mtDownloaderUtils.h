#pragma once

// Prepares an HTTP component for the update downloads under the updater's
// own user agent, with the proxy or firewall of the connection settings.

#include "HttpComponent.h"
#include "mtTypes.h"

#include <QString>

class TmtDownloaderUtils
{
public:
    TmtDownloaderUtils() = delete;

    // The text after the last "/", or the whole text without one.
    static QString ExtractURLFileName(const QString &AURL);
    // Without settings the component is left as it is. A proxy port that is
    // not a number (a blank firewall port means none) or an unknown
    // authentication scheme raises plat::EHttpError with BadSettings, so the
    // download fails as a failed exchange does.
    static void HTTPSNetworkSetting(plat::HttpComponent &AHttp, const TmtCommunicateInfo *ACommunicateInfo);
};
