// The time-zone box, the departure calendar, the ECA options and the
// passing-point list, without a port table around them.

#include "TemporaryHome.h"

#include "mtCustomUtils.h"
#include "mtSECAOptions.h"
#include "vyCalendarDialog.h"
#include "vyPassingPointDialog.h"
#include "vyTimeZoneComboBox.h"
#include "vyViewUtils.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Lets the tests write plain int values; the casts narrow them to the 16-bit parameters of
// EncodeUtc.
delphi::TDateTime Utc(int AYear, int AMonth, int ADay, int AHour, int AMinute)
{
    return TvyViewUtils::EncodeUtc(std::uint16_t(AYear), std::uint16_t(AMonth), std::uint16_t(ADay),
                                   std::uint16_t(AHour), std::uint16_t(AMinute), 0, 0, 0.0);
}

// A TDateTime counts in days, so a minute is 1/1440 and kMinute / 60, used as tolerance below, is
// one second.
constexpr double kMinute = 1.0 / 1440;

} // namespace

// 100 is the gap that stands for port local time. A box without that entry answers it by selecting
// nothing, a box with it selects entry 0. A gap that belongs to no zone, such as -2.3, is ignored
// instead and the earlier choice stays.
TEST(PorttableEntryTimeZoneBox, ThePortLocalEntryIsOnlyInABoxThatAsksForIt)
{
    TvyTimeZoneComboBox box;
    ASSERT_EQ(box.count(), 40);
    EXPECT_EQ(box.GetTimeGap(), 0.0) << "nothing selected reads as UTC";
    box.SetTimeGap(100);
    EXPECT_EQ(box.currentIndex(), -1);
    box.SetTimeGap(5.45);
    EXPECT_EQ(box.currentText(), QStringLiteral(" GMT+05:45"));
    box.SetTimeGap(-2.3);
    EXPECT_EQ(box.currentText(), QStringLiteral(" GMT+05:45")) << "a gap of no zone leaves the choice";

    box.SetUsePortLocal(true);
    ASSERT_EQ(box.count(), 41);
    EXPECT_EQ(box.itemText(0), QStringLiteral(" Port Local Time"));
    box.SetTimeGap(100);
    EXPECT_EQ(box.currentIndex(), 0);
    EXPECT_EQ(box.TimeZoneInfoList().front().DisplayTimeType, vyedttPortLocal);
    // Taking the entry out again moves the other zones back up by one, so an index kept from
    // before the switch would point to another zone.
    box.SetUsePortLocal(false);
    EXPECT_EQ(box.count(), 40);
    EXPECT_EQ(box.itemText(0), QStringLiteral(" GMT-12:00"));
}

