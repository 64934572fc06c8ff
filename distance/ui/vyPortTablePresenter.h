#pragma once

// Connects the port table view with the active port table: every view event
// becomes one call on the distance service that is active at that moment,
// and the notifications of the active table, the custom-port service and the
// option object become view calls. It keeps no table data: after each change
// the view gets the active table's rows, totals and options again.

#include "vyCustomPresenter.h"
#include "vyTypes.h"

#include <functional>

class IvyPortTableView;
class TmtPTDFile;
class TvyDistanceService;
class TvyDMService;
class TvyPanel;

class TvyPortTablePresenter : public TvyCustomPresenter
{
public:
    // The extended window styles the two panels trade (composited paints
    // double-buffered; the control parent paints directly).
    static constexpr std::uint32_t kControlParentStyle = 0x00010000;
    static constexpr std::uint32_t kCompositedStyle = 0x02000000;

    TvyPortTablePresenter(QObject *AOwner, IvyPortTableView &AView, TvyPanel *ABackgroundPanel,
                          TvyPanel *APortTablePanel, TmtPTDFile *APTD, TvyDMService &AServices);
    ~TvyPortTablePresenter() override;

    void Refresh();
    void UpdateState(TvyeSubjectState AState) override;

    // The main window's custom-port list command.
    std::function<void()> OnCustomPortAction;
    // The drag-and-drop notice window, shown modally once per user; the
    // notice window over the main window unless replaced.
    std::function<void()> OnShowDragDropNotice;

private:
    TvyDistanceService &Active() const;
    void SetViewEvents();
    void ClearViewEvents();
    void SetPanelStyles(bool AAppendRow);
    void DisplayTimeTypeChanged(TvyeDisplayTimeType AValue);
    void MoveRow(int AIndex, int ANewIndex);
    void PortInfoClick(int AIndex);
    void FocusedPortItemChanged(int AIndex);

    IvyPortTableView &FView;
    TvyPanel *FBackgroundPanel;
    TvyPanel *FPortTablePanel;
    TvyDMService &FServices;
    bool FAppendRow = false;
};
