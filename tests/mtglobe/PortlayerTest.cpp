// The port layer: ports and routing points of the port data file by class,
// the altitude rule of the port classes and names, and the ECA marks from
// the SECA port index.

#include "AtlasObjects.h"
#include "InstalledPorts.h"
#include "MapTestFixture.h"
#include "mtCustomPTDSECAIndex.h"
#include "mtGlobePort.h"

#include <gtest/gtest.h>

using namespace maptest;

namespace {

// Derives from the index class to reach its protected data, so a test can fill the index entry by
// entry without a file.
class TTestSECAIndex : public TmtCustomPTDSECAIndex
{
public:
    // AWPID is matched with the second number of a port's Record. Setting the same AWPID again
    // replaces the entry.
    void Set(std::int32_t AWPID, bool ASECA, bool ALocal, bool AChina)
    {
        TPTDSECAIndex entry;
        entry.WPID = AWPID;
        entry.SECA = ASECA;
        entry.LocalECA = ALocal;
        entry.ChinaLocal = AChina;
        FSECAIndexDatas.AddOrSet(entry);
    }
};

// Gives each test a fresh map that already has the working layers, since the port layer places its
// marks on them and uses their presenters.
class PortlayerMap : public ::testing::Test
{
protected:
    PortlayerMap() { AddWorkingLayers(FGlobe); }

    TmtGlobePort &Port() { return FGlobe.Properties().Port(); }
    // ALayer must be one of the map's layers, as the result of GetLayer is used without a check.
    TAtlasObjectSource &Objects(const char *ALayer) { return FGlobe.GetLayer(QString::fromLatin1(ALayer))->Objects(); }
    // Resolves the presenter number stored with the object at AIndex. The search stays in that one
    // layer because numbers start again in every layer. An empty string means that no presenter
    // has the number.
    QString PresenterNameOf(const char *ALayer, std::int32_t AIndex)
    {
        const TAtlasLayer *layer = FGlobe.GetLayer(QString::fromLatin1(ALayer));
        const TAtlasPresenter *presenter = layer->FindPresenter(layer->ObjectsIfAny()->GetPresenterID(AIndex));
        return presenter ? presenter->Name() : QString();
    }
    // Titles of the placed ports in layer order. A port that is placed but not named at the
    // current altitude gives an empty string, so positions still match.
    QStringList Titles()
    {
        QStringList titles;
        for (std::int32_t index = 0; index < Objects("Ports").Count(); ++index)
            titles << Objects("Ports").GetObject(index).Title();
        return titles;
    }

    TmtGlobe FGlobe;
};

} // namespace

