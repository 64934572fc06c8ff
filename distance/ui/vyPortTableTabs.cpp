/*
 * Runs the strip of five table tabs with its right-click menu, and the controls that act on the
 * active port table. A right-click stores the index of the tab under the pointer; rename and copy
 * then work on that stored index, not on the selected tab. A change of selection, by click or by
 * code, goes out through OnPortTabChange. The panel controls know nothing of the tabs: they write
 * to the table given to SetActiveTable and need a call of ShowTableOptions after it to show that
 * table's canal settings.
 */
#include "vyPortTableTabs.h"

#include "HandlerGuard.h"
#include "mtcxButton.h"
#include "mtcxCheckbox.h"
#include "mtcxLabel.h"
#include "mtUtilsForUI.h"
#include "vyDistanceService.h"

#include <QInputDialog>
#include <QMenu>
#include <QEvent>
#include <QMouseEvent>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

std::optional<QString> AskWithInputBox(QWidget *AParent, const QString &ATitle, const QString &APrompt,
                                       const QString &AText)
{
    // Only this flag tells Cancel from an empty text confirmed with OK, since getText returns an
    // empty string for both.
    bool ok = false;
    const QString typed = QInputDialog::getText(AParent, ATitle, APrompt, QLineEdit::Normal, AText, &ok);
    if (!ok)
        return std::nullopt;
    return typed;
}

} // namespace

TvyPortTableTabs::TvyPortTableTabs(QWidget *AParent)
    : QWidget(AParent),
      cxtcPortTab(new QTabBar(this)),
      FPopupTab(new QMenu(this)),
      FCopyMenu(new QMenu(QStringLiteral("Copy Port List to"), FPopupTab))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(cxtcPortTab);
    cxtcPortTab->setExpanding(false);
    for (int i = 0; i < kTableCount; ++i)
        cxtcPortTab->addTab(QStringLiteral("Table %1").arg(i + 1));
    cxtcPortTab->installEventFilter(this);
    // Connected after the tabs are added, so the selection Qt makes with the first tab raises
    // nothing. Qt reports -1 when no tab is current, and that is not passed on.
    connect(cxtcPortTab, &QTabBar::currentChanged, this, [this](int AIndex) {
        if (OnPortTabChange && AIndex >= 0)
            RunGuarded(this, [this, AIndex] { OnPortTabChange(this, AIndex); });
    });

    FPopupTab->addAction(QStringLiteral("Rename"), this, [this] {
        RunGuarded(this, [this] { RenameTable(cxtcPortTab->tabText(FPortTabIndexWithMouseRightClick)); });
    });
    FPopupTab->addSeparator();
    FPopupTab->addMenu(FCopyMenu);
    for (int i = 0; i < kTableCount; ++i)
        FCopyMenu->addAction(QStringLiteral("Table%1").arg(i + 1), this,
                             [this, i] { RunGuarded(this, [this, i] { CopyPortListTo(i); }); });
    // Names and the right-clicked tab can differ at each opening, so the copy entries are brought
    // up to date just before the menu shows.
    connect(FPopupTab, &QMenu::aboutToShow, this, [this] { PopupTabPopup(); });
    FInputQuery = [this](const QString &ATitle, const QString &APrompt, const QString &AText) {
        return AskWithInputBox(window(), ATitle, APrompt, AText);
    };
}

// The pointers are stored without ownership, so the tables must outlive their use here. A null
// slot keeps its present caption.
void TvyPortTableTabs::SetTables(const TTables &ATables)
{
    FTables = ATables;
    RefreshCaptions();
}

void TvyPortTableTabs::RefreshCaptions()
{
    for (int i = 0; i < kTableCount; ++i) {
        if (const TvyDistanceService *table = FTables.at(static_cast<std::size_t>(i)))
            cxtcPortTab->setTabText(i, table->PortTableOptions().Name());
    }
}

int TvyPortTableTabs::ActiveIndex() const
{
    return cxtcPortTab->currentIndex();
}

// Qt signals only a real change: selecting the tab that is already current does not raise
// OnPortTabChange.
void TvyPortTableTabs::SetActiveIndex(int AIndex)
{
    cxtcPortTab->setCurrentIndex(AIndex);
}

