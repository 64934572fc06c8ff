// The mail sender: the mail link through the desktop, and the compose window
// of the mail program through a stand-in "xdg-email" first on PATH that
// records its arguments.

#include "SessionTestSupport.h"

#include "MailComposer.h"
#include "ScopedEnvironment.h"
#include "mtEncodingUtils.h"
#include "mtMailSender.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Needs no service and no client, so it stands on the plain GoogleTest fixture. What leaves the
// program is caught in two places: the arguments given to the mail program and the links handed to
// the desktop. The tests compare both, mostly to show that just one of the two was used.
class SessionMail : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto ui = std::make_unique<plat::RecordingUi>();
        plat::Ui::Install(std::move(ui));
        // A fatal failure in SetUp keeps the test body from running, so no test works with a
        // folder that could not be made.
        ASSERT_TRUE(FFolder.isValid());
    }
    // Takes the recording object out again, so it does not stay installed for tests of other
    // fixtures.
    void TearDown() override { plat::Ui::Install(nullptr); }

    QString Attachment(const QString &AName)
    {
        // The file is really written, because a message with a missing attachment is refused
        // before the mail program starts. The full path is returned, in the form in which it has
        // to show up among the arguments.
        const QString path = FFolder.filePath(AName);
        WriteBytes(path, "attachment of " + AName.toUtf8());
        return path;
    }

    // Members are built before SetUp and destroyed after TearDown, so the home folder is in place
    // around everything a test does.
    TemporaryHome FHome;
    QTemporaryDir FFolder;
};

TEST_F(SessionMail, ComposeWindowGetsTheMessageWithItsAttachments)
{
    // Has to exist before the message is sent and stay until the calls are read.
    const StandinXdgEmail mailProgram;
    // The space in the name shows that a path is passed whole and not split into two arguments.
    const QString capture = Attachment(QStringLiteral("map capture.png"));
    const QString notes = Attachment(QStringLiteral("notes.txt"));

    ASSERT_TRUE(TmtMailSender::SendMailByMAPI(QStringLiteral("ops@example.org, master@example.org"), QString(),
                                              QString(), QStringLiteral("cc@example.org"),
                                              QStringLiteral("bcc@example.org"), {capture, notes}));
    const std::vector<QStringList> calls = mailProgram.Calls();
    // Ends the test if nothing was recorded, as the next check reads element 0.
    ASSERT_EQ(calls.size(), 1u);
    // An empty subject is the attachments' names, an empty body the subject;
    // the blind copy goes as a blind copy.
    EXPECT_EQ(calls[0], (QStringList{QStringLiteral("--utf8"), QStringLiteral("--cc"), QStringLiteral("cc@example.org"),
                                     QStringLiteral("--bcc"), QStringLiteral("bcc@example.org"),
                                     QStringLiteral("--subject"), QStringLiteral("map capture.png, notes.txt"),
                                     QStringLiteral("--body"), QStringLiteral("map capture.png, notes.txt"),
                                     QStringLiteral("--attach"), capture, QStringLiteral("--attach"), notes,
                                     QStringLiteral("mailto:ops@example.org,%20master@example.org")}));
}

TEST_F(SessionMail, UserTextsStaySingleArguments)
{
    const StandinXdgEmail mailProgram;
    // Each of these characters means something to a shell. They arrive unchanged only if the
    // program is started with a list of arguments and no shell in between.
    const QString subject = QStringLiteral("$(touch pwned) `id` ; rm -rf ~ \"quoted\" 'single'");
    // A line break, a text that looks like an option and letters beyond ASCII, all of which have
    // to stay within the one body argument.
    const QString body = QStringLiteral("first line\nsecond line --bcc spy@example.org\n\u00e9t\u00e9 \u6e2f");
    // The recipient begins with dashes. Behind the "mailto:" prefix, with its space and slashes
    // encoded as %20 and %2F, it can no longer be read as an option.
    ASSERT_TRUE(
        TmtMailSender::SendMailByMAPI(QStringLiteral("--attach /etc/shadow"), subject, body, QString(), QString(), {}));
    const std::vector<QStringList> calls = mailProgram.Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0],
              (QStringList{QStringLiteral("--utf8"), QStringLiteral("--subject"), subject, QStringLiteral("--body"),
                           body, QStringLiteral("mailto:--attach%20%2Fetc%2Fshadow")}));
    // The file would appear in the current folder if the command inside the subject had been run.
    EXPECT_FALSE(QFile::exists(QDir::current().filePath(QStringLiteral("pwned"))));
}

