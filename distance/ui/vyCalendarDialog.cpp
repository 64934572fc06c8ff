/*
 * Lets the user pick an instant as a date, hour and minute in a chosen time zone. FGMTTime holds
 * the instant in UTC and FTimeGap the zone; FillFields() turns the two into widget contents and
 * ApplyFields() turns the widgets back into FGMTTime. FIsRefresh keeps the first from setting off
 * the second through the widgets' signals. Prepare() must set the state before the dialog is shown
 * or read, and GetGMTTime() gives the result.
 */
#include "vyCalendarDialog.h"

#include "DetachChildren.h"

#include "mtCustomUtils.h"
#include "vyTimeZoneComboBox.h"
#include "vyViewUtils.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace {

QLineEdit *TwoDigitEdit(QWidget *AParent)
{
    auto *edit = new QLineEdit(AParent);
    edit->setMaxLength(2);
    edit->setFixedWidth(32);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    return edit;
}

} // namespace

TvyCalendarDialog::TvyCalendarDialog(QWidget *AOwner)
    : QDialog(AOwner),
      mtPlannerCalendar(new QCalendarWidget(this)),
      vyTimeZoneComboBox(new TvyTimeZoneComboBox(this)),
      mtcxceHour(TwoDigitEdit(this)),
      mtcxceMinute(TwoDigitEdit(this)),
      btnNow(new QPushButton(QStringLiteral("Now"), this)),
      btnOK(new QPushButton(QStringLiteral("OK"), this)),
      btnCancel(new QPushButton(QStringLiteral("Cancel"), this))
{
    setWindowTitle(QStringLiteral("Calendar"));
    mtPlannerCalendar->setFixedSize(192, 170);
    mtPlannerCalendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->addWidget(mtPlannerCalendar);
    layout->addWidget(vyTimeZoneComboBox);
    auto *time = new QHBoxLayout;
    time->addWidget(mtcxceHour);
    time->addWidget(new QLabel(QStringLiteral(":"), this));
    time->addWidget(mtcxceMinute);
    time->addStretch();
    time->addWidget(btnNow);
    layout->addLayout(time);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    connect(vyTimeZoneComboBox, &QComboBox::currentIndexChanged, this, &TvyCalendarDialog::ZoneChosen);
    connect(mtcxceHour, &QLineEdit::textEdited, this, &TvyCalendarDialog::HourTyped);
    connect(mtcxceMinute, &QLineEdit::textEdited, this, &TvyCalendarDialog::MinuteTyped);
    // editingFinished comes on Enter or when the focus leaves, so a half-typed value isn't applied
    // at each keystroke.
    connect(mtcxceHour, &QLineEdit::editingFinished, this, &TvyCalendarDialog::ApplyFields);
    connect(mtcxceMinute, &QLineEdit::editingFinished, this, &TvyCalendarDialog::ApplyFields);
    connect(mtcxceHour, &QLineEdit::returnPressed, mtcxceMinute, [this] { mtcxceMinute->setFocus(); });
    connect(mtcxceMinute, &QLineEdit::returnPressed, btnOK, [this] { btnOK->setFocus(); });
    connect(mtPlannerCalendar, &QCalendarWidget::selectionChanged, this, &TvyCalendarDialog::ApplyFields);
    connect(btnNow, &QPushButton::clicked, this, &TvyCalendarDialog::NowClick);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Push buttons in a dialog are auto-default, so Enter in a field would otherwise press one as
    // well as move the focus.
    btnNow->setAutoDefault(false);
    btnOK->setAutoDefault(false);
    btnCancel->setAutoDefault(false);
}

void TvyCalendarDialog::Prepare(int ATop, int ALeft, double ATimeGap, delphi::TDateTime AGMTTime, const QString &ATitle)
{
    setWindowTitle(ATitle);
    mtPlannerCalendar->setLocale(QLocale());
    FTop = ATop;
    FLeft = ALeft;
    FTimeGap = ATimeGap;
    FGMTTime = AGMTTime;
    FillFields();
}

