/*
 * Shows a small dialog listing a routing point together with the turn points found for it, and
 * reports the user's choice through callbacks while the dialog is open. SetCurrentRP fills the
 * list: row 0 is "General" with no record, and sorted points follow from row 1. Mouse and key
 * events pass from the list subclass to the form's handlers, which read the selection, press the
 * buttons or raise OnChange. FLastIndex holds the row to return to when a click lands on empty
 * space. The rows carry bare pointers to port records, so those records must outlive the list's
 * contents.
 */
#include "mtGlobeChangeRoutingPoint.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

constexpr int kDataRole = Qt::UserRole;

// Letter case decides only between captions that are otherwise equal, as in
// the list views of the system the window was made for.
bool CaptionBefore(const QString &ALeft, const QString &ARight)
{
    // Captions "abc" and "ABC" tie in the first comparison, and the second puts "ABC" first. Equal
    // captions give false both ways, as the sort requires of its ordering.
    const int ignoringCase = QString::compare(ALeft, ARight, Qt::CaseInsensitive);
    return ignoringCase != 0 ? ignoringCase < 0 : QString::compare(ALeft, ARight, Qt::CaseSensitive) < 0;
}

QTreeWidgetItem *Item(const QString &ACaption, PPTD_PORT APort)
{
    auto *item = new QTreeWidgetItem(QStringList{ACaption});
    // The pointer travels as an integer in the item's data and ItemData casts it back. The item
    // does not own the record, and "General" stores null.
    item->setData(0, kDataRole, QVariant::fromValue(reinterpret_cast<quintptr>(APort)));
    return item;
}

// The list reports its clicks and keys after its own handling, so that the
// form sees the selection that the click or the key left.
class TRoutingPointListView : public QTreeWidget
{
public:
    using QTreeWidget::QTreeWidget;

    std::function<void()> OnClick;
    std::function<void()> OnDblClick;
    // True when the key was taken.
    std::function<bool(int AKey)> OnKeyDown;
    std::function<void(int AKey)> OnKeyUp;

protected:
    void mouseReleaseEvent(QMouseEvent *AEvent) override
    {
        // Runs first so that the selection is already settled when OnClick reads it.
        QTreeWidget::mouseReleaseEvent(AEvent);
        if (AEvent->button() == Qt::LeftButton && OnClick)
            OnClick();
    }
    void mouseDoubleClickEvent(QMouseEvent *AEvent) override
    {
        // The second press selects what it lands on, as a first press does:
        // nothing below the items.
        QTreeWidgetItem *item = itemAt(AEvent->position().toPoint());
        if (item)
            setCurrentItem(item, 0, QItemSelectionModel::ClearAndSelect);
        else
            clearSelection();
        // The base handler is not called, so the tree's own double-click signals and actions do
        // not occur. Qt has already delivered the first release, so OnClick has run once before
        // this.
        if (AEvent->button() == Qt::LeftButton && OnDblClick)
            OnDblClick();
    }
    void keyPressEvent(QKeyEvent *AEvent) override
    {
        // A key that the callback takes stops here; others, such as the arrows, go on to the tree,
        // which moves the selection.
        if (!OnKeyDown || !OnKeyDown(AEvent->key()))
            QTreeWidget::keyPressEvent(AEvent);
    }
    void keyReleaseEvent(QKeyEvent *AEvent) override
    {
        QTreeWidget::keyReleaseEvent(AEvent);
        // Holding an arrow key produces repeated releases flagged as auto-repeat. Skipping them
        // means a long scroll through the list raises one report, at the final release.
        if (!AEvent->isAutoRepeat() && OnKeyUp)
            OnKeyUp(AEvent->key());
    }
};

} // namespace