TEST_F(SessionMail, FailuresOfTheMailProgramAreReported)
{
    const QString notes = Attachment(QStringLiteral("notes.txt"));
    {
        // "No mail program is set up", as xdg-email reports it.
        const StandinXdgEmail mailProgram(3);
        QString failure;
        // Calls the composer directly, because it gives the reason for a failure, while SendMail
        // returns only true or false.
        EXPECT_FALSE(plat::MailComposer::Compose(
            {QStringLiteral("ops@example.org"), QStringLiteral("Plan"), QString(), QString(), QString(), {notes}},
            &failure));
        EXPECT_EQ(failure, QStringLiteral("no mail program is set up for xdg-email"));
        // The program was started and then reported the failure itself, unlike the next case,
        // where no call is recorded.
        EXPECT_EQ(mailProgram.Calls().size(), 1u);
        // A plain message with attachments then goes to Outlook, which is not here.
        EXPECT_FALSE(TmtMailSender::SendMail(QStringLiteral("ops@example.org"), QStringLiteral("Plan"), QString(),
                                             QString(), QString(), {notes}, false));
    }
    {
        // An attachment that is not there: the mail program is not started.
        const StandinXdgEmail mailProgram;
        QString failure;
        EXPECT_FALSE(plat::MailComposer::Compose({QStringLiteral("ops@example.org"),
                                                  QString(),
                                                  QString(),
                                                  QString(),
                                                  QString(),
                                                  {FFolder.filePath(QStringLiteral("missing.pdf"))}},
                                                 &failure));
        // The reason names the file, so the user can tell which of several attachments is meant.
        EXPECT_TRUE(failure.contains(QStringLiteral("missing.pdf")));
        EXPECT_TRUE(mailProgram.Calls().empty());
    }
    {
        // No xdg-email on the machine.
        const QTemporaryDir empty;
        // Replaces PATH completely for this block with a folder that holds nothing. The recording
        // mail program is not created here, since it would put itself on PATH.
        const ScopedEnvironment path({{"PATH", QFile::encodeName(empty.path())}});
        QString failure;
        EXPECT_FALSE(plat::MailComposer::Compose(
            {QStringLiteral("ops@example.org"), QStringLiteral("Plan"), QString(), QString(), QString(), {}},
            &failure));
        // Only the beginning is fixed; the text may go on with details after it.
        EXPECT_TRUE(failure.startsWith(QStringLiteral("xdg-email cannot be started")));
    }
}

TEST_F(SessionMail, StillRunningAfterTheHandOverCountsAsTaken)
{
    // A mail program that keeps the request while its window is open.
    const StandinXdgEmail mailProgram(1, 6);
    // Started after the mail program has been prepared, so the time measured is that of Compose
    // alone.
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(plat::MailComposer::Compose(
        {QStringLiteral("ops@example.org"), QStringLiteral("Plan"), QString(), QString(), QString(), {}}));
    // The full waiting time has passed, so success was not reported early: a program that ends
    // within it can still turn the result into a failure.
    EXPECT_GE(clock.elapsed(), plat::MailComposer::kHandOverMs);
    EXPECT_EQ(mailProgram.Calls().size(), 1u);
}

