#pragma once

// The departure dialog "Calendar": date, hour, minute and time zone of a UTC
// time shown at a gap, with "Now". The time entered is handed back in UTC.

#include "DelphiNumerics.h"

#include <QDialog>

class QCalendarWidget;
class QLineEdit;
class QPushButton;
class TvyTimeZoneComboBox;

class TvyCalendarDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TvyCalendarDialog(QWidget *AOwner = nullptr);
    ~TvyCalendarDialog() override;

    // Fills the fields for the UTC time at the gap and shows the dialog at the
    // screen point; the modal result.
    int ShowModal(int ATop, int ALeft, double ATimeGap, delphi::TDateTime AGMTTime, const QString &ATitle);
    // Prepares the dialog as ShowModal does, without showing it.
    void Prepare(int ATop, int ALeft, double ATimeGap, delphi::TDateTime AGMTTime, const QString &ATitle);
    // The UTC time entered, the fields applied once more.
    delphi::TDateTime GetGMTTime();
    double TimeGap() const { return FTimeGap; }

    QCalendarWidget &Calendar() { return *mtPlannerCalendar; }
    TvyTimeZoneComboBox &TimeZoneBox() { return *vyTimeZoneComboBox; }
    QLineEdit &HourEdit() { return *mtcxceHour; }
    QLineEdit &MinuteEdit() { return *mtcxceMinute; }
    QPushButton &NowButton() { return *btnNow; }
    QPushButton &OkButton() { return *btnOK; }

protected:
    void showEvent(QShowEvent *AEvent) override;

private:
    void FillFields();
    void ApplyFields();
    void ZoneChosen();
    void HourTyped(const QString &AText);
    void MinuteTyped(const QString &AText);
    void NowClick();

    QCalendarWidget *mtPlannerCalendar;
    TvyTimeZoneComboBox *vyTimeZoneComboBox;
    QLineEdit *mtcxceHour;
    QLineEdit *mtcxceMinute;
    QPushButton *btnNow;
    QPushButton *btnOK;
    QPushButton *btnCancel;
    int FTop = 0;
    int FLeft = 0;
    double FTimeGap = 0.0;
    delphi::TDateTime FGMTTime = 0.0;
    bool FIsRefresh = false;
};