TEST_F(PortlayerMap, PortsByClassMostImportantLast)
{
    // Covers the ways a class is settled. The whole name singapore, in any case, goes from 7 to
    // class 1, but Singapore Harbour keeps 7. Yokohama moves from 9 to 2 and Rotterdam from 3 to
    // 1. Priority 40 is limited to 35, and a port with 0 is left out. The 'R' record goes to the
    // routing points, and the 'A' record, a second name of port 1, is not placed.
    TTestPortFile ports({Record(1, 11, "singapore", 7, 'P', 103.8, 1.3),
                         Record(2, 12, "Singapore Harbour", 7, 'P', 104, 1),
                         Record(3, 13, "Yokohama", 9, 'P', 139.6, 35.4), Record(4, 14, "Big Port", 40, 'P', 0, 0),
                         Record(5, 15, "Nowhere", 0, 'P', 1, 1), Record(0, 16, "Strait (RP)", 0, 'R', 2, 2),
                         Record(1, 11, "Lion City", 7, 'A', 103.8, 1.3), Record(6, 17, "Rotterdam", 3, 'P', 4, 52)});
    Port().SetPTDFile(&ports);
    Port().SetPortViewForAltitude(1000);

    TAtlasObjectSource &placed = Objects("Ports");
    QStringList names, classes;
    for (std::int32_t index = 0; index < placed.Count(); ++index) {
        names << placed.GetObject(index).Title();
        classes << PresenterNameOf("Ports", index);
    }
    // At this altitude every class is named.
    EXPECT_EQ(names, (QStringList{"Big Port", "Singapore Harbour", "Yokohama", "Rotterdam", "singapore"}));
    EXPECT_EQ(classes, (QStringList{"PortClass35", "PortClass7", "PortClass2", "PortClass1", "PortClass1"}));
    // The file indexes its records by name: Big Port, Lion City, Nowhere, Rotterdam. Index 3 is
    // therefore Rotterdam, whose priority was 3 before the load.
    EXPECT_EQ(static_cast<int>(ports.GetPortByIndex(3)->Priority), 1)
        << "the load writes the class back into the record";
    ASSERT_EQ(Objects("AllRoutingPoints").Count(), 1);
    EXPECT_EQ(Objects("AllRoutingPoints").GetObject(0).Title(), QStringLiteral("Strait (RP)"));
    EXPECT_EQ(PresenterNameOf("AllRoutingPoints", 0), QStringLiteral("AllRoutingPoints"));

    Port().SetPTDFile(&ports);
    EXPECT_EQ(Objects("Ports").Count(), 5) << "assigning again rebuilds, never adds";
    // A null file empties both layers that the load had filled.
    Port().SetPTDFile(nullptr);
    EXPECT_EQ(Objects("Ports").Count(), 0);
    EXPECT_EQ(Objects("AllRoutingPoints").Count(), 0);
}

TEST_F(PortlayerMap, ClassesShowAndNamesFollowTheAltitude)
{
    TTestPortFile ports(
        {Record(1, 11, "A", 1, 'P', 0, 0), Record(2, 12, "B", 2, 'P', 1, 0), Record(3, 13, "C", 12, 'P', 2, 0)});
    Port().SetPTDFile(&ports);
    const auto hidden = [&](int APortClass) {
        return FGlobe.GetPresenter(QStringLiteral("PortClass%1").arg(APortClass))->Hidden();
    };
    struct TCase
    {
        std::int32_t Altitude;
        bool Class1Hidden, Class2Hidden, Class12Hidden;
        QStringList Titles; // class 12, 2, 1 in layer order
    };
    // Class 1 shows from 2000000 down and keeps its name even while hidden. Class 2 already shows
    // at 550000 but is named only below that. Class 12 has its name at 1999 and is still hidden
    // there, then shows at 1000. The last row goes back up, so a class that was showing must hide
    // again.
    const TCase cases[] = {
        {2000001, true, true, true, {"", "", "A"}},   {2000000, false, true, true, {"", "", "A"}},
        {550000, false, false, true, {"", "", "A"}},  {549999, false, false, true, {"", "B", "A"}},
        {1000, false, false, false, {"C", "B", "A"}}, {1999, false, false, true, {"C", "B", "A"}},
    };
    for (const TCase &entry : cases) {
        Port().SetPortViewForAltitude(entry.Altitude);
        EXPECT_EQ(hidden(1), entry.Class1Hidden) << entry.Altitude;
        EXPECT_EQ(hidden(2), entry.Class2Hidden) << entry.Altitude;
        EXPECT_EQ(hidden(12), entry.Class12Hidden) << entry.Altitude;
        EXPECT_EQ(Titles(), entry.Titles) << entry.Altitude;
    }
    // Leaves just class 1 named. If the call with 499 worked the titles out anew, B and C would
    // appear as well.
    Port().SetPortViewForAltitude(2000000);
    Port().SetPortViewForAltitude(499);
    EXPECT_EQ(Titles(), (QStringList{"", "", "A"})) << "below 500 the titles stay as they were";

    // Overrides the altitude rule: at 100 the classes would otherwise show, and now all 35 have to
    // stay hidden.
    Port().SetShowPorts(false);
    Port().SetPortViewForAltitude(100);
    for (int portClass = 1; portClass <= 35; ++portClass)
        EXPECT_TRUE(hidden(portClass)) << portClass;

    // The size applies to every port class, while the selected ports are set two larger, so 9
    // gives 11.
    Port().SetPortFontSize(9);
    EXPECT_EQ(FGlobe.GetPresenter(QStringLiteral("PortClass17"))->TitleFont().FontSize(), 9);
    EXPECT_EQ(FGlobe.GetPresenter(QStringLiteral("SelectedPorts"))->TitleFont().FontSize(), 11);
}

