// The user texts of reply codes and how a reply is shown.

#include "mtResponseMessage.h"

#include "InstallationSettings.h"
#include "Ui.h"
#include "mtCommunicator.h"

#include <gtest/gtest.h>

// Code 221 is compared with 220 instead of with a literal, so the pair must stay equal whatever
// its wording, while 224 and 225 are pinned word for word.
TEST(TransportResponseMessage, CodeTexts)
{
    EXPECT_EQ(ResponseCodeText(221), ResponseCodeText(220));
    EXPECT_EQ(ResponseCodeText(224), QStringLiteral("You did not sign in. Please sign in again."));
    EXPECT_EQ(ResponseCodeText(225), QStringLiteral("Your ID has been stopped. Please contact Halvex support team. (")
                                         + InstallationSettings::SupportMailAddress() + QStringLiteral(")"));
    // An empty text means the code has no wording of its own, and the caller's message is then the
    // one to show.
    for (const int code : {0, 101, 222, 300, int(mtteTimedOut)})
        EXPECT_TRUE(ResponseCodeText(code).isEmpty()) << code;
}

TEST(TransportResponseMessage, ShownByCode)
{
    struct Case
    {
        int Code;
        QString Message;
        QString Shown; // empty: nothing shown
        plat::MessageKind Kind;
    };
    // A code's own text wins over the message: 224 with "session over" shows the sign-in text.
    // Without one the message is shown, as for mtteTimedOut, and with neither, as for 999, nothing
    // appears.
    const std::vector<Case> cases = {
        {100, QString(), QString(), plat::MessageKind::Information},
        {100, QStringLiteral("Welcome"), QStringLiteral("Welcome"), plat::MessageKind::Information},
        {224, QStringLiteral("session over"), QStringLiteral("You did not sign in. Please sign in again."),
         plat::MessageKind::Error},
        {mtteTimedOut, QStringLiteral("No reply within 10 seconds."), QStringLiteral("No reply within 10 seconds."),
         plat::MessageKind::Error},
        {999, QString(), QString(), plat::MessageKind::Error},
    };
    for (const Case &entry : cases) {
        auto ui = std::make_unique<plat::RecordingUi>();
        // Taken before the move, because ui is null once Install has received it.
        const plat::RecordingUi &recording = *ui;
        plat::Ui::Install(std::move(ui));
        ShowResponseMessage(entry.Code, entry.Message);
        if (entry.Shown.isEmpty()) {
            EXPECT_TRUE(recording.Messages().isEmpty()) << entry.Code;
        } else {
            // Fatal on a wrong count, since the next lines index the first message.
            ASSERT_EQ(recording.Messages().size(), 1) << entry.Code;
            EXPECT_EQ(recording.Messages()[0].Text, entry.Shown);
            EXPECT_EQ(recording.Messages()[0].Kind, entry.Kind);
        }
    }
    // Takes the last recorder out so that later tests do not inherit it.
    plat::Ui::Install(nullptr);
}