void TvyPortTableTabs::RightClickAt(const QPoint &APosition)
{
    // Stored before the menu opens, because PopupTabPopup reads it while the menu is about to
    // show.
    FPortTabIndexWithMouseRightClick = cxtcPortTab->tabAt(APosition);
    if (FPortTabIndexWithMouseRightClick >= 0)
        FPopupTab->popup(cxtcPortTab->mapToGlobal(APosition));
}

bool TvyPortTableTabs::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AWatched == cxtcPortTab && AEvent->type() == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(AEvent);
        if (mouse->button() == Qt::RightButton) {
            RightClickAt(mouse->position().toPoint());
            // Consumed here, so the tab bar does not handle the right press itself.
            return true;
        }
    }
    return QWidget::eventFilter(AWatched, AEvent);
}

void TvyPortTableTabs::PopupTabPopup()
{
    const QList<QAction *> entries = FCopyMenu->actions();
    for (int i = 0; i < kTableCount && i < entries.size(); ++i) {
        if (const TvyDistanceService *table = FTables.at(static_cast<std::size_t>(i)))
            entries[i]->setText(table->PortTableOptions().Name());
        // A table is not offered as the target of its own copy: after a right-click on tab 2,
        // entries 0, 1, 3 and 4 remain.
        entries[i]->setVisible(i != FPortTabIndexWithMouseRightClick);
    }
}

void TvyPortTableTabs::RenameTable(const QString &ACurrentName)
{
    // Read once, so the caption and the table that change belong to the same tab even if the
    // stored index moves while the input box is open.
    const int tab = FPortTabIndexWithMouseRightClick;
    if (tab < 0 || tab >= kTableCount)
        return;
    QString text = ACurrentName;
    // Asks until the name fits or the user cancels. With 20 characters the name is taken; with 21
    // the message appears and the box opens again with the typed text, so nothing has to be typed
    // anew. An empty name passes the length test.
    for (;;) {
        const std::optional<QString> typed =
            FInputQuery(QStringLiteral("Edit Tab Name"), QStringLiteral("Name:"), text);
        if (!typed)
            return;
        if (typed->size() <= kMaxNameLength) {
            // An unchanged name ends the dialogue without calling the table.
            if (*typed == cxtcPortTab->tabText(tab))
                return;
            cxtcPortTab->setTabText(tab, *typed);
            if (TvyDistanceService *table = FTables.at(static_cast<std::size_t>(tab)))
                table->ChangeName(*typed);
            return;
        }
        ShowMessageBox(QStringLiteral("You can input maximum 20 characters."), 2, ApplicationMainForm());
        text = *typed;
    }
}

void TvyPortTableTabs::CopyPortListTo(int ATargetIndex)
{
    const int source = FPortTabIndexWithMouseRightClick;
    if (source < 0 || source >= kTableCount || ATargetIndex < 0 || ATargetIndex >= kTableCount)
        return;
    TvyDistanceService *from = FTables.at(static_cast<std::size_t>(source));
    TvyDistanceService *to = FTables.at(static_cast<std::size_t>(ATargetIndex));
    if (from == nullptr || to == nullptr)
        return;
    to->CopyPortList(from->PortItemArray());
    // Shows the table that received the rows; if it was not selected before, this also raises
    // OnPortTabChange.
    cxtcPortTab->setCurrentIndex(ATargetIndex);
}

