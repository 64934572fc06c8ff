#pragma once

// The tab strip of the five port tables with its pop-up menu (rename a
// table, copy its rows into another), and the controls of the port panel
// that act on the active table: the canal boxes, "Save Route", "Simple
// Estimation" and "Get Distance (F9)". The main window holds both; what a
// change of the active table sets off in the rest of the window (side
// windows, presenters, option displays) it does on OnPortTabChange.

#include <QPoint>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QMenu;
class QTabBar;
class TmtcxButton;
class TmtcxCheckbox;
class TmtcxLabel;
class TvyDistanceService;

class TvyPortTableTabs : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kTableCount = 5;
    static constexpr int kMaxNameLength = 20;
    using TTables = std::array<TvyDistanceService *, kTableCount>;
    // The one-line input box: the typed text, or nothing when cancelled.
    using TInputQuery =
        std::function<std::optional<QString>(const QString &ATitle, const QString &APrompt, const QString &AText)>;

    explicit TvyPortTableTabs(QWidget *AParent = nullptr);

    // The five tables, indexed as the tabs; captions become their names.
    void SetTables(const TTables &ATables);
    void RefreshCaptions();
    int ActiveIndex() const;
    void SetActiveIndex(int AIndex);

    // The selected tab changed, by the user or by the program.
    std::function<void(QObject *ASender, int AIndex)> OnPortTabChange;
    // Replaces the input box, for scripted use.
    void SetInputQuery(TInputQuery AQuery) { FInputQuery = std::move(AQuery); }

    // The tab under the last right-click, -1 when it hit no tab.
    int PortTabIndexWithMouseRightClick() const { return FPortTabIndexWithMouseRightClick; }
    // A right-click at the point of the strip: opens the menu on a tab.
    void RightClickAt(const QPoint &APosition);
    // Prepares "Copy Port List to" for the right-clicked tab.
    void PopupTabPopup();
    void RenameTable(const QString &ACurrentName);
    void CopyPortListTo(int ATargetIndex);

    QTabBar &TabBar() { return *cxtcPortTab; }
    QMenu &PopupTab() { return *FPopupTab; }
    QMenu &CopyMenu() { return *FCopyMenu; }

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    TTables FTables{};
    QTabBar *cxtcPortTab;
    QMenu *FPopupTab;
    QMenu *FCopyMenu;
    int FPortTabIndexWithMouseRightClick = -1;
    TInputQuery FInputQuery;
};

// The controls of the port panel that act on the active table directly.
class TvyPortPanelControls : public QObject
{
    Q_OBJECT
public:
    // The panel height for which the fixed positions were laid out, and
    // where "Get Distance (F9)" sits on it (anchored to the bottom-left corner).
    static constexpr int kDesignPanelHeight = 236;
    static constexpr QPoint kGetDistanceDesignPosition{8, 217};

    // Places the controls on the port panel at their fixed positions; the
    // window that holds the panel moves "Simple Estimation" beside its tab strip.
    explicit TvyPortPanelControls(QWidget *APortPanel);

    // The table the controls act on; borrowed.
    void SetActiveTable(TvyDistanceService *ATable) { FActiveTable = ATable; }
    // The canal boxes show the active table's options.
    void ShowTableOptions();
    // Ship-net mode shows "Save Route" in place of the canal boxes.
    void SetShipNetMode(bool AShipNet);

    std::function<void(QObject *ASender)> OnSimpleEstimation;
    std::function<void(QObject *ASender)> OnGetDistance;

    TmtcxCheckbox &CanalBox(int AIndex) { return *FCanalBoxes.at(static_cast<std::size_t>(AIndex)); }
    TmtcxButton &SaveRouteButton() { return *btnSaveRDML; }
    TmtcxButton &SimpleEstimationButton() { return *btnSimpleEstimation; }
    TmtcxLabel &GetDistanceLabel() { return *lbGetDistance; }

    void CanalClicked(int AIndex);
    void SaveRouteClicked();

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void PlaceBottomControls();

    QWidget *FPortPanel;
    TvyDistanceService *FActiveTable = nullptr;
    std::array<TmtcxCheckbox *, 3> FCanalBoxes{};
    TmtcxButton *btnSaveRDML;
    TmtcxButton *btnSimpleEstimation;
    TmtcxLabel *lbGetDistance;
};
