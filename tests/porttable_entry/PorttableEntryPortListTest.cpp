// The suggestion list over the installed port data: prefix matches with the
// recently chosen ports first, the later-word block, custom ports mixed into
// both blocks, the minimum keyword length and the moving highlight.

#include "InstalledPorts.h"

#include "vyPortListBox.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Fills the suggestion list box from the installed ports and checks what a keyword puts into it
// and in which order. The rows form two blocks: names that start with the keyword, then names in
// which a later word does, and the count methods of the box tell where one block ends. Recently
// chosen ports and custom ports are handed to the box before the filter runs, because the filter
// builds the rows from them. The tests compare the visible row texts, and for the highlight also
// the object behind the row.
QStringList Texts(const QListWidget &AList)
{
    QStringList texts;
    for (int i = 0; i < AList.count(); ++i)
        texts << AList.item(i)->text();
    return texts;
}

int IdOf(const char *AName)
{
    // An unknown name is reported but does not stop the test, so -1 stands in for the ID and the
    // null port is not read.
    const PPTD_PORT port = InstalledPorts().GetPort(QString::fromLatin1(AName));
    EXPECT_NE(port, nullptr) << AName;
    return port != nullptr ? int(port->ID) : -1;
}

TvyrCustomPort Custom(const char *AName)
{
    TvyrCustomPort custom;
    custom.PortName = QString::fromLatin1(AName);
    return custom;
}

class PorttableEntryPortList : public ::testing::Test
{
protected:
    PorttableEntryPortList() { FList.SetPTD(&InstalledPorts()); }

    TvyPortListBox FList;
};

} // namespace

TEST_F(PorttableEntryPortList, TwoCharactersListNothingAndTheMinimumNeverFallsBelowThree)
{
    EXPECT_FALSE(FList.SetPortListFiltering(QStringLiteral("PO")));
    EXPECT_EQ(FList.count(), 0);
    // Asking for 1 leaves the minimum at 3, which is why "PO" lists nothing while "por" is just
    // long enough.
    FList.ForPortListData().SetMinVisualKeywordLength(1);
    EXPECT_EQ(FList.ForPortListData().MinVisualKeywordLength(), 3);
    EXPECT_TRUE(FList.SetPortListFiltering(QStringLiteral("por")));
}

TEST_F(PorttableEntryPortList, PrefixMatchesInNameOrderThenTheLaterWords)
{
    ASSERT_TRUE(FList.SetPortListFiltering(QStringLiteral("por")));
    const QStringList texts = Texts(FList);
    // The two counts must cover all rows, since the left count is used below as the index at which
    // the second block starts.
    ASSERT_EQ(texts.size(), FList.LeftMatchCount() + FList.PartMatchCount());
    EXPECT_GT(FList.LeftMatchCount(), 10);
    for (int i = 0; i < FList.LeftMatchCount(); ++i)
        EXPECT_TRUE(texts[i].startsWith(QStringLiteral("Por"), Qt::CaseInsensitive)) << texts[i].toStdString();
    QStringList prefix = texts.mid(0, FList.LeftMatchCount());
    QStringList sorted = prefix;
    // Sorting a copy by upper-case name and comparing it with the original proves the order
    // without naming ports of the installed data.
    std::sort(sorted.begin(), sorted.end(),
              [](const QString &A, const QString &B) { return A.toUpper() < B.toUpper(); });
    EXPECT_EQ(prefix, sorted);
    // A later word of the name starts with the keyword.
    const QStringList later = texts.mid(FList.LeftMatchCount());
    EXPECT_TRUE(later.contains(QStringLiteral("Hamad Port (QA)")));
    // The blank before "Por" makes sure that the match is at the start of a word and not somewhere
    // inside one.
    for (const QString &text : later)
        EXPECT_TRUE(text.contains(QStringLiteral(" Por"), Qt::CaseInsensitive)) << text.toStdString();
}