// 22:00 UTC on 31 March is 07:00 on 1 April nine hours ahead, so date and hour both differ from
// the stored time. Hour and minute are shown without a leading zero.
TEST(PorttableEntryCalendar, TheSameInstantIsShownInTheChosenZone)
{
    TvyCalendarDialog dialog;
    const delphi::TDateTime departure = Utc(2024, 3, 31, 22, 0);
    dialog.Prepare(10, 20, 9.0, departure, QStringLiteral("Departure"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Departure"));
    EXPECT_EQ(dialog.Calendar().selectedDate(), QDate(2024, 4, 1));
    EXPECT_EQ(dialog.HourEdit().text(), QStringLiteral("7"));
    EXPECT_EQ(dialog.MinuteEdit().text(), QStringLiteral("0"));
    // Choosing another zone rewrites the date and time shown and keeps the instant, so GetGMTTime
    // still returns the departure passed in.
    dialog.TimeZoneBox().SetTimeGap(0.0);
    EXPECT_EQ(dialog.Calendar().selectedDate(), QDate(2024, 3, 31));
    EXPECT_EQ(dialog.HourEdit().text(), QStringLiteral("22"));
    EXPECT_NEAR(dialog.GetGMTTime(), departure, kMinute / 60);
}

// The gap has to be split into hours and minutes before it is subtracted: 10:00 less 5:45 is
// 04:15. Taken as 5.45 decimal hours it would give 04:33.
TEST(PorttableEntryCalendar, ALocalTimeIsStoredAsUTCAtTheGap)
{
    TvyCalendarDialog dialog;
    dialog.Prepare(0, 0, 5.45, Utc(2024, 6, 1, 0, 0), QStringLiteral("Departure"));
    dialog.HourEdit().setText(QStringLiteral("10"));
    dialog.MinuteEdit().setText(QStringLiteral("00"));
    EXPECT_NEAR(dialog.GetGMTTime(), Utc(2024, 6, 1, 4, 15), kMinute / 60);

    // Across the month's end: 1 March 02:00 at +9 is 28 February 17:00 UTC.
    dialog.Calendar().setSelectedDate(QDate(2024, 3, 1));
    // The zone is changed before the hour is entered, because a change of zone converts the
    // fields. The 10:00 shown becomes 13:15 on the same day, so the date just selected stays.
    // 02:00 less nine hours is then 17:00 on the day before.
    dialog.TimeZoneBox().SetTimeGap(9.0);
    dialog.HourEdit().setText(QStringLiteral("2"));
    dialog.MinuteEdit().setText(QStringLiteral("0"));
    EXPECT_NEAR(dialog.GetGMTTime(), Utc(2024, 2, 29, 17, 0), kMinute / 60) << "2024 is a leap year";
}

// "24" is no hour, so the field is emptied and keeps the focus. "07" is complete and passes the
// focus to the minutes. It comes last because the final check needs the hour 7 still in the field.
TEST(PorttableEntryCalendar, TypedHoursAndMinutesMoveOnOrEmptyTheField)
{
    TvyCalendarDialog dialog;
    dialog.Prepare(0, 0, 0.0, Utc(2024, 6, 1, 0, 0), QStringLiteral("Departure"));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.activateWindow();
    for (const auto &[typed, kept, minuteFocused] : {std::tuple{"24", "", false}, std::tuple{"07", "07", true}}) {
        dialog.HourEdit().clear();
        dialog.HourEdit().setFocus();
        QTest::keyClicks(&dialog.HourEdit(), QString::fromLatin1(typed));
        EXPECT_EQ(dialog.HourEdit().text(), QString::fromLatin1(kept)) << typed;
        EXPECT_EQ(dialog.MinuteEdit().hasFocus(), minuteFocused) << typed;
    }
    dialog.MinuteEdit().clear();
    // 75 empties the minutes and the focus stays, so 30 can be typed straight away; being
    // complete, it moves the focus on to OK.
    QTest::keyClicks(&dialog.MinuteEdit(), QStringLiteral("75"));
    EXPECT_EQ(dialog.MinuteEdit().text(), QString());
    QTest::keyClicks(&dialog.MinuteEdit(), QStringLiteral("30"));
    EXPECT_TRUE(dialog.OkButton().hasFocus());
    EXPECT_NEAR(dialog.GetGMTTime(), Utc(2024, 6, 1, 7, 30), kMinute / 60);
}

// The dialog starts with a date long past, so a button that did nothing would fail. The clock is
// read before the click, and two minutes are allowed because the fields drop the seconds and time
// passes during the test.
TEST(PorttableEntryCalendar, NowShowsThePCsTimeInThePCsZone)
{
    TvyCalendarDialog dialog;
    dialog.Prepare(0, 0, 3.0, Utc(2000, 1, 1, 0, 0), QStringLiteral("Departure"));
    const delphi::TDateTime before = TvyViewUtils::UtcNow();
    dialog.NowButton().click();
    EXPECT_DOUBLE_EQ(dialog.TimeGap(), TmtCustomUtils::LocalTimeGap());
    EXPECT_NEAR(dialog.GetGMTTime(), before, 2 * kMinute) << "to the minute the fields hold";
}

TEST(PorttableEntrySecaOptions, ClickingAnItemsTextSelectsItAndCancelKeepsTheOption)
{
    TSECAOptionsForm form;
    form.SelectOption(mtesoSECARagulation);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QWidget &label = form.ItemLabel(mtesoInSECA);
    EXPECT_EQ(static_cast<QLabel &>(label).text(), QStringLiteral("Use ECA consumption at this port."));
    EXPECT_EQ(label.toolTip(),
              QStringLiteral("Calculate with ECA consumption and price even if this port is not regulated as ECA."));
    // The text is a label of its own and not part of a radio button, so a click on it has to be
    // passed on to the option it describes.
    QTest::mouseClick(&label, Qt::LeftButton);
    EXPECT_EQ(form.SelectedOption(), mtesoInSECA);

    TmtSECAOptions options;
    options.SECAOption = mtesoInSECAonComingRoute;
    options.PortName = QStringLiteral("Rotterdam");
    // ShowModal blocks in its own event loop, so the answer is scheduled beforehand and runs once
    // the dialog is open. It picks another option and then cancels, which shows that a choice
    // reaches SECAOption only when the dialog is accepted.
    QTimer::singleShot(50, [&options] {
        ASSERT_NE(options.Form(), nullptr);
        EXPECT_EQ(options.Form()->windowTitle(), QStringLiteral("ECA Options - Rotterdam"));
        options.Form()->SelectOption(mtesoSECARagulation);
        options.Form()->reject();
    });
    EXPECT_EQ(options.ShowModal(), QDialog::Rejected);
    EXPECT_EQ(options.SECAOption, mtesoInSECAonComingRoute);
    EXPECT_EQ(options.Form(), nullptr) << "the dialog exists only while shown";
}

// The function works on rectangles passed in, so different taskbars can be tried without a real
// one. The dialog is 140 high and at 1000 would reach 1140, below the monitor. With a taskbar at
// the bottom it ends at 1040 and so starts at 900; in the other rows it ends at 1080 and starts at
// 940. The left edge stays at 300.
TEST(PorttableEntrySecaOptions, ADialogNearTheBottomStaysAboveATaskbarAlongTheBottom)
{
    const QRect monitor(0, 0, 1920, 1080);
    const QRect dialog(300, 1000, 340, 140);
    const struct
    {
        const char *Taskbar;
        QRect Available;
        int Top;
    } cases[] = {{"bottom", QRect(0, 0, 1920, 1040), 1040 - 140},
                 {"none", monitor, 1080 - 140},
                 {"left", QRect(60, 0, 1860, 1080), 1080 - 140},
                 {"top", QRect(0, 40, 1920, 1040), 1080 - 140}};
    for (const auto &c : cases)
        EXPECT_EQ(TmtSECAOptions::KeepAboveTaskbar(dialog, monitor, c.Available), QPoint(300, c.Top)) << c.Taskbar;
    // This dialog ends at 200 + 140 = 340, far above 1040, so it is not pulled down to the taskbar
    // either.
    EXPECT_EQ(TmtSECAOptions::KeepAboveTaskbar(QRect(300, 200, 340, 140), monitor, QRect(0, 0, 1920, 1040)),
              QPoint(300, 200))
        << "a dialog well above the taskbar stays";
}

// Three names still give ten rows. The rows behind the names are numbered and have an item with
// empty text in the second column, so reading that cell does not meet a null pointer.
TEST(PorttableEntryPassingPoints, TenNumberedRowsAtLeastTheNamesFirst)
{
    TvyPassingPointDialog dialog;
    dialog.Prepare(
        {QStringLiteral("Dover Strait (RP)"), QStringLiteral("Ushant (RP)"), QStringLiteral("Gibraltar (RP)")},
        QStringLiteral("Rotterdam\nGenoa"));
    QTableWidget &grid = dialog.Grid();
    ASSERT_EQ(grid.rowCount(), 10);
    EXPECT_EQ(dialog.Title().text(), QStringLiteral("Rotterdam\nGenoa"));
    EXPECT_EQ(grid.item(0, 0)->text(), QStringLiteral("1"));
    EXPECT_EQ(grid.item(2, 1)->text(), QStringLiteral("Gibraltar (RP)"));
    EXPECT_EQ(grid.item(9, 0)->text(), QStringLiteral("10"));
    EXPECT_EQ(grid.item(3, 1)->text(), QString());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Passing Point (Routing Point)"));
    QStringList twelve;
    for (int i = 0; i < 12; ++i)
        twelve << QStringLiteral("RP %1").arg(i);
    // Preparing the same dialog again replaces the list in the grid already held by reference;
    // more than ten names add rows instead of being cut off.
    dialog.Prepare(twelve, QString());
    EXPECT_EQ(grid.rowCount(), 12);
}
