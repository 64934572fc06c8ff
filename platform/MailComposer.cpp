#include "MailComposer.h"

#include "Shell.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char **environ;

namespace plat {

namespace {

const QString kProgram = QStringLiteral("xdg-email");
constexpr int kPollMs = 20;

void Report(QString *AFailure, const QString &AReason)
{
    if (AFailure)
        *AFailure = AReason;
}

void AddOption(QStringList &AArguments, const char *AOption, const QString &AValue)
{
    if (AValue.isEmpty())
        return;
    AArguments << QLatin1String(AOption) << AValue;
}

QString ExitReason(int ACode)
{
    switch (ACode) {
    case 1:
        return QStringLiteral("xdg-email did not accept its arguments");
    case 2:
        return QStringLiteral("xdg-email did not find an attachment");
    case 3:
        return QStringLiteral("no mail program is set up for xdg-email");
    case 4:
        return QStringLiteral("the mail program did not take the message");
    case 5:
        return QStringLiteral("xdg-email may not read an attachment");
    default:
        return QStringLiteral("xdg-email ended with code %1").arg(ACode);
    }
}

// A process still running when the hand-over time is up is left to the
// user; a thread of its own collects it when it ends.
void CollectLater(pid_t AProcess)
{
    std::thread([AProcess] {
        int status = 0;
        while (waitpid(AProcess, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

} // namespace

QStringList MailComposer::Arguments(const MailMessage &AMessage)
{
    QStringList arguments{QStringLiteral("--utf8")};
    AddOption(arguments, "--cc", AMessage.CC);
    AddOption(arguments, "--bcc", AMessage.BCC);
    AddOption(arguments, "--subject", AMessage.Subject);
    AddOption(arguments, "--body", AMessage.Body);
    for (const QString &attachment : AMessage.Attachments)
        arguments << QStringLiteral("--attach") << QFileInfo(attachment).absoluteFilePath();
    arguments << QStringLiteral("mailto:") + QString::fromLatin1(QUrl::toPercentEncoding(AMessage.To, "@,"));
    return arguments;
}

bool MailComposer::Compose(const MailMessage &AMessage, QString *AFailure)
{
    for (const QString &attachment : AMessage.Attachments) {
        const QFileInfo file(attachment);
        if (!file.isFile() || !file.isReadable()) {
            Report(AFailure, QStringLiteral("the attachment \"%1\" is not a readable file").arg(attachment));
            return false;
        }
    }

    std::vector<QByteArray> texts{QFile::encodeName(kProgram)};
    for (const QString &argument : Arguments(AMessage))
        texts.push_back(argument.toUtf8());
    std::vector<char *> argv;
    for (QByteArray &text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    pid_t process = 0;
    const int spawned = posix_spawnp(&process, argv[0], nullptr, nullptr, argv.data(), environ);
    if (spawned != 0) {
        Report(AFailure,
               QStringLiteral("xdg-email cannot be started: %1").arg(QString::fromLocal8Bit(std::strerror(spawned))));
        return false;
    }

    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kHandOverMs) {
        int status = 0;
        const pid_t ended = waitpid(process, &status, WNOHANG);
        if (ended < 0 && errno == EINTR)
            continue;
        if (ended < 0) {
            Report(
                AFailure,
                QStringLiteral("xdg-email cannot be followed: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
            return false;
        }
        if (ended == process) {
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
                return true;
            Report(AFailure, WIFEXITED(status) ? ExitReason(WEXITSTATUS(status))
                                               : QStringLiteral("xdg-email was stopped by a signal"));
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
    CollectLater(process);
    return true;
}

bool MailComposer::OpenLink(const QString &AMailLink, QString *AFailure)
{
    if (!AMailLink.startsWith(QStringLiteral("mailto:"), Qt::CaseInsensitive)) {
        Report(AFailure, QStringLiteral("the text is not a mail link"));
        return false;
    }
    if (!Shell::Run(kProgram, {AMailLink})) {
        Report(AFailure, QStringLiteral("xdg-email cannot be started"));
        return false;
    }
    return true;
}

} // namespace plat
