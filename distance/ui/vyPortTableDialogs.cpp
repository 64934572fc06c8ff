/*
 * Runs the table's dialogs modally on the stack and turns each outcome into an optional, so that
 * cancelling yields nullopt and the caller has nothing to apply. One further function plugs the
 * controller, these dialogs and the zones into a frame.
 */
#include "vyPortTableDialogs.h"

#include "mtCoordinateText.h"
#include "mtSECAOptions.h"
#include "vyCalendarDialog.h"
#include "vyPassingPointDialog.h"
#include "vyPortFieldController.h"
#include "vyPortTableFrame.h"

#include <QApplication>

QSize TvyPortTableDialogs::CalendarDialogSize() const
{
    TvyCalendarDialog dialog;
    return dialog.sizeHint();
}

std::optional<delphi::TDateTime> TvyPortTableDialogs::ExecuteCalendar(const QPoint &ATopLeft, const QString &ATitle,
                                                                      delphi::TDateTime AUtcTime, double ATimeGap)
{
    TvyCalendarDialog dialog(QApplication::activeWindow());
    // The point's y goes first, because this dialog takes top before left.
    if (dialog.ShowModal(ATopLeft.y(), ATopLeft.x(), ATimeGap, AUtcTime, ATitle) != QDialog::Accepted)
        return std::nullopt;
    return dialog.GetGMTTime();
}

std::optional<TmteSECAOption> TvyPortTableDialogs::ExecuteSecaOptions(const QPoint &ATopLeft, const QString &APortName,
                                                                      TmteSECAOption AOption)
{
    TmtSECAOptions options;
    // The option, place and name must be set before ShowModal; the user's choice is read back from
    // the same SECAOption field, and only after acceptance.
    options.SECAOption = AOption;
    options.Left = ATopLeft.x();
    options.Top = ATopLeft.y();
    options.PortName = APortName;
    if (options.ShowModal() != QDialog::Accepted)
        return std::nullopt;
    return options.SECAOption;
}

void TvyPortTableDialogs::ShowPassingPoints(const QString &ATitle, const QStringList &ARoutingPointNames)
{
    TvyPassingPointDialog dialog(QApplication::activeWindow());
    dialog.ShowModal(ARoutingPointNames, ATitle);
}

TvyPortFieldController &InstallPortTableEntry(TvyPortTableFrame &AFrame)
{
    auto *controller = new TvyPortFieldController(AFrame);
    AFrame.SetPortFieldEntry(controller);
    AFrame.SetDialogs(new TvyPortTableDialogs(&AFrame));
    // The frame puts its own port local entry ahead of these zones, so the list holds real zones
    // alone.
    TTimeZoneDataList zones;
    FillTimeZoneList(zones, QStringLiteral(" "));
    QList<QPair<QString, double>> entries;
    for (const TTimeZoneData &zone : zones)
        entries.append({zone.ZoneName, zone.TimeGap});
    AFrame.SetTimeZoneEntries(entries);
    return *controller;
}
