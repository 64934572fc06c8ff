#pragma once

// The coordinate and time-zone helpers of the user-interface procedures that
// the port entry, the coordinate dialog, the custom-port dialog and the
// time-zone boxes share: a position read from free text in six notations, a
// position written as degree-minute-second text, and the program's fixed
// list of 40 time zones. They hold no state.

#include "mtTypesForGlobe.h"

#include <QList>
#include <QString>

// One entry of the time-zone list: its text and its gap from UTC, coded as
// hours.minutes (5.45 is 5 h 45 min).
struct TTimeZoneData
{
    QString ZoneName;
    double TimeGap = 0.0;

    friend bool operator==(const TTimeZoneData &, const TTimeZoneData &) = default;
};
using TTimeZoneDataList = QList<TTimeZoneData>;

// True and the point when the whole text is one of the six notations (two
// decimal numbers; decimal degrees with hemisphere letters; degrees, minutes
// and seconds with letters after; degrees and decimal minutes; degrees and
// minutes or degrees, minutes and seconds with a letter or "-" before) and
// passes that notation's checks. False leaves the point as it was. Numbers
// are read with "." whatever the locale; the minute and second marks may be
// the prime signs or ' and ".
bool ParseCoordinateText(const QString &AText, TGeoPoint &APoint);

// "35º 30' 15\" N  139º 45' 30\" E": latitude first, two blanks between.
QString CoordToDMSText(double ALongitude, double ALatitude);

// Appends the 40 zones, "GMT-12:00" to "GMT+14:00", each as prefix + name.
void FillTimeZoneList(TTimeZoneDataList &AList, const QString &APrefix);

// The number written with "." as decimal mark whatever the locale; raises
// EConvertError for a text that is not one.
double ReadDotDecimal(const QString &AText);
