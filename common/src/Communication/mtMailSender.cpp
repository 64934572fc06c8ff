/*
 * Offers a message to the user's mail program by several ways, from the simplest to the most
 * capable. SendMail chooses by format and attachments and stops at the first way that reports
 * success; each public way can also be called alone. The link ways code their texts themselves,
 * while the compose window gets a message completed by ComposedMessage. True means that the
 * message was handed over, not that it was sent.
 */
#include "mtMailSender.h"

#include "Shell.h"
#include "krLog.h"
#include "mtEncodingUtils.h"
#include "mtSystemInfo.h"

#include <QFileInfo>
#include <QUrl>

namespace {

const QString kLogName = QStringLiteral("TmtMailSender");
// SendMailByOutlookShell cuts its link to this many characters.
constexpr qsizetype kCommandLineLimit = 32700;

// Each way logs itself on entry, before it can fail, so the log shows the order of the attempts.
void LogWay(const char *AWay, const QString &AMailTo, const QString &ASubject)
{
    TkrLog::Info(QStringLiteral("%s\r\nMailTo: %s\r\nSubject: %s"), {AWay, AMailTo, ASubject}, kLogName);
}

QString Coded(const QString &AText, bool AIsPlusEncode)
{
    return TmtEncodingUtils::EncodeWindowCommandParam(AText, AIsPlusEncode);
}

// Outlook automation needs the Outlook application object, which no program
// of this platform offers; its ways fail as they do where it cannot be had.
bool SendMailByOLEOutlook(const QString &AMailTo, const QString &ASubject)
{
    LogWay("SendMailByOLEOutlook", AMailTo, ASubject);
    // The answer is false either way; only the warning depends on whether Outlook is installed.
    if (!TmtSystemInfo::InstalledOutlook())
        return false;
    TkrLog::Warn(QStringLiteral("Failed to SendMailByOLEOutlook"), kLogName);
    return false;
}

} // namespace

// The subject must be settled first, because an empty body copies it. With both empty and the
// files "/tmp/a.pdf" and "/tmp/b.txt", subject and body both become "a.pdf, b.txt"; without
// attachments both stay empty.
plat::MailMessage TmtMailSender::ComposedMessage(const QString &AMailTo, const QString &ASubject, const QString &ABody,
                                                 const QString &ACC, const QString &ABCC,
                                                 const QStringList &AAttachFilePathArray)
{
    plat::MailMessage message{AMailTo, ASubject, ABody, ACC, ABCC, AAttachFilePathArray};
    if (message.Subject.isEmpty()) {
        QStringList names;
        for (const QString &path : AAttachFilePathArray)
            names << QFileInfo(path).fileName();
        message.Subject = names.join(QStringLiteral(", "));
    }
    if (message.Body.isEmpty())
        message.Body = message.Subject;
    return message;
}

bool TmtMailSender::SendMail(const QString &AMailTo, const QString &ASubject, const QString &ABody, const QString &ACC,
                             const QString &ABCC, const QStringList &AAttachFilePathArray, bool AIsHTMLFormat)
{
    // The link carries neither attachments nor HTML, so either one rules this way out.
    if (!AIsHTMLFormat && AAttachFilePathArray.isEmpty() && SendMailByShell(AMailTo, ASubject, ABody, ACC, ABCC))
        return true;
    // An HTML message skips this way as well and goes straight to Outlook. A plain message with
    // attachments starts here.
    if (!AIsHTMLFormat && SendMailByMAPI(AMailTo, ASubject, ABody, ACC, ABCC, AAttachFilePathArray))
        return true;
    return SendMailByOutlook(AMailTo, ASubject, ABody, ACC, ABCC, AAttachFilePathArray, AIsHTMLFormat);
}

