/*
 * Covers three layers that build on each other. DisplayKey makes the text of one record,
 * TmtPTDSortedList orders such texts without regard to case, and a loaded TmtPTDFile fills two of
 * these lists: whole texts and the words inside them. The last fixture loads six records and
 * counts how often the lists are completed. Its helpers read the lists afresh at each call, so
 * they follow a change of the country option.
 */
#include "PortsTestSupport.h"

#include "mtPTDFile.h"

#include <algorithm>
#include <random>
#include <vector>

// The display texts under which the port entry lists the records, their
// order, and the words inside them that the entry searches as the user types.

namespace {

TEST(PortsDisplayKey, FollowsTheCountryOption)
{
    struct Case
    {
        _PTD_PORT Port;
        const char *CodeKey;
        const char *CountryKey;
    };
    // With the option off, the code is added unless the name already holds it, and another
    // country's code does not count: "Victoria (CA)" gains "(SC)". With it on, a code standing
    // after a blank is taken out, which leaves two blanks in "Port  Quay", while "Hull(GB)" stays
    // whole. Blanks and tabs around a name are dropped. A routing point gets no country code, and
    // one without "(RP)" stays as it is in both forms.
    const Case cases[] = {
        {PortRecord(1, 1, "Rotterdam", "Netherlands", "NL"), "Rotterdam (NL)", "Rotterdam <Netherlands>"},
        {PortRecord(1, 1, "  Rotterdam\t", "Netherlands", "NL"), "Rotterdam (NL)", "Rotterdam <Netherlands>"},
        {PortRecord(1, 1, "Newcastle (GB)", "U.K.", "GB"), "Newcastle (GB)", "Newcastle <U.K.>"},
        {PortRecord(1, 1, "Hull(GB)", "U.K.", "GB"), "Hull(GB)", "Hull(GB) <U.K.>"},
        {PortRecord(1, 1, "Port (GB) Quay", "U.K.", "GB"), "Port (GB) Quay", "Port  Quay <U.K.>"},
        {PortRecord(1, 1, "Victoria (CA)", "Seychelles", "SC"), "Victoria (CA) (SC)", "Victoria (CA) <Seychelles>"},
        {PortRecord(1, 1, "Nowhere", "Atlantis", ""), "Nowhere ()", "Nowhere <Atlantis>"},
        {RoutingPointRecord(1, "Suez Canal (RP)"), "Suez Canal (RP)", "Suez Canal  <Routing Point>"},
        {RoutingPointRecord(1, "Dover Strait"), "Dover Strait", "Dover Strait"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.CodeKey);
        // The call needs no loaded file: the record and the option decide the text.
        EXPECT_EQ(TmtPTDFile::DisplayKey(c.Port, false), QString::fromUtf8(c.CodeKey));
        EXPECT_EQ(TmtPTDFile::DisplayKey(c.Port, true), QString::fromUtf8(c.CountryKey));
    }
}

// Keys that agree in their first eight characters or more, keys that begin
// other keys, letters that fold beyond ASCII; arriving in order with a few
// strays (as display texts do), backwards, and shuffled (as names do).
TEST(PortsSortedList, OrdersKeysByTheirUpperCaseTextsWhateverOrderTheyArriveIn)
{
    std::vector<QString> sorted;
    // Nine stems with five tails give 45 keys that stay different when case is ignored, so each
    // key has exactly one right index.
    for (const char *stem : {"Port", "Portland Harbour", "Portland Harbour East", "Portland Harbour, East",
                             "Portland Harbou", "Portland", "Portl\u00e4nd", "\u00e4ngelholm", "Zeebrugge"}) {
        for (const char *tail : {"", " (GB)", " (US)", " A", "  A"})
            sorted.push_back(QString::fromUtf8(stem) + QString::fromUtf8(tail));
    }
    // The expected order comes from std::sort over the folded keys, independent of the list's own
    // sorting.
    std::sort(sorted.begin(), sorted.end(),
              [](const QString &ALeft, const QString &ARight) { return PTDFoldKey(ALeft) < PTDFoldKey(ARight); });

    std::vector<QString> strays = sorted;
    std::swap(strays[3], strays[30]);
    std::vector<QString> backwards(sorted.rbegin(), sorted.rend());
    std::vector<QString> shuffled = sorted;
    // The fixed seed repeats the same shuffle on each run, so a failure can be reproduced.
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(5));

    for (const std::vector<QString> *arrival : {&sorted, &strays, &backwards, &shuffled}) {
        TmtPTDSortedList<int> list;
        // Keys go in as lower case and are looked up below in their mixed spelling, so both
        // sorting and searching have to fold. The object is the arrival position.
        for (std::size_t i = 0; i < arrival->size(); ++i)
            list.Append((*arrival)[i].toLower(), static_cast<int>(i));
        list.Sort();
        ASSERT_EQ(list.Count(), static_cast<int>(sorted.size()));
        for (int i = 0; i < list.Count(); ++i) {
            EXPECT_EQ(list.Strings(i), sorted[static_cast<std::size_t>(i)].toLower()) << i;
            EXPECT_EQ(list.IndexOf(sorted[static_cast<std::size_t>(i)]), i);
        }
        // Appending alone does not make a key findable; the search sees it after the next Sort,
        // where AARHUS comes before PORT and takes index 0.
        list.Append(QStringLiteral("Aarhus"), -1);
        EXPECT_EQ(list.IndexOf(QStringLiteral("AARHUS")), -1) << "listed from the next sort on";
        list.Sort();
        EXPECT_EQ(list.IndexOf(QStringLiteral("aarhus")), 0);
        // -2 is the answer for a missing key and no entry holds it, so equality here means the
        // last key was really found.
        EXPECT_EQ(list.Find(sorted.back().toUpper(), -2), list.Objects(list.Count() - 1));
    }
}

