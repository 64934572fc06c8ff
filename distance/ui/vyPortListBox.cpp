/*
 * Fills, places and paints the list of port suggestions. ShowPortList hides the list, fills it,
 * places it and only then shows it with the first row highlighted. FillPortList runs its three
 * steps in a fixed order, because the custom ports added last are sorted in by the match count
 * that the file's search leaves behind. Entries hold plain pointers to port records and custom
 * ports, which they do not own, so those objects have to outlive the entries.
 */
#include "vyPortListBox.h"

#include "mtPTDFile.h"

#include <QApplication>
#include <QPainter>
#include <QSet>
#include <QStyledItemDelegate>

#include <algorithm>
#include <map>

namespace {

// The highlighted entry in the highlight colour, custom ports in blue, the
// rest in black, each text 2 pixels in.
class TPortListDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Draws the whole row without the base class, so the style adds no focus frame or hover
    // colour. Saving and restoring the painter keeps this row's pen from reaching the next one.
    void paint(QPainter *APainter, const QStyleOptionViewItem &AOption, const QModelIndex &AIndex) const override
    {
        const QString text = AIndex.data(Qt::DisplayRole).toString();
        const bool highlighted = AOption.state & QStyle::State_Selected;
        const bool custom = text.endsWith(QStringLiteral("(Custom)"));
        APainter->save();
        APainter->fillRect(AOption.rect, highlighted ? AOption.palette.highlight().color() : QColor(Qt::white));
        APainter->setPen(highlighted ? QColor(Qt::white) : custom ? QColor(Qt::blue) : QColor(Qt::black));
        APainter->drawText(AOption.rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
        APainter->restore();
    }
};

// A name without leading blanks and control characters, in upper case.
QString Folded(const QString &AName)
{
    qsizetype first = 0;
    // The size is tested first, so a name made only of blanks ends as an empty string. Two blanks
    // and Busan become BUSAN; trailing blanks stay.
    while (first < AName.size() && AName.at(first).unicode() <= u' ')
        ++first;
    return AName.mid(first).toUpper();
}

} // namespace