bool TmtMailSender::SendMailByShell(const QString &AMailTo, const QString &ASubject, const QString &ABody,
                                    const QString &ACC, const QString &ABCC)
{
    LogWay("SendMailByShell", AMailTo, ASubject);
    // This way does not use ComposedMessage and so repeats its default for the body. A message
    // with only the subject "Hi" yields two entries, "subject=" and "body=", both holding "Hi".
    const QString body = ABody.isEmpty() ? ASubject : ABody;
    QStringList query;
    // Only the value is coded; the name and its "=" must stay literal to be read as a query. Empty
    // values add no entry, so no stray "&" appears.
    const auto add = [&query](const char *AName, const QString &AValue) {
        if (!AValue.isEmpty())
            query << QLatin1String(AName) + Coded(AValue, false);
    };
    add("subject=", ASubject);
    add("body=", body);
    add("CC=", ACC);
    add("BCC=", ABCC);
    QString link = QStringLiteral("mailto:") + Coded(AMailTo, false);
    if (!query.isEmpty())
        link += QLatin1Char('?') + query.join(QLatin1Char('&'));
    // Tolerant parsing lets Qt mend small errors in the link instead of rejecting it.
    if (plat::Shell::Open(QUrl(link, QUrl::TolerantMode)))
        return true;
    TkrLog::Warn(QStringLiteral("Fail to SendMailByShell"), kLogName);
    return false;
}

bool TmtMailSender::SendMailByMAPI(const QString &AMailTo, const QString &ASubject, const QString &ABody,
                                   const QString &ACC, const QString &ABCC, const QStringList &AAttachFilePathArray)
{
    LogWay("SendMailByMAPI", AMailTo, ASubject);
    // Filled by the composer and used only for the log; the caller learns no more than false.
    QString failure;
    if (plat::MailComposer::Compose(ComposedMessage(AMailTo, ASubject, ABody, ACC, ABCC, AAttachFilePathArray),
                                    &failure))
        return true;
    TkrLog::Warn(QStringLiteral("Fail to SendMailByMAPI: %s"), {failure}, kLogName);
    return false;
}

bool TmtMailSender::SendMailByOutlook(const QString &AMailTo, const QString &ASubject, const QString &ABody,
                                      const QString &ACC, const QString &ABCC, const QStringList &AAttachFilePathArray,
                                      bool AIsHTMLFormat)
{
    LogWay("SendMailByOutlook", AMailTo, ASubject);
    // The first attempt answers false here, so the call goes on to the second, which logs its own
    // failure.
    if (SendMailByOLEOutlook(AMailTo, ASubject))
        return true;
    return SendMailByOutlookXP(AMailTo, ASubject, ABody, ACC, ABCC, AAttachFilePathArray, AIsHTMLFormat);
}

// The unnamed parameters keep the signature in line with the other Outlook way; only the recipient
// and the subject are used, for the log.
bool TmtMailSender::SendMailByOutlookXP(const QString &AMailTo, const QString &ASubject, const QString &,
                                        const QString &, const QString &, const QStringList &, bool)
{
    LogWay("SendMailByOLEOutlookXP", AMailTo, ASubject);
    TkrLog::Warn(QStringLiteral("Failed to SendMailByOLEOutlookXP"), kLogName);
    return false;
}

bool TmtMailSender::SendMailByOutlookShell(const QString &AMailTo, const QString &ASubject, const QString &APlainBody)
{
    // The three texts are given to one arg() call, which fills all markers in a single pass. With
    // chained calls, a "%20" in a coded text could be taken for a marker itself. Unlike the other
    // link, this one keeps empty parts and asks for the plus coding.
    const QString link = QStringLiteral("mailto:%1?Subject=%2&Body=%3")
                             .arg(Coded(AMailTo, true), Coded(ASubject, true), Coded(APlainBody, true))
                             .left(kCommandLineLimit);
    QString failure;
    if (plat::MailComposer::OpenLink(link, &failure))
        return true;
    TkrLog::Warn(QStringLiteral("Fail to SendMailByOutlookShell: %s"), {failure}, kLogName);
    return false;
}