TEST(PortlayerECAMarks, TruthTableOfTheThreeFlags)
{
    struct TCase
    {
        bool SECA, Local, China;
        bool Plain, EachCountry, EachCountryWithChina;
    };
    // SECA marks a port under any switches. LocalECA counts once the each-country switch is on,
    // and ChinaLocal needs both switches, so the row with China alone is marked in the last column
    // and nowhere else.
    const TCase cases[] = {
        {false, false, false, false, false, false}, {true, false, false, true, true, true},
        {false, true, false, false, true, true},    {false, false, true, false, false, true},
        {false, true, true, false, true, true},     {true, true, true, true, true, true},
    };
    for (const TCase &entry : cases) {
        TPTDSECAIndex flags;
        flags.SECA = entry.SECA;
        flags.LocalECA = entry.Local;
        flags.ChinaLocal = entry.China;
        // Names the failing row by its flags, for example 010 for LocalECA alone.
        const std::string text = std::to_string(entry.SECA) + std::to_string(entry.Local) + std::to_string(entry.China);
        EXPECT_EQ(TmtGlobePort::IsMarkedInECA(flags, false, false), entry.Plain) << text;
        // The China switch on its own changes nothing, so the result must equal the plain column.
        EXPECT_EQ(TmtGlobePort::IsMarkedInECA(flags, false, true), entry.Plain) << text;
        EXPECT_EQ(TmtGlobePort::IsMarkedInECA(flags, true, false), entry.EachCountry) << text;
        EXPECT_EQ(TmtGlobePort::IsMarkedInECA(flags, true, true), entry.EachCountryWithChina) << text;
    }
}

TEST_F(PortlayerMap, MarksFollowTheIndexAndTheSwitches)
{
    // Outside gets no entry in the index below, so it must stay unmarked under every switch.
    TTestPortFile ports({Record(1, 11, "Imo", 1, 'P', 0, 0), Record(2, 12, "Local", 1, 'P', 1, 0),
                         Record(3, 13, "China", 1, 'P', 2, 0), Record(4, 14, "Outside", 1, 'P', 3, 0)});
    Port().SetPTDFile(&ports);
    // Redrawing before an index has been given has to work and leave all ports unmarked.
    Port().RedrawSECAPort();
    const auto marked = [&] {
        QStringList names;
        for (std::int32_t index = 0; index < Objects("Ports").Count(); ++index)
            if (Objects("Ports").GetObject(index).isInSECA())
                names << Objects("Ports").GetObject(index).Title();
        return names;
    };
    EXPECT_TRUE(marked().isEmpty()) << "without an index no port is marked";
    TTestSECAIndex index;
    index.Set(11, true, false, false);
    index.Set(12, false, true, false);
    index.Set(13, false, false, true);
    Port().SetPTDSECAIndex(&index);
    // The marks are redrawn explicitly after the index is assigned, whereas the two switches below
    // take effect without another call.
    Port().RedrawSECAPort();
    // Both switches are still off, so only the port with the SECA flag is marked.
    EXPECT_EQ(marked(), QStringList{"Imo"});
    Port().SetSECARegulatedByEachCountry(true);
    EXPECT_EQ(marked(), (QStringList{"Imo", "Local"}));
    Port().SetUseChinaLocalECA(true);
    // All four ports are class 1, so the layer holds them by name and China comes first.
    EXPECT_EQ(marked(), (QStringList{"China", "Imo", "Local"}));
}