TAtlasChangeRoutingPointForm::TAtlasChangeRoutingPointForm(QWidget *AOwner)
    : QDialog(AOwner),
      FChangeRoutingPointFormBody(new QGroupBox(this)),
      FbtnOK(new QPushButton(QStringLiteral("OK"), FChangeRoutingPointFormBody)),
      FbtnCancel(new QPushButton(QStringLiteral("Cancel"), FChangeRoutingPointFormBody))
{
    setObjectName(QStringLiteral("AtlasChangeRoutingPointForm"));
    setWindowTitle(QStringLiteral("Select a Routing Point"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setFixedSize(250, 227);
    FChangeRoutingPointFormBody->setObjectName(QStringLiteral("ChangeRoutingPointFormBody"));
    // Takes the dialog's rectangle, so it has to come after setFixedSize for the group box to fill
    // the window.
    FChangeRoutingPointFormBody->setGeometry(rect());

    auto *list = new TRoutingPointListView(FChangeRoutingPointFormBody);
    list->OnClick = [this] { ListView1Click(); };
    list->OnDblClick = [this] { ListView1DblClick(); };
    list->OnKeyDown = [this](int AKey) { return ListView1KeyDown(AKey); };
    list->OnKeyUp = [this](int AKey) { ListView1KeyUp(AKey); };
    FListView1 = list;
    FListView1->setObjectName(QStringLiteral("ListView1"));
    FListView1->setGeometry(6, 6, 237, 183);
    FListView1->setColumnCount(1);
    FListView1->setHeaderLabels({QStringLiteral("Routing Point Name")});
    FListView1->setHeaderHidden(true);
    FListView1->header()->setStretchLastSection(true);
    FListView1->setRootIsDecorated(false);
    FListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    FListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    FListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);

    FbtnOK->setObjectName(QStringLiteral("btnOK"));
    FbtnOK->setGeometry(91, 195, 75, 23);
    // Keeps OK out of the Tab order while still letting a mouse click focus it.
    FbtnOK->setFocusPolicy(Qt::ClickFocus);
    // Buttons in a QDialog are auto-default otherwise, and Enter could then press one by itself.
    // Here the list's key handler decides what Enter does.
    FbtnOK->setAutoDefault(false);
    FbtnCancel->setObjectName(QStringLiteral("btnCancel"));
    FbtnCancel->setGeometry(168, 195, 75, 23);
    FbtnCancel->setAutoDefault(false);
    connect(FbtnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(FbtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
}

void TAtlasChangeRoutingPointForm::FormCreate()
{
    // Called from the constructor, before the window is shown; changing window flags on a visible
    // widget hides it.
    setWindowFlag(Qt::WindowStaysOnTopHint);
}

QString TAtlasChangeRoutingPointForm::Caption(const _PTD_PORT &APort)
{
    QString caption = PTDText(APort.Name);
    // Drops the last five characters, so "ABCDEFGH" becomes "ABC". A name of five characters or
    // fewer yields an empty caption.
    caption.chop(5);
    return caption;
}

void TAtlasChangeRoutingPointForm::SetCurrentRP(PPTD_PORT AValue)
{
    FCurrentRoutingPoint = AValue;
    FListView1->setUpdatesEnabled(false);
    FListView1->clear();
    // Reset with the list, so that a null AValue leaves an empty list and no row to return to.
    FLastIndex = -1;
    if (AValue) {
        std::vector<PPTD_PORT> points{AValue};
        // Without a file object the list still offers "General" and the point itself.
        if (FPTDFile) {
            const std::vector<PPTD_PORT> turns = FPTDFile->GetTurnRoutingPoints(PTDText(AValue->Name));
            points.insert(points.end(), turns.begin(), turns.end());
        }
        // The route's own point, first in, stays first among equal captions.
        std::stable_sort(points.begin(), points.end(), [](PPTD_PORT ALeft, PPTD_PORT ARight) {
            return CaptionBefore(Caption(*ALeft), Caption(*ARight));
        });
        FListView1->addTopLevelItem(Item(QStringLiteral("General"), nullptr));
        for (PPTD_PORT point : points)
            FListView1->addTopLevelItem(Item(Caption(*point), point));
        // The position among the sorted points is moved on by one because "General" occupies row
        // 0: third in the vector, at index 2, means row 3. The search compares pointers, not
        // captions, and must succeed since AValue was put in first.
        FLastIndex = static_cast<std::int32_t>(std::find(points.begin(), points.end(), AValue) - points.begin()) + 1;
        // Selecting from code does not pass through the mouse or key handlers, so filling the list
        // raises no OnChange.
        SelectIndex(FLastIndex);
    }
    FListView1->setUpdatesEnabled(true);
}

PPTD_PORT TAtlasChangeRoutingPointForm::SelectedRP() const
{
    return ItemData(SelectedIndex());
}

std::int32_t TAtlasChangeRoutingPointForm::SelectedIndex() const
{
    const QList<QTreeWidgetItem *> selected = FListView1->selectedItems();
    // Gives -1 when nothing is selected, a value that SelectIndex and ItemData both accept because
    // topLevelItem returns null for it.
    return selected.isEmpty() ? -1 : FListView1->indexOfTopLevelItem(selected.first());
}

void TAtlasChangeRoutingPointForm::SelectIndex(std::int32_t AIndex)
{
    QTreeWidgetItem *item = FListView1->topLevelItem(AIndex);
    if (!item)
        return;
    FListView1->setCurrentItem(item, 0, QItemSelectionModel::ClearAndSelect);
}

PPTD_PORT TAtlasChangeRoutingPointForm::ItemData(std::int32_t AIndex) const
{
    const QTreeWidgetItem *item = FListView1->topLevelItem(AIndex);
    return item ? reinterpret_cast<PPTD_PORT>(item->data(0, kDataRole).value<quintptr>()) : nullptr;
}

void TAtlasChangeRoutingPointForm::RaiseChangeForSelection()
{
    const std::int32_t index = SelectedIndex();
    const PPTD_PORT point = ItemData(index);
    // Row 0 is "General" and -1 is no selection, so both end here, as do points whose WPID equals
    // kUnpreviewedWPID. The null test on the point comes before its fields are read.
    if (index <= 0 || !point || point->WPID == kUnpreviewedWPID || !OnChange)
        return;
    OnChange(this, point->WPID, point->Longitude, point->Latitude, true);
}

void TAtlasChangeRoutingPointForm::ListView1Click()
{
    // A click below the rows clears the selection; the last row is put back, and the call at the
    // end then reports that row again.
    if (SelectedIndex() < 0) {
        SelectIndex(FLastIndex);
    } else {
        FLastIndex = SelectedIndex();
        FbtnOK->setEnabled(true);
    }
    RaiseChangeForSelection();
}

void TAtlasChangeRoutingPointForm::ListView1DblClick()
{
    // A double click on empty space restores the row and stops, so it cannot accept the dialog by
    // accident.
    if (SelectedIndex() < 0) {
        SelectIndex(FLastIndex);
        return;
    }
    FLastIndex = SelectedIndex();
    if (FbtnOK->isEnabled())
        FbtnOK->click();
}

bool TAtlasChangeRoutingPointForm::ListView1KeyDown(int AKey)
{
    if (AKey == Qt::Key_Return || AKey == Qt::Key_Enter) {
        // The key counts as taken even when OK is disabled, so it does not travel on to the tree
        // or the dialog.
        if (FbtnOK->isEnabled())
            FbtnOK->click();
        return true;
    }
    if (AKey == Qt::Key_Escape) {
        FbtnCancel->click();
        return true;
    }
    return false;
}

void TAtlasChangeRoutingPointForm::ListView1KeyUp(int AKey)
{
    // Other keys are ignored, as is an empty list. By this release the tree has already moved the
    // selection on the key press.
    if ((AKey != Qt::Key_Up && AKey != Qt::Key_Down) || FListView1->topLevelItemCount() == 0)
        return;
    // "General" has no point to report, so reaching it by arrow key asks the owner to clear its
    // selected points instead of raising OnChange.
    if (SelectedIndex() == 0) {
        if (OnClearSelectRoutingPoints)
            OnClearSelectRoutingPoints(this);
        return;
    }
    RaiseChangeForSelection();
}
