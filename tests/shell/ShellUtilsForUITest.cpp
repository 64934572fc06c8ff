// The user-interface procedures: the standard boxes and their duplicate
// check, the monitor helpers on a made-up desktop, the updater's delete and
// the process count, and which addresses are opened.

#include "ShellTestSupport.h"
#include "TemporaryHome.h"
#include "WidgetTestSupport.h"

#include "Folders.h"
#include "mtNetworkOptionsModel.h"
#include "mtRegUtils.h"
#include "mtUtilsForUI.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Closed boxes may still exist as top-level widgets, so only visible ones count.
int OpenBoxCount()
{
    int count = 0;
    for (QWidget *widget : QApplication::topLevelWidgets())
        count += dynamic_cast<TmtMsgBoxForm *>(widget) && widget->isVisible() ? 1 : 0;
    return count;
}

} // namespace

TEST(ShellUtilsForUI, BoxesByKind)
{
    struct TCase
    {
        std::uint8_t Kind;
        bool Question;
        QString Expected; // the artwork the box shows
        TInfoType Picture;
    };
    // Kinds 0 to 3 each have a picture in a message, and 4 and 9 show none. A question treats kind
    // 1 differently: it shows no picture, where a message shows the error one.
    const std::vector<TCase> cases = {{0, false, "warning", itWarning},
                                      {1, false, "error", itError},
                                      {2, false, "information", itInformation},
                                      {3, false, "confirmation", itConfirmation},
                                      {4, false, "none", itNone},
                                      {9, false, "none", itNone},
                                      {1, true, "none", itNone},
                                      {0, true, "warning", itWarning}};
    for (const TCase &entry : cases) {
        QImage shown;
        QStringList captions;
        // The action is set up before the box opens because the call below blocks until the box
        // closes. It runs inside that call, so the captured locals are still alive.
        WhenMsgBoxShows([&](TmtMsgBoxForm &AForm) {
            const QPixmap picture = AForm.findChild<QLabel *>(QStringLiteral("imgInfoType"))->pixmap();
            shown = picture.toImage();
            for (const QPushButton *button : AForm.findChildren<QPushButton *>())
                if (button->isVisible())
                    captions << button->text();
            // Closing the box lets the blocked call return; for a question this counts as "no",
            // hence the EXPECT_FALSE below.
            AForm.close();
        });
        if (entry.Question)
            EXPECT_FALSE(AskYesNo(QStringLiteral("Question?"), entry.Kind));
        else
            ShowMessageBox(QStringLiteral("Message."), entry.Kind);
        // For itNone both sides are null images, which compare equal. Converting both to one
        // format keeps a difference in pixel storage from failing the test.
        const QImage expected =
            entry.Picture == itNone ? QImage() : TmtMsgBoxForm::KindPicture(entry.Picture).toImage();
        EXPECT_EQ(shown.convertToFormat(QImage::Format_ARGB32), expected.convertToFormat(QImage::Format_ARGB32))
            << int(entry.Kind) << " " << entry.Expected.toStdString();
        // A question has two visible buttons, a plain message one.
        EXPECT_EQ(captions.size(), entry.Question ? 2 : 1);
    }
}

TEST(ShellUtilsForUI, AnsweredYes)
{
    // btn01 is the button that answers true and btn02 the one that answers false.
    WhenMsgBoxShows([](TmtMsgBoxForm &AForm) { AForm.findChild<QPushButton *>(QStringLiteral("btn01"))->click(); });
    EXPECT_TRUE(AskConfirmation(QStringLiteral("Delete the vessel?")));
    WhenMsgBoxShows([](TmtMsgBoxForm &AForm) { AForm.findChild<QPushButton *>(QStringLiteral("btn02"))->click(); });
    EXPECT_FALSE(AskConfirmation(QStringLiteral("Delete the vessel?")));
}