// Selected-port marks show records of the file; after a reload they show the
// same port's record of the new load, and no mark keeps a freed record.
TEST_F(PortlayerMap, ReloadedFileRepointsTheSelectedPorts)
{
    // On the heap so that it can be freed before the marks are examined.
    auto first = std::make_unique<TTestPortFile>(
        std::vector<_PTD_PORT>{Record(1, 11, "Kept", 1, 'P', 0, 0), Record(2, 12, "Gone", 1, 'P', 1, 0)});
    Port().SetPTDFile(first.get());
    // Index 1 is Kept, although its record was given first, because the file orders its records by
    // name and Gone comes before it.
    FGlobe.AddSelectedPort(first->GetPortByIndex(1), QStringLiteral("KEPT"), 0, 0, false, false);
    const std::int32_t gone =
        FGlobe.AddSelectedPort(first->GetPortByIndex(0), QStringLiteral("GONE"), 0, 1, false, false);
    TTestPortFile second({Record(1, 11, "Kept", 1, 'P', 0, 0)});
    // The new file has no record for Gone, so that mark has nothing to move to.
    Port().SetPTDFile(&second);
    // Freed only after the new file is in place, because until then the map and its marks still
    // refer to the old records.
    first.reset();
    TAtlasObjectSource &marks = Objects("SelectedPorts");
    // Marks keep the order in which they were added: Kept is 0 and Gone is 1.
    EXPECT_EQ(marks.GetUserObject(0), second.GetPortByIndex(0));
    EXPECT_EQ(marks.GetUserObject(1), nullptr);
    // Deletes the mark that has lost its record, which must work without one. The mark added first
    // has the number 1.
    FGlobe.DeleteSelectedPort(gone);
    FGlobe.DeleteSelectedPort(1);
    EXPECT_EQ(marks.Count(), 0);
}

TEST_F(PortlayerMap, EveryPortAndRoutingPointOfTheInstalledFile)
{
    TmtPTDFile &installed = InstalledPorts();
    int placed = 0, routing = 0;
    // The expected counts are taken before the load, because loading writes the adjusted class
    // back into the records' Priority.
    for (int index = 0; index < installed.PortCount(); ++index) {
        const _PTD_PORT &port = *installed.GetPortByIndex(index);
        // A port is expected on the layer when its record is a port name and its adjusted priority
        // is at least 1. Each condition adds 0 or 1 to the count.
        placed += port.NameType == kPTDNameTypePort && TmtGlobePort::AdjustedPriority(port) >= 1;
        routing += port.NameType == kPTDNameTypeRoutingPoint;
    }
    // Keeps the comparisons below from passing on an empty or nearly empty file, where 0 would
    // equal 0.
    ASSERT_GT(placed, 100);
    ASSERT_GT(routing, 10);
    Port().SetPTDFile(&installed);
    EXPECT_EQ(Objects("Ports").Count(), placed);
    EXPECT_EQ(Objects("AllRoutingPoints").Count(), routing);
    TAtlasObjectSource &objects = Objects("Ports");
    // Starts at the largest class, so the first port passes whatever its class is.
    std::int32_t previousClass = TmtGlobePort::PortClassCount;
    for (std::int32_t index = 0; index < objects.Count(); ++index) {
        // The object's user pointer is the file's own record, whose Priority holds the class since
        // the load.
        const auto *port = static_cast<const _PTD_PORT *>(objects.GetUserObject(index));
        const std::int32_t portClass = port->Priority;
        EXPECT_LE(portClass, previousClass) << "classes descend through the layer";
        previousClass = portClass;
    }
    // Detaches the file, so that the map holds none of its records when the test ends.
    Port().SetPTDFile(nullptr);
}
