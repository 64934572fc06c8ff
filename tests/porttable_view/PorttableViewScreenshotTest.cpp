// Pictures of the port table in days and in hours on a port panel with its
// tabs, and a gallery of the program's own controls, for a reviewer's eye.
// Each picture is also checked for what a user would notice first.

#include "PorttableViewFixture.h"

#include "LoadProgressDig.h"
#include "mtProgressbar.h"
#include "mtWaitingView.h"
#include "mtcxButton.h"
#include "mtcxCheckbox.h"
#include "mtcxComboBox.h"
#include "mtcxCurrencyEdit.h"
#include "mtcxEditorToolTip.h"
#include "mtcxImage.h"
#include "mtcxLabel.h"
#include "mtcxMemo.h"
#include "mtcxSpinEdit.h"
#include "mtcxTextEdit.h"
#include "vyPanel.h"
#include "vyPortTableFrame.h"
#include "vyPortTableGrid.h"
#include "vyPortTableTabs.h"

#include <QImage>
#include <QPainter>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The port panel of the main window: the tabs above, the frame below, the
// panel's own controls over the frame's header strip.
class PortPanel
{
public:
    // The children belong to FPanel, which deletes them. The controls are created last because Qt
    // stacks later siblings on top, and they have to lie over the frame's header.
    PortPanel()
    {
        FPanel.setObjectName(QStringLiteral("pnPortTable"));
        FPanel.setAutoFillBackground(true);
        FPanel.resize(1100, 280);
        FTabs = new TvyPortTableTabs(&FPanel);
        FTabs->setGeometry(0, 0, 1100, 28);
        FFrame = new TvyPortTableFrame(&FPanel);
        FFrame->setGeometry(0, 28, 1100, FFrame->height());
        FFrame->SetTimeZoneEntries({{QStringLiteral(" GMT+09:00 Tokyo"), 9.0}});
        FControls = new TvyPortPanelControls(&FPanel);
    }

    // Can be called again on the same panel to change the time type.
    void Show(TvyeTimeType ATimeType)
    {
        const PortTableFixture fixture = MakePortTableFixture(ATimeType);
        FFrame->Refresh(fixture.Rows, fixture.Total, fixture.Options, false, false);
        // The refresh can change the frame's height with the number of rows, so frame and panel
        // are sized after it: 28 pixels of tabs, the frame, and 34 below.
        FFrame->setGeometry(0, 28, 1100, FFrame->height());
        FPanel.resize(1100, 28 + FFrame->height() + 34);
        FPanel.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&FPanel));
    }

    QWidget FPanel;
    TvyPortTableTabs *FTabs;
    TvyPortTableFrame *FFrame;
    TvyPortPanelControls *FControls;
};

// Pixels of the colour inside the rectangle of the picture.
int CountColour(const QImage &APicture, const QRect &ARect, const QColor &AColour)
{
    // Counts exact matches, so the blended edge pixels of smoothed text do not count. QRect's
    // bottom and right belong to the rectangle, hence <= in both loops.
    int count = 0;
    for (int y = ARect.top(); y <= ARect.bottom(); ++y)
        for (int x = ARect.left(); x <= ARect.right(); ++x)
            count += APicture.pixelColor(x, y) == AColour ? 1 : 0;
    return count;
}

} // namespace

TEST(PorttableViewScreenshots, TheFixtureTableInDaysAndInHours)
{
    // One panel serves both pictures, so the second also shows that switching from days to hours
    // leaves the layout intact.
    PortPanel panel;
    for (const auto &[type, name] :
         {std::pair{vyettDays, "porttable-days"}, std::pair{vyettHours, "porttable-hours"}}) {
        panel.Show(type);
        SaveScreenshot(panel.FPanel, QString::fromLatin1(name));
        const QImage picture = panel.FPanel.grab().toImage();
        TvyPortTableGrid &grid = panel.FFrame->Grid();
        const QRect distance = grid.visualRect(grid.model()->index(3, cxgcDistance));
        // The cell rectangle is relative to the grid's viewport and the picture to the panel, so
        // it is shifted by the viewport's place in the panel before counting.
        const QPoint origin = grid.viewport()->mapTo(&panel.FPanel, QPoint(0, 0));
        // Four pixel lines' worth of yellow is enough. That leaves room for the digits and lines
        // drawn over the cell but fails if the background has another colour.
        EXPECT_GT(CountColour(picture, distance.translated(origin), vycolor::Yellow), distance.width() * 4)
            << "the distance column is yellow";
    }
}

