#pragma once

// The dialogs that the port table's cells open (departure calendar, ECA
// options, passing points), and the one call that plugs the port-entry
// units into a port table frame.

#include "vyPortTableEntry.h"

#include <QObject>

class TvyPortFieldController;
class TvyPortTableFrame;

class TvyPortTableDialogs : public QObject, public IvyPortTableDialogs
{
    Q_OBJECT
public:
    explicit TvyPortTableDialogs(QObject *AOwner = nullptr) : QObject(AOwner) {}

    QSize CalendarDialogSize() const override;
    std::optional<delphi::TDateTime> ExecuteCalendar(const QPoint &ATopLeft, const QString &ATitle,
                                                     delphi::TDateTime AUtcTime, double ATimeGap) override;
    std::optional<TmteSECAOption> ExecuteSecaOptions(const QPoint &ATopLeft, const QString &APortName,
                                                     TmteSECAOption AOption) override;
    void ShowPassingPoints(const QString &ATitle, const QStringList &ARoutingPointNames) override;
};

// The port field controller, the dialogs and the 40 zones of the time-zone
// box for the frame; the frame owns what is made here.
TvyPortFieldController &InstallPortTableEntry(TvyPortTableFrame &AFrame);