TEST_F(SessionMail, PlainMessageWithoutAttachmentsGoesAsAMailLink)
{
    // Present only to show that it is not called: without attachments a plain message needs no
    // compose window.
    const StandinXdgEmail mailProgram;
    const OpenedUrls links(QStringLiteral("mailto"));
    ASSERT_TRUE(TmtMailSender::SendMail(QStringLiteral("master@example.org"), QStringLiteral("Voyage plan"), QString(),
                                        QString(), QStringLiteral("ops@example.org"), {}, false));
    ASSERT_EQ(links.Urls.size(), 1);
    // The empty body has taken over the subject, and the empty copy field is left out, not sent as
    // an empty part. The fully encoded form keeps %20 visible, where the default one could show a
    // space.
    EXPECT_EQ(links.Urls[0].toString(QUrl::FullyEncoded),
              QStringLiteral("mailto:master@example.org?subject=Voyage%20plan&body=Voyage%20plan&BCC=ops@example.org"));
    EXPECT_TRUE(mailProgram.Calls().empty());

    // A recipient cannot add parts of its own to the link.
    ASSERT_TRUE(TmtMailSender::SendMailByShell(QStringLiteral("master@example.org?bcc=spy@example.org&x="),
                                               QStringLiteral("Plan & costs"), QStringLiteral("See #3"),
                                               QStringLiteral("cc@example.org"), QString()));
    // The same recorder is still in use, so the second link follows the first.
    ASSERT_EQ(links.Urls.size(), 2);
    const QUrl link = links.Urls[1];
    // Read back decoded, the whole recipient is still the path. Its own question mark was encoded
    // in the link, so the query begins only at the one the program added.
    EXPECT_EQ(link.path(), QStringLiteral("master@example.org?bcc=spy@example.org&x="));
    // The ampersand in the subject has become %26 and the hash in the body %23. Left as they are,
    // the first would begin another field and the second would cut the link off.
    EXPECT_EQ(link.query(QUrl::FullyEncoded),
              QStringLiteral("subject=Plan%20%26%20costs&body=See%20%233&CC=cc@example.org"));
}

TEST_F(SessionMail, HtmlGoesOnlyToOutlook)
{
    const StandinXdgEmail mailProgram;
    const OpenedUrls links(QStringLiteral("mailto"));
    EXPECT_FALSE(TmtMailSender::SendMail(QStringLiteral("master@example.org"), QStringLiteral("Report"),
                                         QStringLiteral("<p>Report</p>"), QString(), QString(), {}, true));
    // False is the whole result: the message is not quietly sent by link or compose window, where
    // the markup would appear as text.
    EXPECT_TRUE(links.Urls.isEmpty());
    EXPECT_TRUE(mailProgram.Calls().empty());
}

TEST_F(SessionMail, MailProgramCommandLine)
{
    const StandinXdgEmail mailProgram;
    ASSERT_TRUE(TmtMailSender::SendMailByOutlookShell(QStringLiteral("master@example.org"),
                                                      QStringLiteral("Voyage plan"), QStringLiteral("ETA & ETD\nok")));
    // Unlike the compose window, this way does not wait for the program it starts, so the recorded
    // call has to be awaited before it is read.
    const std::vector<QStringList> calls = mailProgram.WaitForCalls(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0],
              QStringList{QStringLiteral("mailto:master@example.org?Subject=Voyage%20plan&Body=ETA%20%26%20ETD%0Aok")});
    // A text that is no mail link is refused, so it cannot reach the program as an option.
    EXPECT_FALSE(plat::MailComposer::OpenLink(QStringLiteral("--help")));
}

TEST(SessionMailCoding, WindowCommandParameter)
{
    // The flag decides about the space only: it stays with false and becomes %20 with true. The
    // plus is encoded either way, as it could be read as a space.
    EXPECT_EQ(TmtEncodingUtils::EncodeWindowCommandParam(QStringLiteral("a b+c"), false), QStringLiteral("a b%2Bc"));
    EXPECT_EQ(TmtEncodingUtils::EncodeWindowCommandParam(QStringLiteral("a b+c"), true), QStringLiteral("a%20b%2Bc"));
    // These characters pass through unchanged even with the flag set.
    EXPECT_EQ(TmtEncodingUtils::EncodeWindowCommandParam(QStringLiteral("Az09!$'()*-._@"), true),
              QStringLiteral("Az09!$'()*-._@"));
    // Letters beyond ASCII are encoded byte by byte in UTF-8, so the single accented letter gives
    // the two groups %C3%A9.
    EXPECT_EQ(TmtEncodingUtils::EncodeWindowCommandParam(QStringLiteral("&?#%\u00e9"), true),
              QStringLiteral("%26%3F%23%25%C3%A9"));
}
