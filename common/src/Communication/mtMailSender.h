#pragma once

// Hands a prepared e-mail to the user's mail program, so that the user sees a
// new message, filled in and ready to send. The ways, in the order SendMail
// tries them: a "mailto:" link opened by the desktop (plain text without
// attachments), the mail program's compose window with the attachments
// through the platform's mail layer (plain text), and Outlook automation,
// which this platform does not have: that way answers as a machine without
// Outlook does. No way raises: each logs its failure and answers false.
//
// The recipient and every other text are coded into the link or passed as
// single arguments; no text of the message is ever read by a shell.

#include "MailComposer.h"

#include <QString>
#include <QStringList>

class TmtMailSender
{
public:
    TmtMailSender() = delete;

    static bool SendMail(const QString &AMailTo, const QString &ASubject, const QString &ABody, const QString &ACC,
                         const QString &ABCC, const QStringList &AAttachFilePathArray, bool AIsHTMLFormat);
    // Opens "mailto:" with the coded recipient and the query of the texts
    // that are not empty ("subject=", "body=", "CC=", "BCC="); the body is
    // the subject when it is empty.
    static bool SendMailByShell(const QString &AMailTo, const QString &ASubject, const QString &ABody,
                                const QString &ACC, const QString &ABCC);
    // The compose window of the user's mail program with the attachments, in
    // place of Simple MAPI's send dialog. The message defaults apply.
    static bool SendMailByMAPI(const QString &AMailTo, const QString &ASubject, const QString &ABody,
                               const QString &ACC, const QString &ABCC, const QStringList &AAttachFilePathArray);
    static bool SendMailByOutlook(const QString &AMailTo, const QString &ASubject, const QString &ABody,
                                  const QString &ACC, const QString &ABCC, const QStringList &AAttachFilePathArray,
                                  bool AIsHTMLFormat);
    static bool SendMailByOutlookXP(const QString &AMailTo, const QString &ASubject, const QString &ABody,
                                    const QString &ACC, const QString &ABCC, const QStringList &AAttachFilePathArray,
                                    bool AIsHTMLFormat);
    // Starts the mail program on "mailto:%s?Subject=%s&Body=%s" (each part
    // coded, the link cut to 32,700 characters); true when it started.
    static bool SendMailByOutlookShell(const QString &AMailTo, const QString &ASubject, const QString &APlainBody);

    // The message with the defaults of every way that takes attachments: an
    // empty subject becomes the attachments' file names joined by ", ", then
    // an empty body becomes the subject.
    static plat::MailMessage ComposedMessage(const QString &AMailTo, const QString &ASubject, const QString &ABody,
                                             const QString &ACC, const QString &ABCC,
                                             const QStringList &AAttachFilePathArray);
};
