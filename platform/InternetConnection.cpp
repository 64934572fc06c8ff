#include "InternetConnection.h"

#include <QCoreApplication>
#include <QNetworkInformation>

namespace plat {

InternetConnection::State InternetConnection::Query()
{
    State state;
    // The network information lives with the application object; without one
    // nothing is known.
    if (!QCoreApplication::instance())
        return state;
    if (!QNetworkInformation::instance() && !QNetworkInformation::loadDefaultBackend())
        return state;
    const QNetworkInformation::Reachability reachability = QNetworkInformation::instance()->reachability();
    state.Reachability = static_cast<int>(reachability);
    state.Connected = reachability != QNetworkInformation::Reachability::Disconnected;
    return state;
}

} // namespace plat