TEST(ShellUtilsForUI, NoSecondBoxWithTheSameText)
{
    const QString text = QStringLiteral("Internet connection has a problem.\r\nPlease check your firewall.");
    // The starting values are the opposite of what is expected, so the test fails if the action
    // never runs.
    int openWhileNested = 0;
    bool nestedQuestion = true;
    bool paddedOpened = false;
    WhenMsgBoxShows([&](TmtMsgBoxForm &AForm) {
        // From inside the first box's loop, as a timer would.
        ShowMessageBox(text, 0);
        // The count is still 1 because the call above returned without opening a box for a text
        // already on screen.
        openWhileNested = OpenBoxCount();
        // A suppressed question answers false at once, without waiting for a click.
        nestedQuestion = AskConfirmation(text);
        // Blanks around a text never match: the open box's text is trimmed, the asked one is not.
        WhenMsgBoxShows([&paddedOpened, &AForm](TmtMsgBoxForm &ASecond) {
            // The search for an open box may find the first one again, since it is still visible.
            // In that case a count of 2 is what proves that the padded text opened its own box.
            paddedOpened = &ASecond != &AForm || OpenBoxCount() == 2;
            // Every visible box except the first is closed here, whichever one was passed in;
            // otherwise the nested ShowMessageBox would not return and the outer box could not be
            // closed.
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (auto *form = dynamic_cast<TmtMsgBoxForm *>(widget); form && form != &AForm && form->isVisible())
                    form->close();
        });
        ShowMessageBox(QStringLiteral(" ") + text, 0);
        // Closed last, after the nested loop has ended, so that the outermost ShowMessageBox
        // returns.
        AForm.close();
    });
    ShowMessageBox(text, 0);
    EXPECT_EQ(openWhileNested, 1);
    EXPECT_FALSE(nestedQuestion);
    EXPECT_TRUE(paddedOpened);
    // With the box closed its text no longer counts as open, so the same message can be shown
    // again.
    EXPECT_FALSE(IsMessageBoxOpen(text));
}

TEST(ShellUtilsForUI, MonitorHelpers)
{
    // Two monitors side by side; the right one is primary.
    const TmtMonitorList monitors = {{QRect(0, 0, 1920, 1080), false}, {QRect(1920, 0, 1280, 1024), true}};
    const TmtMonitorList unmarked = {{QRect(0, 0, 800, 600), false}, {QRect(800, 0, 800, 600), false}};
    // The marked monitor wins whatever its place in the list; if none is marked, the first one
    // stands in.
    EXPECT_EQ(GetPrimaryMonitorIndex(monitors), 1);
    EXPECT_EQ(GetPrimaryMonitorIndex(unmarked), 0);

    EXPECT_EQ(GetFormMonitorIndex(QRect(100, 100, 400, 300), monitors), 0);
    // The left monitor covers x from 0 to 1919, so 1920 is the first column of the right one.
    EXPECT_EQ(GetFormMonitorIndex(QRect(1920, 100, 400, 300), monitors), 1)
        << "a left edge on the border belongs right";
    EXPECT_EQ(GetFormMonitorIndex(QRect(-900, 100, 400, 300), monitors), 1) << "off every monitor: the primary";

    // 1520 + 400 = 1920 and 680 + 400 = 1080, exactly the far edges of the left monitor.
    EXPECT_TRUE(IsFormOnMonitor(QRect(1520, 680, 400, 400), monitors)) << "corners may touch the far edges";
    // 1700 + 400 = 2100 passes the edge at 1920, so the form straddles both monitors and is on
    // neither.
    EXPECT_FALSE(IsFormOnMonitor(QRect(1700, 100, 400, 300), monitors));
    // A form wholly on its monitor keeps its place. The straddling one is centred on the left
    // monitor: (1920 - 400) / 2 = 760 and (1080 - 300) / 2 = 390.
    EXPECT_EQ(CenterOnFormMonitor(QRect(1520, 680, 400, 400), monitors), QPoint(1520, 680));
    EXPECT_EQ(CenterOnFormMonitor(QRect(1700, 100, 400, 300), monitors), QPoint(760, 390));

    // Over an owner near the right edge of the second monitor: pulled back on it.
    EXPECT_EQ(CenterFormOnOwner(QRect(0, 0, 400, 300), QRect(100, 100, 801, 601), monitors), QPoint(301, 251));
    // Centring on the owner gives (2850, 750), whose right edge 3250 passes 3200. The form is then
    // centred on the monitor, not just pushed inside: 1920 + (1280 - 400) / 2 = 2360 and (1024 -
    // 300) / 2 = 362.
    EXPECT_EQ(CenterFormOnOwner(QRect(0, 0, 400, 300), QRect(2900, 800, 300, 200), monitors), QPoint(2360, 362));

    EXPECT_EQ(CenterOnPrimaryMonitor(QRect(5, 5, 400, 300), monitors), QPoint(2360, 362));
    // With no monitors there is nothing to centre on, so the position comes back unchanged.
    EXPECT_EQ(CenterOnPrimaryMonitor(QRect(5, 5, 400, 300), {}), QPoint(5, 5));

    // Off every monitor, x is centred on the primary, while y is only raised to the top edge: -50
    // becomes 0, and 70 in the next check stays 70.
    EXPECT_EQ(KeepFormOnMonitor(QRect(-900, -50, 400, 300), monitors), QPoint(2360, 0));
    EXPECT_EQ(KeepFormOnMonitor(QRect(-900, 70, 400, 300), monitors), QPoint(2360, 70));
    EXPECT_EQ(KeepFormOnMonitor(QRect(200, -50, 400, 300), monitors), QPoint(200, -50)) << "a form on a monitor stays";
}