int TvyCalendarDialog::ShowModal(int ATop, int ALeft, double ATimeGap, delphi::TDateTime AGMTTime,
                                 const QString &ATitle)
{
    // setParent() without flags would turn the dialog into a plain child inside the active window;
    // passing its current flags keeps it a window.
    if (QWidget *active = QApplication::activeWindow(); active != nullptr && active != this)
        setParent(active, windowFlags());
    Prepare(ATop, ALeft, ATimeGap, AGMTTime, ATitle);
    return exec();
}

void TvyCalendarDialog::showEvent(QShowEvent *AEvent)
{
    QDialog::showEvent(AEvent);
    move(FLeft, FTop);
    mtcxceHour->setFocus();
}

void TvyCalendarDialog::FillFields()
{
    // setSelectedDate() emits selectionChanged while the hour and minute still hold their old
    // values; without the flag ApplyFields() would overwrite FGMTTime from that mix.
    FIsRefresh = true;
    vyTimeZoneComboBox->SetTimeGap(FTimeGap);
    std::uint16_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
    TvyViewUtils::DecodeUtc(year, month, day, hour, minute, second, millisecond, FGMTTime, FTimeGap);
    mtPlannerCalendar->setSelectedDate(QDate(year, month, day));
    mtcxceHour->setText(QString::number(hour));
    mtcxceMinute->setText(QString::number(minute));
    FIsRefresh = false;
}

void TvyCalendarDialog::ApplyFields()
{
    if (FIsRefresh)
        return;
    const QDate date = mtPlannerCalendar->selectedDate();
    // An empty field reads as 0, so an empty hour with minute "7" gives 00:07.
    const auto hour = std::uint16_t(mtcxceHour->text().toUInt());
    const auto minute = std::uint16_t(mtcxceMinute->text().toUInt());
    // A field out of range leaves the last applied time in place.
    if (!date.isValid() || hour > 23 || minute > 59)
        return;
    // Seconds are dropped: 10:15:42 becomes 10:15:00 once the fields are applied.
    FGMTTime = TvyViewUtils::EncodeUtc(std::uint16_t(date.year()), std::uint16_t(date.month()),
                                       std::uint16_t(date.day()), hour, minute, 0, 0, FTimeGap);
}

delphi::TDateTime TvyCalendarDialog::GetGMTTime()
{
    // Takes up valid fields that were edited without an editingFinished signal since.
    ApplyFields();
    return FGMTTime;
}

// FillFields() rewrites the fields from FGMTTime, so typed values must be applied first;
// editingFinished does that when the focus moves to the zone box.
void TvyCalendarDialog::ZoneChosen()
{
    if (FIsRefresh)
        return;
    // The same instant shown in the new zone.
    FTimeGap = vyTimeZoneComboBox->GetTimeGap();
    FillFields();
}

void TvyCalendarDialog::HourTyped(const QString &AText)
{
    if (FIsRefresh)
        return;
    // Two digits complete the hour: "23" moves on to the minutes, "7" waits for more and "24" is
    // cleared. clear() doesn't emit textEdited, so this slot isn't entered again.
    const int hour = AText.toInt();
    if (hour < 0 || hour > 23)
        mtcxceHour->clear();
    else if (AText.size() == 2)
        mtcxceMinute->setFocus();
}

void TvyCalendarDialog::MinuteTyped(const QString &AText)
{
    if (FIsRefresh)
        return;
    // As with the hour, "45" moves on to OK and "75" is cleared.
    const int minute = AText.toInt();
    if (minute < 0 || minute > 59)
        mtcxceMinute->clear();
    else if (AText.size() == 2)
        btnOK->setFocus();
}

void TvyCalendarDialog::NowClick()
{
    // The zone goes back to the local one as well; both values must be set before FillFields()
    // reads them.
    FGMTTime = TvyViewUtils::UtcNow();
    FTimeGap = TmtCustomUtils::LocalTimeGap();
    FillFields();
}

TvyCalendarDialog::~TvyCalendarDialog()
{
    DetachChildren(*this);
}
