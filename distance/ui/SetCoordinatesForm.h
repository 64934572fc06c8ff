#pragma once

// The "Coordinates" dialog: a coordinate control and a time-zone choice
// that follows the typed longitude until the user touches the zone box.

#include "mtCoordinateText.h"

#include <QDialog>

class QComboBox;
class QPushButton;
class TmtCoordinateEdit;

class TSetCoordinatesForm : public QDialog
{
    Q_OBJECT
public:
    explicit TSetCoordinatesForm(QWidget *AOwner = nullptr);
    ~TSetCoordinatesForm() override;

    double Latitude();
    double Longitude();
    void SetLatitude(double AValue);
    void SetLongitude(double AValue);
    // The gap of the selected zone.
    double TimeZone() const;
    // Selects the first zone from the second on with that gap; else nothing changes.
    void SetTimeZone(double AValue);
    void SetForceFocus(bool AValue) { FForceFocus = AValue; }

    TmtCoordinateEdit &CoordinateEdit() { return *mtCoordinateEdit1; }
    QComboBox &TimeZoneBox() { return *cbxTZ; }
    QPushButton &OkButton() { return *btnOK; }
    QPushButton &CancelButton() { return *btnCancel; }
    bool CanChangeTimeZone() const { return FCanChangeTZ; }

protected:
    void showEvent(QShowEvent *AEvent) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void OkClick();
    void LongitudeChanged(double ALongitude);
    void CoordinateKeyDown(QKeyEvent &AKey, bool ALongitudeDirection);

    TmtCoordinateEdit *mtCoordinateEdit1;
    QComboBox *cbxTZ;
    QPushButton *btnOK;
    QPushButton *btnCancel;
    TTimeZoneDataList FTimeZoneStrings;
    bool FCanChangeTZ = false;
    bool FForceFocus = false;
};