TEST(ShellUtilsForUI, DeletesOnlyInTheUpdatesFolder)
{
    const TemporaryHome home;
    const QString updates = plat::Folders::RoamingData() + QStringLiteral("/Halvex/updates");
    ASSERT_TRUE(QDir().mkpath(updates + QStringLiteral("/DT/sub")));
    // Opening for writing creates an empty file, and the temporary QFile closes it at the end of
    // the statement.
    QFile(updates + QStringLiteral("/DT/sub/file.bin")).open(QIODevice::WriteOnly);
    const QString outside = home.Path() + QStringLiteral("/keep.txt");
    QFile(outside).open(QIODevice::WriteOnly);
    // The link's own path lies in the updates folder but its target does not, so comparing the
    // path as written would not be enough to refuse it.
    ASSERT_TRUE(QFile::link(outside, updates + QStringLiteral("/link-out")));

    EXPECT_FALSE(ShellDeleteFile(outside));
    // This path starts with the updates folder's text, yet climbs two levels and ends at its
    // parent.
    EXPECT_FALSE(ShellDeleteFile(updates + QStringLiteral("/../../Halvex")));
    EXPECT_FALSE(ShellDeleteFile(updates)) << "the folder itself is not inside it";
    EXPECT_FALSE(ShellDeleteFile(updates + QStringLiteral("/link-out")));
    EXPECT_TRUE(QFileInfo::exists(outside));

    // The folder goes together with its subfolder and file, so the delete works on whole trees.
    EXPECT_TRUE(ShellDeleteFile(updates + QStringLiteral("/DT")));
    EXPECT_FALSE(QFileInfo::exists(updates + QStringLiteral("/DT")));
    EXPECT_FALSE(ShellDeleteFile(updates + QStringLiteral("/DT"))) << "nothing left to delete";
}

TEST(ShellUtilsForUI, ProcessCountAndLabelWidth)
{
    // The test program's own file name is sure to be running, which makes a count of at least 1
    // certain.
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    EXPECT_GE(GetProcessCountByName(self), 1);
    // Other suites run beside this one: the count only has to see this process.
    EXPECT_GE(GetProcessCountByName(self.toUpper()), 1);
    EXPECT_EQ(GetProcessCountByName(QStringLiteral("no-such-program.exe")), 0);

    // The blanks around the text are left out of the width: only "Port" is measured.
    QLabel label(QStringLiteral("  Port  "));
    EXPECT_EQ(GetLabelTextWidth(label), QFontMetrics(label.font()).horizontalAdvance(QStringLiteral("Port")));
}

TEST(ShellUtilsForUI, OpensOnlyWebAndMailAddresses)
{
    const TemporaryHome home;
    RegWriteBool(kNetworkSharedKey, kIgnoreInternetConnectedValue, true, RegCurrentUser);
    // One catcher for each scheme: the two refused schemes have to stay empty too, since a false
    // result alone would not show that nothing was opened.
    OpenedUrls web(QStringLiteral("https"));
    OpenedUrls mail(QStringLiteral("mailto"));
    OpenedUrls files(QStringLiteral("file"));
    OpenedUrls other(QStringLiteral("javascript"));
    EXPECT_TRUE(OpenWebPage(QStringLiteral("https://www.halvex.example/notice?pc=DT")));
    EXPECT_TRUE(OpenWebPage(QStringLiteral("mailto:support@halvex.example")));
    EXPECT_FALSE(OpenWebPage(QStringLiteral("file:///etc/passwd")));
    // A bare path has no scheme at all and is refused like the file address above.
    EXPECT_FALSE(OpenWebPage(QStringLiteral("/etc/passwd")));
    EXPECT_FALSE(OpenWebPage(QStringLiteral("javascript:alert(1)")));
    EXPECT_EQ(web.Urls.size(), 1);
    EXPECT_EQ(mail.Urls.size(), 1);
    EXPECT_TRUE(files.Urls.isEmpty());
    EXPECT_TRUE(other.Urls.isEmpty());
}
