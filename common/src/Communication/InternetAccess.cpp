/*
 * Puts two gates before a web page, the kind of address and then the state of the connection;
 * plat::Shell gets the address after both have passed.
 */
#include "InternetAccess.h"

#include "DelphiFormat.h"
#include "InternetConnection.h"
#include "Shell.h"
#include "Ui.h"
#include "krLog.h"
#include "mtNetworkOptionsModel.h"
#include "mtRegUtils.h"

#include <QUrl>

bool CheckInternetConnected(bool AShowMessage)
{
    // Read first, so that with the setting on neither the connection is queried nor a message
    // shown.
    if (RegReadBool(kNetworkSharedKey, kIgnoreInternetConnectedValue, false, RegCurrentUser))
        return true;
    const plat::InternetConnection::State state = plat::InternetConnection::Query();
    TkrLog::Debug(QStringLiteral("InternetConnected Result[%s] Flags[0x%x]"),
                  {delphi::BoolText(state.Connected), state.Reachability});
    if (!state.Connected && AShowMessage)
        plat::Ui::Instance().ShowMessageBox(
            QStringLiteral("Internet connection has a problem.\nPlease check your Internet connection or firewall."),
            plat::MessageKind::Warning, nullptr);
    return state.Connected;
}

bool OpenWebPage(const QString &AURL)
{
    // Addresses come from the service and from pages: only web and mail
    // addresses are opened, never a local file or a program's own scheme.
    const QUrl address(AURL, QUrl::TolerantMode);
    const QString scheme = address.scheme().toLower();
    // A text without a scheme gives an empty one here and is refused too. The test precedes the
    // connection check, so a refused address brings up no connection warning.
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https") && scheme != QLatin1String("mailto")) {
        TkrLog::Warn(QStringLiteral("OpenWebPage refused [%s]"), {AURL});
        return false;
    }
    if (!CheckInternetConnected(true))
        return false;
    return plat::Shell::Open(address);
}
