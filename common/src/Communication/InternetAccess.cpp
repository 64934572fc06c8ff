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
    if (RegReadBool(kNetworkSharedKey, kIgnoreInternetConnectedValue, false, HKEY_CURRENT_USER))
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
    if (!CheckInternetConnected(true))
        return false;
    return plat::Shell::Open(QUrl(AURL, QUrl::TolerantMode));
}
