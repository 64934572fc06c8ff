#pragma once

// The four-row port table that the view suites show: a port, a position, an
// area and a custom port, then one empty row; its totals and options; and a
// recording stand-in for the cell dialogs.

#include "InstallationTestSupport.h"
#include "InstalledPorts.h"
#include "WidgetTestSupport.h"

#include "vyPortTableEntry.h"
#include "vyTypes.h"
#include "vyView.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

struct PortTableFixture
{
    TvyPortItemArray Rows;
    std::shared_ptr<TvyPortTableTotal> Total;
    TvyPortTableOptions Options;
};

// Departure of the first row: 2026-03-02 06:00 UTC.
inline constexpr double kFixtureDeparture = 46083.25;
PortTableFixture MakePortTableFixture(TvyeTimeType ATimeType = vyettDays);

// Answers the dialogs as told and remembers where and how they were opened.
class RecordingDialogs : public IvyPortTableDialogs
{
public:
    QSize CalendarDialogSize() const override { return {192, 225}; }
    std::optional<delphi::TDateTime> ExecuteCalendar(const QPoint &ATopLeft, const QString &ATitle,
                                                     delphi::TDateTime AUtcTime, double ATimeGap) override;
    std::optional<TmteSECAOption> ExecuteSecaOptions(const QPoint &ATopLeft, const QString &APortName,
                                                     TmteSECAOption AOption) override;
    void ShowPassingPoints(const QString &ATitle, const QStringList &ARoutingPointNames) override;

    std::optional<delphi::TDateTime> CalendarAnswer;
    std::optional<TmteSECAOption> SecaAnswer;

    int CalendarCalls = 0;
    QPoint CalendarAt;
    QString CalendarTitle;
    delphi::TDateTime CalendarTime = 0;
    double CalendarGap = 0;
    int SecaCalls = 0;
    QPoint SecaAt;
    QString SecaPortName;
    TmteSECAOption SecaShown = mtesoSECARagulation;
    QString PassingPointTitle;
    QStringList PassingPointNames;
};

// Saves a grab of the widget as a PNG in the build's screenshot folder.
void SaveScreenshot(QWidget &AWidget, const QString &AName);
