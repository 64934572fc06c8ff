#pragma once

// The texts that windows, reports and shell commands show for the program's
// data: ports, positions, times at a time gap, distance units, routing-point
// history entries, route variants and server choices; and the few
// conversions that go with them. The text being typed in an editor is read
// beside the windows (vyViewUtilsForUI.h).
//
// Times are held in UTC; a time gap is an offset from UTC coded as
// hours.minutes (5.30 is 5 h 30 min, -3.45 is minus 3 h 45 min).

#include "DelphiNumerics.h"
#include "mtCustomPTDFile.h"
#include "mtTypes.h"
#include "vyTypes.h"

#include <QString>

#include <cstdint>

class TvyViewUtils
{
public:
    TvyViewUtils() = delete;

    // "+05:30", "-03:45", "GMT+09:00"; a gap of 0 is "+00:00".
    static QString GetGMTString(double ATimeGap, bool AShowGMT);
    // The UTC time moved by the gap, in the user's short date format followed
    // by " hh:mm"; empty for a time of 0 or less. With AShowTimeZone the
    // gap follows as " GMT+05:30".
    static QString GetDisplayTimeString(delphi::TDateTime AUtcTime, double ATimeGap, bool AShowTimeZone);
    static delphi::TDateTime UtcNow();
    // The parts of the UTC time moved by the gap.
    static void DecodeUtc(std::uint16_t &AYear, std::uint16_t &AMonth, std::uint16_t &ADay, std::uint16_t &AHour,
                          std::uint16_t &AMinute, std::uint16_t &ASecond, std::uint16_t &AMilliSecond,
                          delphi::TDateTime AUtcTime, double ATimeGap);
    // The UTC time of a local date and time at the gap. An impossible date or
    // time raises delphi::EConvertError.
    static delphi::TDateTime EncodeUtc(std::uint16_t AYear, std::uint16_t AMonth, std::uint16_t ADay,
                                       std::uint16_t AHour, std::uint16_t AMinute, std::uint16_t ASecond,
                                       std::uint16_t AMilliSecond, double ATimeGap);

    // "Tokyo (JP) [+09:00]", "Berth 5 [GMT-05:00]": the entry's name (the
    // position text for a position), a port's country and, unless the entry
    // is an area, its time gap when asked for.
    static QString GetDisplayPortName(const IvyPortData &APortData, bool AShowPortTimeGap, bool AShowFullCountryName);
    // The degree-minute-second text, latitude first, two blanks before the longitude.
    static QString GetDisplayCoordinatesName(const TvyrCoordinates &ACoordinates);
    static QString GetDisplayCoordinatesName(const TvyrCustomPort &ACustomPort);
    // The two halves of the custom port's position text; false, with both
    // empty, when the text does not split into exactly two.
    static bool GetDisplayCoordinatesName(const TvyrCustomPort &ACustomPort, QString &ALatitude, QString &ALongitude);

    // "NM", "MI", "KM", or "Nautical Mile", "Land Mile", "Kilometer".
    static QString GetDistanceUnitString(TvyeDistanceUnit ADistanceUnit, bool AFullName);
    static double ConvertDistanceByUnit(TvyeDistanceUnit ADistanceUnit, double ANMValue);

    static QString GetBypassOptionTitle(TmtBypassSECAType ABypassType);
    // The server choice; the test servers with their addresses from the
    // installation settings.
    static QString GetNetworkTypeString(TmtNetworkType ANetworkType);

    // The routing point's name without its " (RP)" ending; empty when the
    // file does not know the way point.
    static QString GetRPName(const TmtCustomPTDFile &APTD, std::int32_t AWPID);
    // "Suez Canal → Cape of Good Hope".
    static QString GetRPHistoryStr(const TmtCustomPTDFile &APTD, const TvyrRPHistory &ARPHistory);

    // True for a text of the digits 0 to 9 only, at least one.
    static bool IsNumberString(const QString &AValue);
};
