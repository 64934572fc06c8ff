/*
 * Checks what the user sees of the updater: the title and date labels of its form, and the alert
 * window that carries its notices. The form is driven directly through its setter and page switch,
 * without any service traffic. The alert test swaps the fixture's recording interface for the real
 * Qt one and puts a recording one back at the end. Pictures of the windows are saved under /tmp
 * along the way.
 */
#include "UpdaterFixture.h"

#include "AlertWindow.h"
#include "QtUi.h"
#include "mtUpdaterForm.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QToolButton>

class UpdaterDialog : public UpdaterFixture
{};

TEST_F(UpdaterDialog, TheTitleSplitsAtItsDateAndNarrowsWhenLong)
{
    TUpdaterForm &form = FUpdater->Form();
    form.SetTitle(QLatin1String(kTitle));
    form.ShowPage(TUpdaterForm::tsUpdateAvailable, true);
    // Lets pending layout events run, since the label geometry compared below is settled by them.
    QApplication::processEvents();
    // The title is cut around the dash: the blank before it stays with the title, while the dash
    // and the blank after it go.
    EXPECT_EQ(form.TitleLabel()->text(), QStringLiteral("Distance 4.1 build 4100 "));
    EXPECT_EQ(form.DateLabel()->text(), QStringLiteral("2024-05-01"));
    EXPECT_EQ(form.DateLabel()->geometry().right(), form.TitleLabel()->geometry().right() - TUpdaterForm::kDateGap);
    EXPECT_EQ(form.TitleLabel()->font().pointSize(), TUpdaterForm::kTitlePointSize);
    EXPECT_TRUE(form.grab().save(QStringLiteral("/tmp/updater-available.png")));

    form.SetTitle(QStringLiteral("Distance Professional Edition 4.1 build 4100 - 2024-05-01"));
    QApplication::processEvents();
    EXPECT_EQ(form.TitleLabel()->font().pointSize(), TUpdaterForm::kNarrowTitlePointSize);
    EXPECT_TRUE(form.grab().save(QStringLiteral("/tmp/updater-available-long.png")));

    // A title without a date empties the date label and brings back the normal font size, so
    // nothing of the long title before it remains.
    form.SetTitle(QStringLiteral("New Version"));
    EXPECT_EQ(form.TitleLabel()->text(), QStringLiteral("New Version"));
    EXPECT_EQ(form.DateLabel()->text(), QString());
    EXPECT_EQ(form.TitleLabel()->font().pointSize(), TUpdaterForm::kTitlePointSize);
}

TEST_F(UpdaterDialog, NoticesShowInAnAlertWindowInTheScreensCorner)
{
    auto installed = std::make_unique<plat::QtUi>();
    // The reference is taken before ownership moves to Install, because the unique pointer is
    // empty afterwards.
    plat::QtUi &ui = *installed;
    plat::Ui::Install(std::move(installed));
    const QString text = QStringLiteral("Distance update has been started.\r\n") + QLatin1String(kTitle);
    ui.ShowAlert(QStringLiteral("Halvex Updater"), text, FUpdater->AlertPicture());
    plat::AlertWindow *alert = ui.Alert();
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->isVisible());
    EXPECT_EQ(alert->Caption(), QStringLiteral("Halvex Updater"));
    // The carriage return is dropped: "\r\n" in the notice arrives as "\n" in the window.
    EXPECT_EQ(alert->Text(), QStringLiteral("Distance update has been started.\n") + QLatin1String(kTitle));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(alert->frameGeometry()));
    // The centre of the window must lie right of and below the screen's centre, which makes the
    // corner the lower right one.
    EXPECT_GT(alert->frameGeometry().center().x(), screen.center().x());
    EXPECT_GT(alert->frameGeometry().center().y(), screen.center().y());
    EXPECT_TRUE(alert->grab().save(QStringLiteral("/tmp/updater-alert.png")));

    alert->CloseButton()->click();
    EXPECT_FALSE(alert->isVisible());
    ui.ShowAlert(QStringLiteral("Halvex Updater"), QStringLiteral("Processing update."), FUpdater->AlertPicture());
    // A closed alert is hidden and used again, so the pointer taken above still names the window
    // for the second notice.
    EXPECT_EQ(ui.Alert(), alert);
    EXPECT_TRUE(alert->isVisible());

    // Each product has its picture; one without shows the first.
    const QImage distance = FUpdater->AlertPicture();
    FUpdater->SetProductCode(QStringLiteral("QB"));
    EXPECT_NE(FUpdater->AlertPicture(), distance);
    FUpdater->SetProductCode(QStringLiteral("XX"));
    EXPECT_EQ(FUpdater->AlertPicture(), distance);

    // The window goes with the user interface, while the application lives.
    plat::Ui::Install(std::make_unique<plat::RecordingUi>());
}