class PortsDisplayList : public PortsTest
{
protected:
    void SetUp() override
    {
        PortsTest::SetUp();
        ptdfile::TmtPTDContent content;
        content.Ports = {
            PortRecord(1, 101, "George Town", "Malaysia", "MY"),
            PortRecord(2, 102, "Cape Town", "South Africa", "ZA"),
            PortRecord(3, 103, "Newcastle (GB)", "U.K.", "GB"),
            PortRecord(4, 104, "Newcastle", "U.K.", "GB"),
            PortRecord(5, 105, "newcastle (au)", "Australia - New South Wales", "AU"),
            RoutingPointRecord(501, "Suez Canal (RP)"),
        };
        WriteContent(File(QStringLiteral("ports.ptd")), content);
        // Set before the load, because the load itself builds the sorted lists and reports their
        // completion.
        FPorts.OnCreateSortedPortListCompleted = [this](TmtPTDFile *) { ++FCompleted; };
        ASSERT_TRUE(FPorts.LoadFromFile(File(QStringLiteral("ports.ptd")), false));
    }

    std::vector<QString> Keys() const
    {
        std::vector<QString> keys;
        for (int i = 0; i < FPorts.SortedPortList().Count(); ++i)
            keys.push_back(FPorts.SortedPortList().Strings(i));
        return keys;
    }

    // The name of the record listed under a text, or an empty text when the list does not have it.
    QString PortUnder(const QString &AKey) const
    {
        const PPTD_PORT port = FPorts.SortedPortList().Find(AKey, nullptr);
        return port ? PTDText(port->Name) : QString();
    }

    // The name of the port that a word leads to, or an empty text when the word is not listed. It
    // also checks that the stored text equals the one the current option would give, so a list
    // left over from the other setting fails.
    QString PortOfWord(const QString &AWord) const
    {
        const int index = FPorts.PartialNamePortList().IndexOf(AWord);
        if (index < 0)
            return QString();
        const TmtrNamePTDPortSet &set = FPorts.PartialNamePortList().Objects(index);
        EXPECT_EQ(set.Name, TmtPTDFile::DisplayKey(*set.PTDPort, FPorts.ShowFullCountryName()));
        return PTDText(set.PTDPort->Name);
    }

    TmtPTDFile FPorts;
    int FCompleted = 0;
};

TEST_F(PortsDisplayList, ListsOneRecordPerTextInTextOrder)
{
    // "Newcastle" and "Newcastle (GB)" share their text; the first in name order stays.
    EXPECT_EQ(Keys(), (std::vector<QString>{"Cape Town (ZA)", "George Town (MY)", "newcastle (au) (AU)",
                                            "Newcastle (GB)", "Suez Canal (RP)"}));
    // The text finds the record named just "Newcastle", though the record named "Newcastle (GB)"
    // comes earlier in the file.
    EXPECT_EQ(PortUnder(QStringLiteral("NEWCASTLE (GB)")), QStringLiteral("Newcastle"));
    EXPECT_EQ(FCompleted, 1);
}

TEST_F(PortsDisplayList, AWordFindsTheFirstTextThatHoldsIt)
{
    // "Town" occurs in two texts. Cape Town wins because its text sorts first, although George
    // Town is the first record.
    EXPECT_EQ(PortOfWord(QStringLiteral("town")), QStringLiteral("Cape Town"));
    EXPECT_EQ(PortOfWord(QStringLiteral("(MY)")), QStringLiteral("George Town"));
    EXPECT_EQ(PortOfWord(QStringLiteral("Canal")), QStringLiteral("Suez Canal (RP)"));
    EXPECT_EQ(PortOfWord(QStringLiteral("(GB)")), QStringLiteral("Newcastle"));
    EXPECT_EQ(PortOfWord(QStringLiteral("Cape")), QString()) << "first words are not listed";
    EXPECT_EQ(PortOfWord(QString()), QString()) << "no text here has two blanks in a row";
}

TEST_F(PortsDisplayList, TheCountryOptionRebuildsTheLists)
{
    FPorts.SetShowFullCountryName(true);
    // Changing the option rebuilds the lists at once from the loaded records: one completion from
    // the load, one from this call.
    EXPECT_EQ(FCompleted, 2);
    // "newcastle (au)" still precedes "Newcastle <U.K.>" because "(" sorts before "<". The two
    // British records share one text here as well, so five remain.
    EXPECT_EQ(Keys(), (std::vector<QString>{"Cape Town <South Africa>", "George Town <Malaysia>",
                                            "newcastle (au) <Australia - New South Wales>", "Newcastle <U.K.>",
                                            "Suez Canal  <Routing Point>"}));
    EXPECT_EQ(PortUnder(QStringLiteral("Newcastle <U.K.>")), QStringLiteral("Newcastle"));
    // The two blanks before "<Routing Point>" leave an empty word.
    EXPECT_EQ(PortOfWord(QString()), QStringLiteral("Suez Canal (RP)"));
    EXPECT_EQ(PortOfWord(QStringLiteral("<U.K.>")), QStringLiteral("Newcastle"));

    FPorts.SetShowFullCountryName(false);
    EXPECT_EQ(Keys().front(), QStringLiteral("Cape Town (ZA)"));
}

} // namespace