TvyPortPanelControls::TvyPortPanelControls(QWidget *APortPanel)
    : QObject(APortPanel),
      FPortPanel(APortPanel),
      btnSaveRDML(new TmtcxButton(QStringLiteral("Save Route"), APortPanel)),
      btnSimpleEstimation(new TmtcxButton(QStringLiteral("Simple Estimation"), APortPanel)),
      lbGetDistance(new TmtcxLabel(QStringLiteral("Get Distance (F9)"), APortPanel))
{
    const QString hint = QStringLiteral("Please disable if you don't want to pass suez or panama or kiel canal.");
    const std::pair<const char *, int> canals[] = {{"SUEZ", 10}, {"PANAMA", 60}, {"KIEL", 127}};
    for (std::size_t i = 0; i < FCanalBoxes.size(); ++i) {
        auto *box = new TmtcxCheckbox(QString::fromLatin1(canals[i].first), APortPanel);
        // The design positions leave room for captions of 8 points.
        QFont small = box->font();
        small.setPointSize(8);
        box->setFont(small);
        box->setChecked(true);
        box->setToolTip(hint);
        box->move(canals[i].second, 34);
        box->adjustSize();
        // The clicked signal comes from user action and not from setChecked, so filling the boxes
        // in ShowTableOptions does not write back to the table.
        connect(box, &QCheckBox::clicked, this, [this, i] { CanalClicked(static_cast<int>(i)); });
        FCanalBoxes[i] = box;
    }
    QFont bold = btnSaveRDML->font();
    bold.setBold(true);
    btnSaveRDML->setFont(bold);
    btnSaveRDML->move(10, 32);
    btnSaveRDML->adjustSize();
    // Starts hidden because it overlaps the place of the canal boxes. SetShipNetMode changes its
    // visibility only, not its enabled state.
    btnSaveRDML->hide();
    btnSaveRDML->setEnabled(false);
    btnSaveRDML->OnClick = [this](QObject *) { SaveRouteClicked(); };
    btnSimpleEstimation->adjustSize();
    // The callback is looked up at each click, so it may be assigned after construction or left
    // empty.
    btnSimpleEstimation->OnClick = [this](QObject *ASender) {
        if (OnSimpleEstimation)
            OnSimpleEstimation(ASender);
    };
    lbGetDistance->setCursor(Qt::PointingHandCursor);
    QFont link = lbGetDistance->font();
    link.setBold(true);
    link.setUnderline(true);
    lbGetDistance->setFont(link);
    lbGetDistance->adjustSize();
    lbGetDistance->OnClick = [this](QObject *ASender) {
        if (OnGetDistance)
            OnGetDistance(ASender);
    };
    PlaceBottomControls();
    FPortPanel->installEventFilter(this);
}

bool TvyPortPanelControls::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AWatched == FPortPanel && AEvent->type() == QEvent::Resize)
        PlaceBottomControls();
    return QObject::eventFilter(AWatched, AEvent);
}

void TvyPortPanelControls::PlaceBottomControls()
{
    // Kept as far from the bottom edge as on the panel of its design height.
    const int shift = FPortPanel->height() - kDesignPanelHeight;
    // With a panel 300 high the shift is 300 - 236 = 64 and the label goes to y = 217 + 64 = 281,
    // still 19 above the bottom edge.
    lbGetDistance->move(kGetDistanceDesignPosition.x(), kGetDistanceDesignPosition.y() + shift);
    lbGetDistance->raise();
}

void TvyPortPanelControls::ShowTableOptions()
{
    if (FActiveTable == nullptr)
        return;
    const TvyPortTableOptions &options = FActiveTable->PortTableOptions();
    FCanalBoxes[0]->setChecked(options.IsPassingSuezCanal());
    FCanalBoxes[1]->setChecked(options.IsPassingPanamaCanal());
    FCanalBoxes[2]->setChecked(options.IsPassingKielCanal());
}

void TvyPortPanelControls::SetShipNetMode(bool AShipNet)
{
    btnSaveRDML->setVisible(AShipNet);
    for (TmtcxCheckbox *box : FCanalBoxes)
        box->setVisible(!AShipNet);
}

void TvyPortPanelControls::CanalClicked(int AIndex)
{
    if (FActiveTable == nullptr)
        return;
    // The box has already toggled when the click arrives, so this is the new state.
    const bool checked = FCanalBoxes.at(static_cast<std::size_t>(AIndex))->isChecked();
    RunGuarded(this, [this, AIndex, checked] {
        switch (AIndex) {
        case 0:
            FActiveTable->ChangeCanalPassSUEZ(checked);
            break;
        case 1:
            FActiveTable->ChangeCanalPassPANAMA(checked);
            break;
        // Index 2, the third box; the indexes follow the order in which the constructor creates
        // the boxes.
        default:
            FActiveTable->ChangeCanalPassKIEL(checked);
            break;
        }
    });
}

void TvyPortPanelControls::SaveRouteClicked()
{
    if (FActiveTable == nullptr)
        return;
    FActiveTable->SaveRDML(vyertNormal);
    // Closes the top-level window that holds the panel, after the save call has returned.
    FPortPanel->window()->close();
}