TEST_F(PorttableEntryPortList, RecentlyChosenPortsComeFirstTheLatestOnTop)
{
    FList.AddRecentlySelectedPort(InstalledPorts().GetPort(QStringLiteral("Port Sudan")));
    FList.AddRecentlySelectedPort(InstalledPorts().GetPort(QStringLiteral("Port Louis")));
    FList.AddRecentlySelectedPort(InstalledPorts().GetPort(QStringLiteral("Rotterdam")));
    // Choosing a port again moves it to the end of the recent list.
    FList.AddRecentlySelectedPort(InstalledPorts().GetPort(QStringLiteral("Port Sudan")));
    // The IDs run from oldest to latest. Port Sudan was added first and again last, so it appears
    // once, behind Port Louis and Rotterdam.
    EXPECT_EQ(FList.RecentlySelectedPortIDList(),
              (QList<int>{IdOf("Port Louis"), IdOf("Rotterdam"), IdOf("Port Sudan")}));
    // The list takes the recent ports from the end, so Port Sudan comes before Port Louis.
    // Rotterdam is recent too but does not match the keyword.
    ASSERT_TRUE(FList.SetPortListFiltering(QStringLiteral("PORT ")));
    const QStringList texts = Texts(FList);
    ASSERT_GE(texts.size(), 3);
    EXPECT_EQ(texts[0], QStringLiteral("Port Sudan (SD)"));
    EXPECT_EQ(texts[1], QStringLiteral("Port Louis (MU)"));
    // A recent port must not turn up a second time at its place in the alphabetical part.
    EXPECT_EQ(texts.count(QStringLiteral("Port Sudan (SD)")), 1);
}

TEST_F(PorttableEntryPortList, CustomPortsJoinThePrefixOrTheLaterWordBlock)
{
    // The second name starts with two blanks and a small letter, so it is a prefix match for "bay"
    // only if leading blanks and case are ignored. The blanks still show in the row text.
    FList.SetCustomPortArray({Custom("Alpha Bay Terminal"), Custom("  bayside quay"), Custom("Nowhere")});
    const struct
    {
        const char *Keyword;
        const char *Expected;
        bool InPrefix;
    } cases[] = {{"ALP", "Alpha Bay Terminal (Custom)", true},
                 {"BAY", "Alpha Bay Terminal (Custom)", false},
                 {"bay", "  bayside quay (Custom)", true}};
    for (const auto &c : cases) {
        ASSERT_TRUE(FList.FillPortList(QString::fromLatin1(c.Keyword))) << c.Keyword;
        const QStringList texts = Texts(FList);
        const int at = int(texts.indexOf(QString::fromLatin1(c.Expected)));
        ASSERT_GE(at, 0) << c.Keyword;
        // The prefix block holds installed and custom matches together, so its end is the sum of
        // both left counts.
        const int prefixEnd = FList.LeftMatchCount() + FList.CustomLeftMatchCount();
        EXPECT_EQ(at < prefixEnd, c.InPrefix) << c.Keyword;
        EXPECT_EQ(FList.LeftMatchCount() + FList.CustomLeftMatchCount() + FList.PartMatchCount()
                      + FList.CustomPartMatchCount(),
                  texts.size());
        FList.setCurrentRow(at);
        EXPECT_TRUE(FList.IsCustomPortItemObject());
        EXPECT_TRUE(FList.HighlightedIsCustom());
        // The highlighted object comes without its type, and the cast is valid only because the
        // checks above found a custom port. Chopping 9 characters removes " (Custom)" from the
        // expected text.
        EXPECT_EQ(static_cast<const TvyrCustomPort *>(FList.HighlightedObject())->PortName.trimmed(),
                  QString::fromLatin1(c.Expected).chopped(9).trimmed());
    }
}

TEST_F(PorttableEntryPortList, TheHighlightStopsAtTheFirstAndTheLastEntry)
{
    ASSERT_TRUE(FList.FillPortList(QStringLiteral("POR")));
    FList.setCurrentRow(0);
    // Moving up a whole page from row 0 must stay at row 0, without wrapping round or clearing the
    // selection.
    FList.MoveCursor(-FList.VisibleRowCount());
    EXPECT_EQ(FList.currentRow(), 0);
    FList.MoveCursor(3);
    EXPECT_EQ(FList.currentRow(), 3);
    // A step far beyond the end lands on the last row, at index count minus 1.
    FList.MoveCursor(1000);
    EXPECT_EQ(FList.currentRow(), FList.count() - 1);
    EXPECT_FALSE(FList.IsCustomPortItemObject());
}
