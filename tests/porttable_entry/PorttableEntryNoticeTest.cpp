// The drag and drop notice of the port table: its drop picture blinks while
// it is open, OK and Escape close it, and the presenter opens it over the
// main window before the first row move only.

#include "InstalledAreas.h"
#include "InstalledPorts.h"
#include "ModalAnswer.h"
#include "RecordingPortTableView.h"
#include "TemporaryHome.h"

#include "DMService.h"
#include "DragDropNoticeForm.h"
#include "mtPGNFile.h"
#include "vyDistanceService.h"
#include "vyPanel.h"
#include "vyPortTablePresenter.h"
#include "vyRegUtils.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

// The notice runs twice on the same object, closed once by its button and once by Escape, so the
// timer has to start and stop with the showing and not with the object.
TEST(PorttableEntryNotice, TheDropPictureBlinksWhileOpenAndOkOrEscapeClose)
{
    const TemporaryHome home;
    TvyDragDropNoticeForm notice;
    EXPECT_EQ(notice.windowTitle(), QStringLiteral("Drag & Drop"));
    EXPECT_EQ(notice.findChild<QLabel *>(QStringLiteral("lblTitle"))->text(),
              QStringLiteral("You can move line by dragging the mouse."));
    EXPECT_EQ(notice.ImageFlickerTimer().interval(), 1000);
    EXPECT_FALSE(notice.ImageFlickerTimer().isActive());

    bool blinking = false;
    QList<bool> dropShown;
    // Registered before ShowModal, which blocks until the notice closes; the function then acts on
    // the open notice.
    AnswerNextModal<TvyDragDropNoticeForm>([&](TvyDragDropNoticeForm &AForm) {
        blinking = AForm.ImageFlickerTimer().isActive();
        dropShown << AForm.imgDrop().isVisible();
        for (int tick = 0; tick < 2; ++tick) {
            // The signal is emitted by hand, so the test need not wait a second per tick. The
            // braces fill the private parameter that Qt gives this signal.
            emit AForm.ImageFlickerTimer().timeout({});
            dropShown << AForm.imgDrop().isVisible();
        }
        // One more tick makes the drop picture visible again before the screenshot is taken.
        emit AForm.ImageFlickerTimer().timeout({});
        const QDir folder(QStringLiteral(DISTANCE_SCREENSHOT_DIR));
        QDir().mkpath(folder.path());
        EXPECT_TRUE(AForm.grab().save(folder.filePath(QStringLiteral("porttable-entry-drag-drop-notice.png")), "PNG"));
        AForm.findChild<QPushButton *>()->click();
    });
    EXPECT_EQ(notice.ShowModal(), QDialog::Accepted);
    EXPECT_TRUE(blinking);
    EXPECT_EQ(dropShown, (QList<bool>{false, true, false}));
    EXPECT_FALSE(notice.ImageFlickerTimer().isActive()) << "the blinking stops with the notice";

    // Escape gives a result of its own, so a caller can tell it from OK.
    AnswerNextModal<TvyDragDropNoticeForm>(
        [](TvyDragDropNoticeForm &AForm) { QTest::keyClick(&AForm, Qt::Key_Escape); });
    EXPECT_EQ(notice.ShowModal(), TvyDragDropNoticeForm::kModalResultClose);
    EXPECT_FALSE(notice.ImageFlickerTimer().isActive());
}

// The first move stores that the notice is not to be shown again, so the test has to start without
// a stored value. Moves are sent through the view's events, as the presenter receives them from a
// view.
TEST(PorttableEntryNotice, ThePresenterOpensTheNoticeBeforeTheFirstMoveOnly)
{
    const TemporaryHome home;
    TmtPGNFile areas;
    LoadInstalledAreas(areas);
    TvyDMService services;
    for (int i = 0; i < TvyDMService::kServiceCount; ++i) {
        TvyDistanceService &table = *services.DistanceServiceList()[std::size_t(i)];
        table.Initialize(i, &InstalledPorts(), &areas);
        table.Clear();
    }
    RecordingPortTableView view;
    TvyPanel background;
    TvyPanel panel;
    TvyPortTablePresenter presenter(nullptr, view, &background, &panel, &InstalledPorts(), services);
    const QStringList names = {QStringLiteral("Rotterdam"), QStringLiteral("Antwerp")};
    // Fills rows 0 and 1 through the presenter, so that there are two ports to swap.
    for (int row = 0; row < names.size(); ++row)
        view.OnChangedPort(&view, row, std::make_shared<TvyPortData>(InstalledPorts().GetPort(names[row])));

    int notices = 0;
    AnswerNextModal<TvyDragDropNoticeForm>([&notices](TvyDragDropNoticeForm &AForm) {
        ++notices;
        AForm.accept();
    });
    // The notice only comes first and does not replace the move: once it is accepted, Rotterdam
    // has gone from row 0 to row 1.
    view.OnMoveRow(&view, 0, 1);
    EXPECT_EQ(notices, 1);
    // The default passed is true, so false can only come from a value that was really stored.
    EXPECT_FALSE(TvyRegUtils::GetBoolean(QStringLiteral("ShowDragDropNotice"), true, DistanceRegistryKey()));
    EXPECT_EQ(services.ActiveDistanceService().PortItemArray()[1]->GetPortData()->GetName(),
              QStringLiteral("Rotterdam"));

    view.OnMoveRow(&view, 1, 0);
    // Leaves the event loop time to open a late notice before the count is checked again.
    QTest::qWait(100);
    EXPECT_EQ(notices, 1) << "the second move shows nothing";
    EXPECT_EQ(services.ActiveDistanceService().PortItemArray()[0]->GetPortData()->GetName(),
              QStringLiteral("Rotterdam"));
}
