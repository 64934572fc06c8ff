#pragma once

// Time gaps, UTC and local times as text, month texts, edits of the program's
// dynamic arrays, a tolerant float comparison, and degree-minute and
// degree-minute-second values and texts, shared by the port table, the map, the
// views and the vessel code.
//
// A time gap is an offset from UTC in hours.minutes coding: 5.30 is five hours
// thirty minutes, -3.30 minus three hours thirty, never a fraction of an hour.
// A DM value codes degrees and minutes as D.MM (12.30 is 12 degrees 30 minutes),
// a DMS value degrees, minutes and seconds as D.MMSS; both carry the sign of the
// decimal value.

#include "DelphiNumerics.h"
#include "mtTypesForGlobe.h"

#include <QString>

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <stdexcept>
#include <type_traits>
#include <vector>

struct TmtVoyageData2;

class TmtCustomUtils
{
public:
    TmtCustomUtils() = delete;

    // The current UTC date and time from the system clock, to the millisecond.
    static delphi::TDateTime GetGMTTime();
    // The computer's offset from UTC in whole minutes, from the system's time zone now.
    static int LocalTimeGapMin();
    static double LocalTimeGap();
    static double MinToTimeGapHour(int ATimeGapMin);
    static int TimeGapToMin(double ATimeGap);

    // AGMTTime moved by the time gap and written by the date-time pattern
    // ATimeFormat ("yyyy-MM-dd HH:mm"); with ShowTimeZone " (GMT+05:30)" follows.
    // A time of 0 is no time and gives an empty text.
    static QString GetTimeStr(const QString &ATimeFormat, delphi::TDateTime AGMTTime, double ATimeGap,
                              bool ShowTimeZone);
    // "03-15" or "03/15" gives "Mar 15"; a month outside 1..12 gives an empty
    // text, a month that is not a number raises delphi::EConvertError.
    static QString MonthToString(const QString &DataStr);
    // The estimated arrival of a monitored voyage: now plus the legs not yet
    // passed at the voyage's speed; -1 without a speed.
    static delphi::TDateTime GetETA(const TmtVoyageData2 *AVoyageData);

    // Inserts Value before position Index; Index equal to the length appends.
    // An Index beyond the length raises std::out_of_range and leaves the array as it was.
    template <typename T>
    static void InsertInArray(std::vector<T> &ArrayValue, std::size_t Index, const std::type_identity_t<T> &Value)
    {
        if (Index > ArrayValue.size())
            throw std::out_of_range("Assertion failure");
        ArrayValue.insert(ArrayValue.begin() + static_cast<std::ptrdiff_t>(Index), Value);
    }

    // Removes the element at Index, keeping the order of the others. An Index
    // at or beyond the length (so any Index of an empty array) raises
    // std::out_of_range and leaves the array as it was.
    template <typename T>
    static void DeleteInArray(std::vector<T> &ArrayValue, std::size_t Index)
    {
        if (Index >= ArrayValue.size())
            throw std::out_of_range("Assertion failure");
        ArrayValue.erase(ArrayValue.begin() + static_cast<std::ptrdiff_t>(Index));
    }

    // True when the values are equal or differ by strictly less than AValueGap.
    static bool IsEqualFloat(long double AValue1, long double AValue2, long double AValueGap);

    static bool IsInIgnoredLocalECA(long double ALon, long double ALat);
    // True when any vertex of the area polygon lies in an ignored local ECA.
    template <typename TPolyDataRecord>
    requires requires(const TPolyDataRecord &ARecord)
    {
        {
            ARecord.Polygon
            } -> std::convertible_to<const std::vector<TGeoPoint> &>;
    }
    static bool IsInIgnoredLocalECA(const TPolyDataRecord &APolyDatas)
    {
        const std::vector<TGeoPoint> &polygon = APolyDatas.Polygon;
        return std::any_of(polygon.begin(), polygon.end(), [](const TGeoPoint &AVertex) {
            return IsInIgnoredLocalECA(AVertex.Longitude, AVertex.Latitude);
        });
    }

    static long double Decimal2DM(long double Value);
    static long double Decimal2DMS(long double Value);
    static long double DM2Decimal(long double Value);
    static long double DMS2Decimal(long double Value);

    // The position as degree-minute-second text, latitude first and LatLonSpace
    // blanks before the longitude: 35º 30' 00" N  139º 45' 00" E.
    static QString DecimalCoordToStr(long double Lat, long double Lon, int LatLonSpace = 2);
    static QString DecimalCoordToStr(const TGeoPoint &Coord);
};
