// The hint window: where it goes near each edge of its parent, its size from
// the text, and when it shows, hides and keeps its hide timer.

#include "mtToolTips.h"

#include <QCursor>
#include <QFontMetrics>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

// Results are in the parent's coordinates. Normally the tip goes 10 right of and 20 below the
// pointer: (300, 200) gives 300 - 100 + 10 = 210 and 200 - 50 + 20 = 170. Flipped, its far edge
// meets the pointer: 380 - 100 - 120 = 160 across, or 270 - 50 - 26 = 194 down. For the narrow
// parent, 150 - 100 - 120 = -70 is raised to 0.
TEST(MtglobeToolTipsPlacement, RightOfAndBelowThePointerAndFlippedNearTheEdges)
{
    const QPoint origin(100, 50);
    const QSize parent(400, 300);
    const QSize tip(120, 26);
    struct TCase
    {
        const char *Where;
        QPoint Pointer;
        QPoint Expected;
    };
    // The two "just inside" rows sit a little before the flip: 357 + 120 + 22 = 499 does not
    // exceed 500, and 263 + 26 + 30 = 319 does not exceed 320. Both axes are decided separately,
    // and the corner row flips both.
    const TCase cases[] = {
        {"middle", {300, 200}, {210, 170}},
        {"near the left edge", {102, 200}, {12, 170}},
        {"near the top edge", {300, 52}, {210, 22}},
        // 100 + 400 < 380 + 120 + 22: opens to the left of the pointer.
        {"near the right edge", {380, 200}, {160, 170}},
        {"just inside the right margin", {357, 200}, {267, 170}},
        // 50 + 300 - 30 < 270 + 26 + 30: opens above the pointer.
        {"near the bottom edge", {300, 270}, {210, 194}},
        {"just inside the bottom margin", {300, 263}, {210, 233}},
        {"bottom right corner", {480, 330}, {260, 254}},
    };
    for (const TCase &entry : cases)
        EXPECT_EQ(TmtToolTips::Placement(entry.Pointer, origin, parent, tip), entry.Expected) << entry.Where;

    // A parent narrower than the tip: flipped left, but never left of 0.
    EXPECT_EQ(TmtToolTips::Placement({150, 100}, origin, QSize(100, 300), tip), QPoint(0, 70));
}

TEST(MtglobeToolTips, SizesItselfToTheTextAndHidesAfterItsTimer)
{
    QWidget parent;
    parent.resize(400, 300);
    parent.show();
    TmtToolTips tips(&parent);
    // The size before any text has been shown.
    EXPECT_EQ(tips.size(), QSize(180, 30));
    EXPECT_TRUE(tips.isHidden());
    EXPECT_FALSE(tips.HideTimerActive());

    tips.ShowToolTips(QStringLiteral("   "), Qt::black);
    EXPECT_TRUE(tips.isHidden()) << "a blank hint changes nothing";

    // The tip is placed from the cursor's position, so the pointer is first put over the parent.
    QCursor::setPos(parent.mapToGlobal(QPoint(50, 40)));
    const QString hint = QStringLiteral("Rotterdam");
    tips.ShowToolTips(hint, QColor(Qt::red));
    // isHidden reports the tip's own state, whereas isVisible would also depend on its parent
    // being shown.
    ASSERT_FALSE(tips.isHidden());
    EXPECT_TRUE(tips.HideTimerActive());
    // findChildren lists the labels in order of creation, and the second one carries the hint
    // text.
    const auto *label = tips.findChildren<QLabel *>().at(1);
    EXPECT_EQ(label->text(), hint);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(tips.width(), TmtToolTips::BulbSize + label->width() + 17);
    EXPECT_EQ(tips.height(), label->height() + 10);
    // Asks for the cursor's position again instead of reusing the point set above, so the check
    // holds even on a platform that does not move the pointer.
    EXPECT_EQ(tips.pos(),
              TmtToolTips::Placement(QCursor::pos(), parent.mapToGlobal(QPoint(0, 0)), parent.size(), tips.size()));

    tips.SetEnable(false);
    // The tip is still showing from before, so this call has to hide it and not merely decline to
    // show it.
    tips.ShowToolTips(hint, Qt::black);
    EXPECT_TRUE(tips.isHidden()) << "a disabled tooltip hides itself";

    tips.SetEnable(true);
    tips.HideToolTips();
    // Without a parent there is no area to place the tip in.
    TmtToolTips orphan;
    orphan.ShowToolTips(hint, Qt::black);
    EXPECT_TRUE(orphan.isHidden()) << "no parent, nothing shown";
}

TEST(MtglobeToolTips, TwoColumnsHaveAColonForEachLineOfTheLongerColumn)
{
    QWidget parent;
    parent.resize(400, 300);
    TmtToolTips tips(&parent);
    // Three lines on the left and one on the right, so the colon column must take its line count
    // from the longer side.
    tips.ShowToolTips(QStringLiteral("Port\nCountry\nCode"), QStringLiteral("Rotterdam"), Qt::black);
    const QList<QLabel *> labels = tips.findChildren<QLabel *>();
    ASSERT_EQ(labels.size(), 4);
    const QLabel &hint = *labels.at(1);
    const QLabel &colon = *labels.at(2);
    const QLabel &value = *labels.at(3);
    EXPECT_EQ(colon.text(), QStringLiteral(":\n:\n:"));
    EXPECT_EQ(colon.x(), hint.x() + hint.width() + 3);
    EXPECT_EQ(value.x(), colon.x() + colon.width() + 3);
    // Of the 22 pixels, 3 + 3 are the gaps on either side of the colon column, and the remaining
    // 16 lie outside the columns.
    EXPECT_EQ(tips.width(), TmtToolTips::BulbSize + hint.width() + colon.width() + value.width() + 22);

    // Hidden first, so that the next check shows the call left it hidden and did not just find an
    // old tip.
    tips.HideToolTips();
    tips.ShowToolTips(QStringLiteral("Port"), QStringLiteral(" "), Qt::black);
    EXPECT_TRUE(tips.isHidden()) << "both columns must have text";
}

} // namespace
