#pragma once

// The suggestion list under a port name editor: the ports of the port data
// file whose name or a later word of it starts with the typed text, the
// user's recently chosen ports first, and (in the port table) the user's
// custom ports mixed in. Each entry is a text with its object: the record of
// a port, or the custom port it stands for.

#include "vyView.h"

#include <QList>
#include <QListWidget>
#include <QPointer>

class TmtPTDFile;

// The settings of a suggestion list.
class TForPortListData
{
public:
    static constexpr int kMinKeywordLength = 3;

    TmtPTDFile *PTDFile() const { return FPTDFile; }
    void SetPTDFile(TmtPTDFile *AValue) { FPTDFile = AValue; }
    int MinVisualKeywordLength() const { return FMinVisualKeywordLength; }
    // Never below three characters: shorter keywords would list half the file.
    void SetMinVisualKeywordLength(int AValue)
    {
        FMinVisualKeywordLength = AValue < kMinKeywordLength ? kMinKeywordLength : AValue;
    }
    int Width() const { return FWidth; }
    void SetWidth(int AValue) { FWidth = AValue; }
    int Height() const { return FHeight; }
    void SetHeight(int AValue) { FHeight = AValue; }
    int LeftMargin() const { return FLeftMargin; }
    void SetLeftMargin(int AValue) { FLeftMargin = AValue; }
    int TopMargin() const { return FTopMargin; }
    void SetTopMargin(int AValue) { FTopMargin = AValue; }

private:
    TmtPTDFile *FPTDFile = nullptr;
    int FMinVisualKeywordLength = kMinKeywordLength;
    int FWidth = 150;
    int FHeight = 71;
    int FLeftMargin = 0;
    int FTopMargin = 0;
};

class TmtcxListBoxforPortList : public QListWidget
{
    Q_OBJECT
public:
    // The entry's object: a PPTD_PORT or a PvyrCustomPort, by ObjectIsCustomRole.
    static constexpr int ObjectRole = Qt::UserRole;
    static constexpr int ObjectIsCustomRole = Qt::UserRole + 1;

    explicit TmtcxListBoxforPortList(QWidget *AParent = nullptr);

    TForPortListData &ForPortListData() { return FForPortListData; }
    const TForPortListData &ForPortListData() const { return FForPortListData; }

    // Rebuilds the list for the keyword and shows it under the edit control,
    // inside AParentControl (else the edit's parent); hidden when nothing matches.
    void ShowPortList(const QString &AKeyword, QWidget *AWinControl, QWidget *AParentControl);
    void HidePortList();
    // Empties the list and fills it for the keyword (entries before, the port
    // data file's matches, entries after); true when it holds entries.
    bool FillPortList(const QString &AKeyword);
    // Adds the matching ports of the port data file; true when the list holds entries.
    bool SetPortListFiltering(const QString &AKeyword);

    int LeftMatchCount() const { return FLeftMatchCount; }
    int PartMatchCount() const { return FPartMatchCount; }

    // Port ids, the most recent last.
    const QList<int> &RecentlySelectedPortIDList() const { return FRecentlySelectedPortIDList; }
    void SetRecentlySelectedPortIDList(const QList<int> &AValue) { FRecentlySelectedPortIDList = AValue; }
    void AddRecentlySelectedPort(PPTD_PORT APort);

    // The highlighted entry's object and whether it is a custom port; null when none.
    const void *HighlightedObject() const;
    bool HighlightedIsCustom() const;

protected:
    virtual bool AddItemsBefore(const QString &AKeyword);
    virtual bool AddItemsAfter(const QString &AKeyword);
    void AddEntry(const QString &AText, const void *AObject, bool AIsCustom, int ARow = -1);
    // Where the list would stand for the edit inside the parent control.
    QRect PlaceFor(QWidget *AWinControl, QWidget *AParentControl) const;
    virtual void PlaceList(QWidget *AWinControl, QWidget *AParentControl);

    int FLeftMatchCount = 0;
    int FPartMatchCount = 0;

private:
    TForPortListData FForPortListData;
    QList<int> FRecentlySelectedPortIDList;
};

// The port table's list: custom ports among the ports, five visible rows, and
// placed in the port table panel, above the cell when it would reach below it.
class TvyPortListBox : public TmtcxListBoxforPortList
{
    Q_OBJECT
public:
    static constexpr int kVisibleRowCount = 5;
    static constexpr int kRowHeight = 19;
    static constexpr auto kCustomSuffix = " (Custom)";

    explicit TvyPortListBox(QWidget *AParent = nullptr);

    void ShowPortList(const QString &AKeyword, QWidget *AWinControl);
    // The highlight moves by the count and stops at the first and last entry.
    void MoveCursor(int AMoveCount);
    bool IsCustomPortItemObject() const;
    void SetPTD(TmtPTDFile *AValue) { ForPortListData().SetPTDFile(AValue); }
    int VisibleRowCount() const { return kVisibleRowCount; }

    QWidget *ParentForListBox() const { return FParentForListBox; }
    void SetParentForListBox(QWidget *AValue) { FParentForListBox = AValue; }
    const TvyCustomPortArray &CustomPortArray() const { return FCustomPortArray; }
    void SetCustomPortArray(const TvyCustomPortArray &AValue);
    int CustomLeftMatchCount() const { return FCustomLeftMatchCount; }
    int CustomPartMatchCount() const { return FCustomPartMatchCount; }

protected:
    bool AddItemsAfter(const QString &AKeyword) override;
    void PlaceList(QWidget *AWinControl, QWidget *AParentControl) override;

private:
    void InsertSorted(const QString &AText, const void *AObject, int AFirst, int AEnd);

    QPointer<QWidget> FParentForListBox;
    TvyCustomPortArray FCustomPortArray;
    int FCustomLeftMatchCount = 0;
    int FCustomPartMatchCount = 0;
};
