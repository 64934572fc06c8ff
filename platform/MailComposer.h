#pragma once

// Hands a message to the user's mail program, which opens it in a new
// compose window for the user to check and send, through the desktop's
// "xdg-email". The program is started directly with its arguments as a list:
// no shell sees any text of the message, and each text is one argument.

#include <QString>
#include <QStringList>

namespace plat {

struct MailMessage
{
    QString To;
    QString Subject;
    QString Body;
    QString CC;
    QString BCC;
    QStringList Attachments; // full paths
};

class MailComposer
{
public:
    MailComposer() = delete;

    // How long a compose request may take before it counts as handed over:
    // some mail programs keep the request running while their window is open.
    static constexpr int kHandOverMs = 5000;

    // The arguments of "xdg-email" for the message: the options, each text as
    // the argument after its option, then the recipient as a "mailto:" link
    // (coded), which can never be read as an option.
    static QStringList Arguments(const MailMessage &AMessage);
    // True when the mail program took the message: "xdg-email" ended with
    // success, or is still running after kHandOverMs. An attachment that is
    // not a readable file, a missing "xdg-email" and a failure it reports give
    // false with the reason in AFailure.
    static bool Compose(const MailMessage &AMessage, QString *AFailure = nullptr);
    // Starts the mail program on a prepared "mailto:" link, without waiting;
    // true when it started. A text that is not a "mailto:" link is refused.
    static bool OpenLink(const QString &AMailLink, QString *AFailure = nullptr);
};

} // namespace plat
