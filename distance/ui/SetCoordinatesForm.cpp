/*
 * Runs a small dialog in which a coordinate is typed and a time zone follows its longitude. The
 * coordinate control reports longitude changes and keys through callbacks, and an event filter on
 * the zone box notices the user's own choice there. FCanChangeTZ joins the two: showing the dialog
 * turns the following on, a key or click on the zone box turns it off. OK closes the dialog only
 * when the coordinate control is filled in.
 */
#include "SetCoordinatesForm.h"

#include "DetachChildren.h"

#include "mtCoordinateEdit.h"
#include "mtUtils.h"
#include "mtUtilsForUI.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <cmath>

namespace {

// Gaps are doubles, so they are compared with a tolerance: 5.5 matches 5.5000000001 but not 5.51.
bool SameGap(double ALeft, double ARight)
{
    return std::abs(ALeft - ARight) < 1e-9;
}

} // namespace

TSetCoordinatesForm::TSetCoordinatesForm(QWidget *AOwner)
    : QDialog(AOwner, Qt::Tool),
      mtCoordinateEdit1(new TmtCoordinateEdit(this, true)),
      cbxTZ(new QComboBox(this)),
      btnOK(new QPushButton(QStringLiteral("OK"), this)),
      btnCancel(new QPushButton(QStringLiteral("Cancel"), this))
{
    setWindowTitle(QStringLiteral("Coordinates"));
    resize(251, 135);
    FillTimeZoneList(FTimeZoneStrings, QStringLiteral(" "));
    for (const TTimeZoneData &zone : FTimeZoneStrings)
        cbxTZ->addItem(zone.ZoneName, zone.TimeGap);
    // There is no break, so with several zones of gap 0 the last one is preselected.
    for (int i = 0; i < FTimeZoneStrings.size(); ++i) {
        if (FTimeZoneStrings.at(i).TimeGap == 0.0)
            cbxTZ->setCurrentIndex(i);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(mtCoordinateEdit1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(cbxTZ);
    bottom->addStretch();
    bottom->addWidget(btnOK);
    bottom->addWidget(btnCancel);
    layout->addLayout(bottom);

    cbxTZ->installEventFilter(this);
    mtCoordinateEdit1->OnChangeLongitude = [this](QObject *, double ALongitude) { LongitudeChanged(ALongitude); };
    mtCoordinateEdit1->OnKeyDown = [this](QObject *, QKeyEvent &AKey) { CoordinateKeyDown(AKey, false); };
    mtCoordinateEdit1->OnLonDirKeyDown = [this](QObject *, QKeyEvent &AKey) { CoordinateKeyDown(AKey, true); };
    connect(btnOK, &QPushButton::clicked, this, &TSetCoordinatesForm::OkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

double TSetCoordinatesForm::Latitude()
{
    return mtCoordinateEdit1->Latitude();
}

double TSetCoordinatesForm::Longitude()
{
    return mtCoordinateEdit1->Longitude();
}

void TSetCoordinatesForm::SetLatitude(double AValue)
{
    mtCoordinateEdit1->SetLatitude(AValue);
}

// Setting a longitude from code doesn't fire OnChangeLongitude, so the zone stays; call
// SetTimeZone() as well when it should match.
void TSetCoordinatesForm::SetLongitude(double AValue)
{
    mtCoordinateEdit1->SetLongitude(AValue);
}

double TSetCoordinatesForm::TimeZone() const
{
    return cbxTZ->currentData().toDouble();
}

void TSetCoordinatesForm::SetTimeZone(double AValue)
{
    // From the second entry on: "GMT-12:00" is never chosen by a stored gap or a longitude.
    for (int i = 1; i < cbxTZ->count(); ++i) {
        if (SameGap(cbxTZ->itemData(i).toDouble(), AValue)) {
            cbxTZ->setCurrentIndex(i);
            return;
        }
    }
}

// Each show turns the zone following on again, even after a choice made in an earlier show.
void TSetCoordinatesForm::showEvent(QShowEvent *AEvent)
{
    QDialog::showEvent(AEvent);
    if (FForceFocus)
        mtCoordinateEdit1->SetFocus();
    FCanChangeTZ = true;
}

bool TSetCoordinatesForm::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    const QEvent::Type type = AEvent->type();
    if (AWatched == cbxTZ && (type == QEvent::KeyPress || type == QEvent::MouseButtonPress))
        FCanChangeTZ = false; // the user's zone stays from now on
    return QDialog::eventFilter(AWatched, AEvent);
}

void TSetCoordinatesForm::OkClick()
{
    if (mtCoordinateEdit1->Valid()) {
        accept();
        return;
    }
    ShowInformationBox(QStringLiteral("Please input coordinates."), this);
}

// Zone changes made in code don't pass the event filter, so FCanChangeTZ stays on here and the
// next longitude is followed too.
void TSetCoordinatesForm::LongitudeChanged(double ALongitude)
{
    if (FCanChangeTZ)
        SetTimeZone(mtUtils::GetTimeGapByLongitude(ALongitude));
}

// Enter on the longitude direction box, the last field, counts as OK; in other fields it only
// moves the focus on. Escape goes through the button so that it takes the same path as a click.
void TSetCoordinatesForm::CoordinateKeyDown(QKeyEvent &AKey, bool ALongitudeDirection)
{
    if (AKey.key() == Qt::Key_Escape) {
        btnCancel->click();
        return;
    }
    if (ALongitudeDirection && (AKey.key() == Qt::Key_Return || AKey.key() == Qt::Key_Enter))
        OkClick();
}

TSetCoordinatesForm::~TSetCoordinatesForm()
{
    DetachChildren(*this);
}