TEST(PorttableViewScreenshots, AGalleryOfTheControls)
{
    QWidget gallery;
    gallery.setAutoFillBackground(true);
    gallery.resize(760, 420);
    int y = 12;
    // Adds one captioned line and moves y down for the next. The controls are made without a
    // parent, and the gallery takes ownership of them here.
    const auto row = [&](const char *ACaption, QWidget *AControl, int AWidth = 180) {
        auto *caption = new TmtcxLabel(QString::fromLatin1(ACaption), &gallery);
        caption->setGeometry(12, y, 130, 24);
        AControl->setParent(&gallery);
        AControl->setGeometry(150, y, AWidth, AControl->sizeHint().height());
        // Uses the height the control really got, which a fixed height can make differ from its
        // size hint: the memo is 48 high and so takes 54, where a small control takes the minimum
        // of 30.
        y += std::max(30, AControl->height() + 6);
    };
    auto *label = new TmtcxLabel(QStringLiteral("Get Distance (F9)"), nullptr);
    label->PropertiesForMT().ForFlicker.SetDefaultTextColor(vycolor::LinkText);
    row("TmtcxLabel", label);
    row("TmtcxButton", new TmtcxButton(QStringLiteral("Simple Estimation"), nullptr));
    auto *combo = new TmtcxComboBox;
    combo->addItems({QStringLiteral("Days"), QStringLiteral("Hours")});
    row("TmtcxComboBox", combo, 100);
    auto *text = new TmtcxTextEdit;
    text->setText(QStringLiteral("Rotterdam"));
    row("TmtcxTextEdit", text);
    auto *currency = new TmtcxCurrencyEdit;
    currency->SetValue(12345.5);
    row("TmtcxCurrencyEdit", currency, 120);
    auto *spin = new TmtcxSpinEdit;
    spin->SetDecimalPlace(1);
    spin->setRange(0.1, 99);
    spin->setValue(14.5);
    row("TmtcxSpinEdit", spin, 80);
    auto *memo = new TmtcxMemo;
    memo->setPlainText(QStringLiteral("Remarks on the voyage\nsecond line"));
    memo->setFixedHeight(48);
    row("TmtcxMemo", memo);
    auto *check = new TmtcxCheckbox(QStringLiteral("SUEZ"));
    check->setChecked(true);
    row("TmtcxCheckbox", check, 100);
    auto *image = new TmtcxImage;
    // Drawn here, so the picture needs no image file.
    QPixmap picture(32, 32);
    picture.fill(QColor(52, 120, 200));
    image->SetPicture(picture);
    row("TmtcxImage", image, 32);
    auto *panel = new TvyPanel;
    panel->setFrameShape(QFrame::Box);
    panel->setFixedHeight(30);
    row("TvyPanel", panel, 180);

    gallery.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&gallery));
    gallery.activateWindow();
    // The tip is asked for after the window is exposed and active, so it belongs to a window that
    // is really in use.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&gallery));
    TmtcxEditorToolTip toolTip;
    text->ForEditorToolTip = &toolTip;
    text->ShowToolTip(QStringLiteral("Input port name or coordinates first."));

    auto *waitingHost = new QWidget(&gallery);
    // Starts at x 420, clear of the controls, which end at 330.
    waitingHost->setGeometry(420, 12, 330, 140);
    // A child added to a window that is already visible stays hidden until it is shown itself.
    waitingHost->show();
    TmtWaitingView waiting(waitingHost);
    waiting.Show(QStringLiteral("Please wait..."));
    waiting.ShowSubTitle(QStringLiteral("Signing in"));
    SaveScreenshot(gallery, QStringLiteral("controls-gallery"));
    // Checked after the picture is saved, so a failure here still leaves the gallery to look at.
    // The pointer is tested before it is used.
    ASSERT_NE(toolTip.Panel(), nullptr);
    EXPECT_TRUE(toolTip.Panel()->isVisible());

    TmtProgressBar progress;
    // Type and title are set before Show and the position after it, so the picture has a title and
    // a partly filled bar.
    progress.ProgressBarType = GettingUserDefine;
    progress.Title = QStringLiteral("Getting the sea-ice line");
    progress.Show(&gallery);
    progress.SetPosition(60);
    // The progress bar has a form of its own, which a picture of the gallery would not include.
    SaveScreenshot(progress.Form(), QStringLiteral("progress-window"));

    TLoadProgressForm load;
    // The maximum comes first, so that 35 is a position within 0 to 100.
    load.SetProcessMaxValue(100);
    load.SetProcessPosition(35);
    load.show();
    SaveScreenshot(load, QStringLiteral("load-progress"));
}
