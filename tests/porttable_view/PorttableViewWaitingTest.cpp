// The busy views: the waiting overlay's size and place, the progress
// window's title and gauge, and the load window's repaint step.

#include "WidgetTestSupport.h"

#include "LoadProgressDig.h"
#include "mtProgressbar.h"
#include "mtWaitingView.h"
#include "mtcxLabel.h"

#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>

#include <gtest/gtest.h>

// The overlay takes its place from the owner's size: in 800 x 600 a view of 250 x 80 stands at x
// 275 and at y 240, the centred 260 less 20. Showing it again with a longer title measures the
// same view anew, and hiding it also stops the activity indicator.
TEST(PorttableViewWaiting, AShortTitleKeepsTheViewAt250AndALongOneWidensIt)
{
    QWidget owner;
    owner.resize(800, 600);
    TmtWaitingView view(&owner);
    view.Show(QStringLiteral("Please wait..."));
    EXPECT_TRUE(view.Active());
    EXPECT_EQ(view.width(), 250);
    EXPECT_EQ(view.height(), 80);
    EXPECT_EQ(view.pos(), QPoint((800 - 250) / 2, (600 - 80) / 2 - 20)) << "20 pixels above the centre";
    EXPECT_TRUE(view.Frame().dxActivityIndicator->Active());

    const QString title = QStringLiteral("Analysing the bypass of the emission control areas...");
    view.Show(title);
    const QFont font = view.Frame().lblTitle->font();
    // Measured with the label's own font, so the expected width holds whatever font the platform
    // supplies. 76 and 30 are the pixels added to the text.
    EXPECT_EQ(view.width(), QFontMetrics(font).horizontalAdvance(title) + 76 + 30);
    // The left edge is rounded, not cut: a view 401 pixels wide leaves 399, and half of that,
    // 199.5, gives 200.
    EXPECT_EQ(view.x(), static_cast<int>(std::lround((800 - view.width()) / 2.0)));

    view.Hide();
    EXPECT_FALSE(view.Active());
    EXPECT_FALSE(view.isVisible());
    EXPECT_FALSE(view.Frame().dxActivityIndicator->Active());
}

TEST(PorttableViewWaiting, TheSubTitleShowsOnlyForABlankFreeText)
{
    QWidget owner;
    owner.resize(400, 300);
    TmtWaitingView view(&owner);
    view.Show(QStringLiteral("Please wait..."));
    // The spaces at both ends are trimmed before the text is shown. The later text of three spaces
    // trims to nothing, which hides the label and empties it.
    view.ShowSubTitle(QStringLiteral("  Loading vessels  "));
    TmtcxLabel &subTitle = *view.Frame().lblSubTitle;
    EXPECT_FALSE(subTitle.isHidden());
    EXPECT_EQ(subTitle.text(), QStringLiteral("Loading vessels"));
    // The label fills the frame less 45 and 35 pixels, so a frame 250 wide leaves it 170.
    EXPECT_EQ(subTitle.width(), view.Frame().width() - 45 - 35);
    view.ShowSubTitle(QStringLiteral("   "));
    EXPECT_TRUE(subTitle.isHidden());
    EXPECT_EQ(subTitle.text(), QString());
}

TEST(PorttableViewWaiting, TheProgressWindowCutsALongTitleAndNeverShowsANegativePosition)
{
    QWidget owner;
    owner.setGeometry(100, 100, 1000, 700);
    TmtProgressBar bar;
    bar.Title = QStringLiteral("Getting the vessels");
    bar.Show(&owner);
    TProgressbarForm &form = bar.Form();
    EXPECT_TRUE(bar.Visible());
    EXPECT_EQ(form.ProgressTitle->text(), bar.Title) << "a short title shows whole";
    EXPECT_EQ(form.imgGetData->x(), form.ProgressTitle->x() - 40);
    // The window is centred on the owner: the owner's centre is (600, 450), and taking off 215 and
    // 48 gives (385, 402).
    EXPECT_EQ(form.pos(), QPoint(100 + 500 - 215, 100 + 350 - 48));

    // A position below the range is raised to 0 before it reaches the gauge.
    bar.SetPosition(-5);
    EXPECT_EQ(form.ProgressBar->value(), 0);
    bar.SetPosition(40);
    EXPECT_EQ(bar.Position(), 40);

    // Far too wide for the window, so Show has to cut it. The Title property keeps the full text,
    // which is why the shown length can be compared with it.
    bar.Title = QString(120, QLatin1Char('W'));
    bar.Show(&owner);
    const QString shown = form.ProgressTitle->text();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("..."))) << shown.toStdString();
    EXPECT_LT(shown.size(), bar.Title.size());
    // The cut leaves the text without its three dots under 343 pixels, so the dots are chopped off
    // before measuring.
    EXPECT_LT(QFontMetrics(form.ProgressTitle->font()).horizontalAdvance(shown.chopped(3)), 393 - 40 - 10);

    // For this type the title is dropped whatever Title holds, and the picture moves to x 107 in
    // the space it leaves.
    bar.ProgressBarType = GettingDistance;
    bar.Show(&owner);
    EXPECT_EQ(form.ProgressTitle->text(), QString());
    // Asks for the label's own state relative to the form, so the answer does not depend on the
    // form being on screen.
    EXPECT_FALSE(form.ProgressTitle->isVisibleTo(&form));
    EXPECT_EQ(form.imgGetData->x(), 215 - 108) << "the picture is centred";
    bar.Hide();
    EXPECT_FALSE(bar.Visible());
}

TEST(PorttableViewWaiting, TheLoadWindowRepaintsAboutOneHundredAndFiftyTimes)
{
    TLoadProgressForm form;
    form.SetProcessMaxValue(1500);
    // 1500 positions over about 150 repaints make a step of 10, so positions 10, 20 and so on up
    // to 1500 repaint at once.
    EXPECT_EQ(form.RepaintStep(), 10);
    for (int i = 1; i <= 1500; ++i)
        form.SetProcessPosition(i);
    EXPECT_EQ(form.ImmediateRepaints(), 150);

    TLoadProgressForm small;
    // 74 / 150 is below a half and comes to 0. Such a step gives no positions in between to
    // repaint at, which leaves the maximum as the one that does.
    small.SetProcessMaxValue(74);
    EXPECT_EQ(small.RepaintStep(), 0);
    for (int i = 1; i <= 74; ++i)
        small.SetProcessPosition(i);
    EXPECT_EQ(small.ImmediateRepaints(), 1) << "only at the maximum";

    small.SetProcessTitle(QStringLiteral("Arranging Vessels"));
    EXPECT_EQ(small.ProcessTitle(), QStringLiteral("Arranging Vessels"));
}
