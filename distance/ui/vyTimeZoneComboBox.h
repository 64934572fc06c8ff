#pragma once

// The time-zone box of the port table's footer and the calendar dialog: the
// 40 zones of the program's list and, when asked for, the port-local entry
// (gap 100, a marker and never an offset) before them.

#include "vyTypes.h"

#include <QComboBox>
#include <QList>

// One entry of the box.
struct TvyrTimeZoneInfo
{
    TvyeDisplayTimeType DisplayTimeType = vyedttUTC;
    QString Name;
    double TimeGap = 0.0;
};

class TvyTimeZoneComboBox : public QComboBox
{
    Q_OBJECT
public:
    static constexpr double kPortLocalGap = 100.0;

    explicit TvyTimeZoneComboBox(QWidget *AParent = nullptr);

    bool UsePortLocal() const { return FUsePortLocal; }
    void SetUsePortLocal(bool AValue);
    // The selected entry's gap; 0 (UTC) while none is selected, as when the
    // PC's own gap is none of the 40 zones.
    double GetTimeGap() const;
    // Selects the first entry with that gap; without one the selection stays.
    void SetTimeGap(double AValue);
    const QList<TvyrTimeZoneInfo> &TimeZoneInfoList() const { return FTimeZoneInfoList; }

private:
    void RebuildItems();

    QList<TvyrTimeZoneInfo> FTimeZoneInfoList;
    bool FUsePortLocal = false;
};
