#pragma once

// What the port table frame borrows from the port-entry units: the port
// field controller with its suggestion list (the port-name column), and the
// dialogs its cells open (departure calendar, ECA options, passing points).
// The frame decides when and where they open; these only show and answer.

#include "DelphiNumerics.h"
#include "vyTypes.h"
#include "vyView.h"

#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

class QKeyEvent;
class QWidget;
class TmtPTDFile;

// The port field controller and its suggestion list.
class IvyPortFieldEntry
{
public:
    virtual ~IvyPortFieldEntry() = default;

    // A key in the grid (AEditorOpen false) or in the port name editor of the
    // row; true when the controller took it.
    virtual bool KeyDown(QKeyEvent &AKey, int ARow, bool AEditorOpen) = 0;
    // The text of the row's port name editor while it is typed.
    virtual void EditorTextChanged(int ARow, const QString &AText) = 0;
    virtual void PortNamePosted(int ARow, const QString &AText) = 0;
    virtual void HideList() = 0;
    // "&Find Port" of the port popup menu.
    virtual void FindPort(int ARow) = 0;
    // The Coordinates dialog for the row, opened at the given entry.
    virtual void EditCoordinates(int ARow, const TvyrCoordinates &ACoordinates) = 0;

    virtual void SetPTD(TmtPTDFile *APTD) = 0;
    virtual void SetCustomPorts(const TvyCustomPortArray &ACustomPorts) = 0;
    virtual void SetParentForListBox(QWidget *AParent) = 0;
    virtual QList<int> RecentlySelectedPortIDList() const = 0;
    virtual void SetRecentlySelectedPortIDList(const QList<int> &AValue) = 0;
};

// The choice of the ECA options dialog.
enum TmteSECAOption {
    mtesoSECARagulation,
    mtesoInSECA,
    mtesoInSECAonComingRoute,
};

TmteSECAOption ToSECAOptionsChoice(TvyeSECAOption AOption);
TvyeSECAOption FromSECAOptionsChoice(TmteSECAOption AChoice);

// The dialogs of the cells; each answers nothing when cancelled.
class IvyPortTableDialogs
{
public:
    virtual ~IvyPortTableDialogs() = default;

    virtual QSize CalendarDialogSize() const = 0;
    // The departure dialog at the screen point, for the UTC time shown at the gap.
    virtual std::optional<delphi::TDateTime> ExecuteCalendar(const QPoint &ATopLeft, const QString &ATitle,
                                                             delphi::TDateTime AUtcTime, double ATimeGap) = 0;
    // The ECA options dialog with its top-left corner at the screen point.
    virtual std::optional<TmteSECAOption> ExecuteSecaOptions(const QPoint &ATopLeft, const QString &APortName,
                                                             TmteSECAOption AOption) = 0;
    virtual void ShowPassingPoints(const QString &ATitle, const QStringList &ARoutingPointNames) = 0;
};
