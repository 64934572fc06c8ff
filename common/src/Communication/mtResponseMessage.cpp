/*
 * Maps service reply codes to fixed user texts in one switch and picks between that text and the
 * reply's own for the message box. An empty text is how the lookup reports a code without wording,
 * so adding a case to the switch also makes that code override the text sent with the reply.
 */
#include "mtResponseMessage.h"

#include "InstallationSettings.h"
#include "Ui.h"

QString ResponseCodeText(int ACode)
{
    switch (ACode) {
    case 100:
        return QStringLiteral("OK");
    case 200:
        return QStringLiteral("Halvex server has an error. Please try again after minutes.");
    case 210:
        return QStringLiteral("Bad request caused by bad Internet connection.");
    case 220:
    case 221:
        return QStringLiteral("Your ID or password is not valid. Please try again.");
    case 223:
        return QStringLiteral("You need to wait 30-60 minutes to sign in other computer after signing off from a "
                              "previously used computer.");
    case 224:
        return QStringLiteral("You did not sign in. Please sign in again.");
    case 225:
        return QStringLiteral("Your ID has been stopped. Please contact Halvex support team. (")
               + InstallationSettings::SupportMailAddress() + QLatin1Char(')');
    case 232:
        return QStringLiteral("Sorry, your ports number can not over 21.");
    case 234:
        return QStringLiteral("Halvex Reckoner does not support [Position to Position]. Please try [Port to Position] "
                              "or [Position to Port]");
    default:
        return QString();
    }
}

void ShowResponseMessage(int ACode, const QString &AMessage)
{
    // Handled before the lookup, because 100 has the text "OK" there and would otherwise pop up as
    // an error.
    if (ACode == 100) {
        if (!AMessage.isEmpty())
            plat::Ui::Instance().ShowMessageBox(AMessage, plat::MessageKind::Information, nullptr);
        return;
    }
    const QString text = ResponseCodeText(ACode);
    // Code 220 with the reply text "x" shows the fixed ID or password text; an unlisted code such
    // as 999 shows "x".
    if (!text.isEmpty())
        plat::Ui::Instance().ShowMessageBox(text, plat::MessageKind::Error, nullptr);
    else if (!AMessage.isEmpty())
        plat::Ui::Instance().ShowMessageBox(AMessage, plat::MessageKind::Error, nullptr);
}