TmtcxListBoxforPortList::TmtcxListBoxforPortList(QWidget *AParent) : QListWidget(AParent)
{
    hide();
    // The keyboard focus has to stay in the editor while the list is open, so that typing can go
    // on.
    setFocusPolicy(Qt::NoFocus);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void TmtcxListBoxforPortList::ShowPortList(const QString &AKeyword, QWidget *AWinControl, QWidget *AParentControl)
{
    hide();
    // The list has already been hidden here, so without an active window or an edit it simply
    // stays closed.
    if (QApplication::activeWindow() == nullptr || AWinControl == nullptr)
        return;
    if (!FillPortList(AKeyword))
        return;
    PlaceList(AWinControl, AParentControl);
    raise();
    show();
    // Highlighting the first row lets Enter choose it without an arrow key.
    setCurrentRow(0);
}

bool TmtcxListBoxforPortList::FillPortList(const QString &AKeyword)
{
    clear();
    setUpdatesEnabled(false);
    // The results go into separate variables so that each step runs. Joined directly with ||, the
    // first step that reported entries would keep the later ones from adding theirs.
    const bool before = AddItemsBefore(AKeyword);
    const bool filtered = SetPortListFiltering(AKeyword);
    const bool after = AddItemsAfter(AKeyword);
    setUpdatesEnabled(true);
    return before || filtered || after;
}

void TmtcxListBoxforPortList::HidePortList()
{
    hide();
    clear();
}

// Adds ports whose name starts with the keyword, recent ones in front, and then ports where a part
// of the name does. The counters are reset before the early return, so a keyword that is too short
// leaves no old counts for AddItemsAfter.
bool TmtcxListBoxforPortList::SetPortListFiltering(const QString &AKeyword)
{
    FLeftMatchCount = 0;
    FPartMatchCount = 0;
    const TmtPTDFile *ptd = FForPortListData.PTDFile();
    if (AKeyword.size() < FForPortListData.MinVisualKeywordLength() || ptd == nullptr)
        return count() > 0;
    const QString keyword = AKeyword.toUpper();

    std::map<int, std::pair<QString, PPTD_PORT>> recent; // by position in the recent list
    QList<std::pair<QString, PPTD_PORT>> others;
    QSet<QString> seen;
    const auto &sorted = ptd->SortedPortList();
    for (int i = 0; i < sorted.Count(); ++i) {
        const QString &name = sorted.Strings(i);
        if (!name.toUpper().startsWith(keyword))
            continue;
        const PPTD_PORT port = sorted.Objects(i);
        // A recent port is stored under its position in the recent list, so a second name of the
        // same port is dropped. Other ports are kept once per name, the first one winning.
        const qsizetype position = FRecentlySelectedPortIDList.indexOf(int(port->ID));
        if (position >= 0)
            recent.emplace(int(position), std::make_pair(name, port));
        else if (!seen.contains(name)) {
            seen.insert(name);
            others.append({name, port});
        }
    }
    // The most recent id is last, hence the backward walk. With recent ids 7, 3, 9 and matches for
    // 3 and 9, the positions are 1 and 2, and 9 is listed before 3.
    for (auto it = recent.rbegin(); it != recent.rend(); ++it)
        AddEntry(it->second.first, it->second.second, false);
    for (const auto &[name, port] : others)
        AddEntry(name, port, false);
    // Also the row where name matches end, provided AddItemsBefore added nothing;
    // TvyPortListBox::AddItemsAfter relies on that.
    FLeftMatchCount = int(recent.size() + std::size_t(others.size()));

    std::map<QString, PPTD_PORT> partial;
    const auto &parts = ptd->PartialNamePortList();
    for (int i = 0; i < parts.Count(); ++i) {
        if (parts.Strings(i).toUpper().startsWith(keyword)) {
            // The match is on a part of the name, but the entry shows the full name from the set.
            // The map sorts by it and keeps one port for each.
            const TmtrNamePTDPortSet &set = parts.Objects(i);
            partial.emplace(set.Name, set.PTDPort);
        }
    }
    for (const auto &[name, port] : partial)
        AddEntry(name, port, false);
    FPartMatchCount = int(partial.size());
    return count() > 0;
}

void TmtcxListBoxforPortList::AddRecentlySelectedPort(PPTD_PORT APort)
{
    if (APort == nullptr)
        return;
    // Removing before appending moves a known id to the end instead of storing it twice: 7, 3, 9
    // becomes 7, 9, 3 when 3 is chosen.
    FRecentlySelectedPortIDList.removeAll(int(APort->ID));
    FRecentlySelectedPortIDList.append(int(APort->ID));
}

const void *TmtcxListBoxforPortList::HighlightedObject() const
{
    const QListWidgetItem *entry = currentItem();
    return entry != nullptr ? reinterpret_cast<const void *>(entry->data(ObjectRole).value<quintptr>()) : nullptr;
}

bool TmtcxListBoxforPortList::HighlightedIsCustom() const
{
    const QListWidgetItem *entry = currentItem();
    return entry != nullptr && entry->data(ObjectIsCustomRole).toBool();
}

bool TmtcxListBoxforPortList::AddItemsBefore(const QString &)
{
    return false;
}

bool TmtcxListBoxforPortList::AddItemsAfter(const QString &)
{
    return false;
}

void TmtcxListBoxforPortList::AddEntry(const QString &AText, const void *AObject, bool AIsCustom, int ARow)
{
    // The item is made without a parent, because Qt would otherwise append it at once and ARow
    // would have no effect. insertItem hands its ownership to the list.
    auto *entry = new QListWidgetItem(AText);
    entry->setData(ObjectRole, QVariant::fromValue(reinterpret_cast<quintptr>(AObject)));
    entry->setData(ObjectIsCustomRole, AIsCustom);
    insertItem(ARow < 0 ? count() : ARow, entry);
}

// The edit's corner goes through global coordinates, since the list's parent need not be the
// edit's parent. An edit at (100, 40) that is 20 high, with margins -3 and 0, puts the list at
// (97, 60).
QRect TmtcxListBoxforPortList::PlaceFor(QWidget *AWinControl, QWidget *AParentControl) const
{
    QWidget *parent = AParentControl != nullptr ? AParentControl : AWinControl->parentWidget();
    const QPoint editTopLeft = AWinControl->mapToGlobal(QPoint(0, 0));
    const QPoint inParent = parent != nullptr ? parent->mapFromGlobal(editTopLeft) : editTopLeft;
    return QRect(inParent.x() + FForPortListData.LeftMargin(),
                 inParent.y() + AWinControl->height() + FForPortListData.TopMargin(), FForPortListData.Width(),
                 FForPortListData.Height());
}

void TmtcxListBoxforPortList::PlaceList(QWidget *AWinControl, QWidget *AParentControl)
{
    QWidget *parent = AParentControl != nullptr ? AParentControl : AWinControl->parentWidget();
    // Changing the parent hides a widget in Qt, so this has to come before the show call in
    // ShowPortList.
    if (parentWidget() != parent)
        setParent(parent);
    setGeometry(PlaceFor(AWinControl, parent));
}

TvyPortListBox::TvyPortListBox(QWidget *AParent) : TmtcxListBoxforPortList(AParent)
{
    setItemDelegate(new TPortListDelegate(this));
    setUniformItemSizes(false);
    // The left margin of -3 and the 6 pixels added to the width in ShowPortList belong together:
    // the list stands out 3 pixels on both sides of the edit.
    ForPortListData().SetLeftMargin(-3);
    ForPortListData().SetHeight(kVisibleRowCount * kRowHeight + 2 * frameWidth());
}

void TvyPortListBox::ShowPortList(const QString &AKeyword, QWidget *AWinControl)
{
    // The width has to be set before the base call, which reads it when it places the list.
    if (AWinControl != nullptr)
        ForPortListData().SetWidth(AWinControl->width() + 6);
    TmtcxListBoxforPortList::ShowPortList(AKeyword, AWinControl, FParentForListBox);
}

void TvyPortListBox::PlaceList(QWidget *AWinControl, QWidget *AParentControl)
{
    TmtcxListBoxforPortList::PlaceList(AWinControl, AParentControl);
    QWidget *parent = parentWidget();
    if (parent == nullptr || geometry().bottom() < parent->height())
        return;
    // Below the panel's bottom: the list stands above the edit instead.
    QRect place = geometry();
    // bottom() is the last pixel row inside the rectangle, hence the -1. For an edit at 300 that
    // is 20 high, the list top was 320, and its new bottom is 320 - 20 - 0 - 1 = 299, just above
    // the edit.
    place.moveBottom(place.top() - AWinControl->height() - ForPortListData().TopMargin() - 1);
    setGeometry(place);
}

void TvyPortListBox::MoveCursor(int AMoveCount)
{
    // An empty list would give std::clamp an upper bound of -1 below its lower bound 0, which is
    // undefined.
    if (count() == 0)
        return;
    setCurrentRow(std::clamp(currentRow() + AMoveCount, 0, count() - 1));
}

bool TvyPortListBox::IsCustomPortItemObject() const
{
    const QListWidgetItem *entry = currentItem();
    return entry != nullptr && entry->text().endsWith(QStringLiteral("(Custom)"));
}

void TvyPortListBox::SetCustomPortArray(const TvyCustomPortArray &AValue)
{
    // The entries point into the array: an open list would keep stale objects.
    HidePortList();
    FCustomPortArray = AValue;
}

// Mixes custom ports into the two groups already listed: names that start with the keyword go
// among the first rows, names with a later word that does go among the rest. A port that fits both
// counts as the first kind.
bool TvyPortListBox::AddItemsAfter(const QString &AKeyword)
{
    FCustomLeftMatchCount = 0;
    FCustomPartMatchCount = 0;
    if (AKeyword.size() < ForPortListData().MinVisualKeywordLength() || FCustomPortArray.empty())
        return count() > 0;
    const QString keyword = AKeyword.toUpper();
    // The leading blank ties the match to the start of a word: YOR finds NEW YORK, ORK does not.
    const QString laterWord = QLatin1Char(' ') + keyword;
    for (const TvyrCustomPort &custom : FCustomPortArray) {
        const QString name = Folded(custom.PortName);
        const QString text = custom.PortName + QString::fromLatin1(kCustomSuffix);
        // Recomputed for each port because every insertion into the first group moves the border.
        // With 4 file matches the first search covers rows 0 to 3, and after one insertion rows 0
        // to 4.
        const int prefixEnd = FLeftMatchCount + FCustomLeftMatchCount;
        if (name.startsWith(keyword)) {
            InsertSorted(text, &custom, 0, prefixEnd);
            ++FCustomLeftMatchCount;
        } else if (name.contains(laterWord)) {
            InsertSorted(text, &custom, prefixEnd, count());
            ++FCustomPartMatchCount;
        }
    }
    return count() > 0;
}

// Walks from AFirst and stops at the first row that does not sort before the text, or at AEnd.
// Recent ports lead the first group out of alphabetical order, so the entry lands before the first
// such row, not necessarily between its alphabetical neighbours.
void TvyPortListBox::InsertSorted(const QString &AText, const void *AObject, int AFirst, int AEnd)
{
    int row = AFirst;
    while (row < AEnd && QString::localeAwareCompare(item(row)->text().toUpper(), AText.toUpper()) < 0)
        ++row;
    AddEntry(AText, AObject, true, row);
}
