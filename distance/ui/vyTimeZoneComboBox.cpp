/*
 * Keeps a list of zones and the combo box items in the same order, so the current index addresses
 * both. Switching the port-local entry on or off changes the front of the list and rebuilds the
 * items, which drops the selection.
 */
#include "vyTimeZoneComboBox.h"

#include "mtCoordinateText.h"

#include <cmath>

TvyTimeZoneComboBox::TvyTimeZoneComboBox(QWidget *AParent) : QComboBox(AParent)
{
    setEditable(false);
    TTimeZoneDataList zones;
    FillTimeZoneList(zones, QStringLiteral(" "));
    for (const TTimeZoneData &zone : zones)
        FTimeZoneInfoList.append({vyedttUTC, zone.ZoneName, zone.TimeGap});
    RebuildItems();
}

void TvyTimeZoneComboBox::SetUsePortLocal(bool AValue)
{
    if (AValue == FUsePortLocal)
        return;
    FUsePortLocal = AValue;
    // The early return above guarantees that the first entry is the port-local one whenever it is
    // removed.
    if (AValue)
        FTimeZoneInfoList.prepend({vyedttPortLocal, QStringLiteral(" Port Local Time"), kPortLocalGap});
    else
        FTimeZoneInfoList.removeFirst();
    RebuildItems();
}

double TvyTimeZoneComboBox::GetTimeGap() const
{
    const int index = currentIndex();
    return index >= 0 && index < FTimeZoneInfoList.size() ? FTimeZoneInfoList.at(index).TimeGap : 0.0;
}

void TvyTimeZoneComboBox::SetTimeGap(double AValue)
{
    for (int i = 0; i < FTimeZoneInfoList.size(); ++i) {
        // Tolerates rounding, so a computed gap still finds its entry.
        if (std::abs(FTimeZoneInfoList.at(i).TimeGap - AValue) < 1e-9) {
            setCurrentIndex(i);
            return;
        }
    }
}

void TvyTimeZoneComboBox::RebuildItems()
{
    // Keeps the rebuild from raising index changes.
    const QSignalBlocker blocker(this);
    clear();
    for (const TvyrTimeZoneInfo &zone : FTimeZoneInfoList)
        addItem(zone.Name, zone.TimeGap);
    setCurrentIndex(-1);
}
