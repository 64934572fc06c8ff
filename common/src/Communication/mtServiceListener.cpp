/*
 * Keeps one process-wide service host behind a mutex and builds listener addresses from a copy of
 * it. The host is normalised when it is set, so readers append their path directly.
 */
#include "mtServiceListener.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

struct Host
{
    QMutex Mutex;
    QString Value;
};

Host &TheHost()
{
    static Host host;
    return host;
}

} // namespace

QString TmtServiceListener::GetServiceHXSystemListener(const TmtCommunicateInfo *ACommunicateInfo,
                                                       bool AUseByteListener)
{
    // Every server choice of the record leads to the one host set here.
    Q_UNUSED(ACommunicateInfo);
    const QString host = ServiceHost();
    if (host.isEmpty())
        return {};
    return host + QStringLiteral("/HXSystem/") + (AUseByteListener ? QStringLiteral("ByteListener")
                                                                  : QStringLiteral("Listener"));
}

QString TmtServiceListener::ServiceHost()
{
    // The copy returned is made before the lock is released.
    QMutexLocker lock(&TheHost().Mutex);
    return TheHost().Value;
}

void TmtServiceListener::SetServiceHost(const QString &AHost)
{
    QString host = AHost.trimmed();
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    QMutexLocker lock(&TheHost().Mutex);
    TheHost().Value = host;
}
