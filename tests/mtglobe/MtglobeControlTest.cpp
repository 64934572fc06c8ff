// The rest of the map control: the corners and screen positions the views
// ask for, the popup menus' commands, the port hint, routing-point clicks,
// the shared helpers, the snapshot overlay and opening map files.

#include "../shapefiles/ShapefileFixtures.h"
#include "AtlasSHPMapper.h"
#include "GlobeFixture.h"
#include "OpenGlobeFileReader.h"
#include "TestFiles.h"
#include "mtFakeLayer.h"
#include "mtGlobePointPictures.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>

#include <cstring>

namespace {

// AName is the action's object name, not its caption, and has to name an action that is a child of
// the menu.
QAction &MenuItem(const QMenu &AMenu, const char *AName)
{
    auto *action = AMenu.findChild<QAction *>(QString::fromLatin1(AName));
    EXPECT_NE(action, nullptr) << AName;
    return *action;
}

// A control that lets the tests reach what the mouse code reaches.
class TestGlobe : public TmtGlobe
{
public:
    using TmtGlobe::FLLForAddWaypoint;
    using TmtGlobe::FreeRoutingPointObjects;
    using TmtGlobe::FSelectedLine;
    using TmtGlobe::FSelectedPort;
    using TmtGlobe::FSelectedWaypoint;
    using TmtGlobe::RoutingPointClick;
    using TmtGlobe::ShowPortHint;
    using TmtGlobe::TmtGlobe;
};

// GlobeFixture is bound to TmtGlobe, and these tests need the members TestGlobe opens up, so the
// fixture builds on the base template and has its own MarkOn.
class MtglobeControl : public BasicMapFixture<TestGlobe>
{
protected:
    // The layer must exist already. Tests that mark "Route" or "RoutingPoints" add it first.
    TGeoDataObject &MarkOn(const QString &ALayer, double ALong, double ALat, std::int32_t APresenterID)
    {
        return Mark(*Map.GetLayer(ALayer), ALong, ALat, APresenterID);
    }
};

_PTD_PORT NamedPort(const char *AName, qint32 AID)
{
    _PTD_PORT port;
    // Clearing the whole record leaves 0 in the fields not set here. AName must be shorter than
    // the field, or strncpy writes no closing zero.
    std::memset(&port, 0, sizeof port);
    std::strncpy(port.Name, AName, sizeof port.Name);
    port.ID = AID;
    return port;
}

TEST_F(MtglobeControl, CornersOfTheFlatMapSkipTheRowsBeyondThePoles)
{
    // Zoomed out with the date line near the left edge: rows lie beyond
    // both poles.
    Map.Projection().SetScaleFactor(1.0L / (1.2L * kGlobeUnitsPerDegree));
    // A degree is 1 / 1.2 of a pixel, so the 180 degrees between the poles take 150 of the 180
    // rows. Centred on row 90, that leaves about 15 rows beyond each pole.
    Map.Projection().SetCenterXY(QPoint(149, 90));
    const int northPoleRow = XY(-170, 90).y();
    const int southPoleRow = XY(-170, -90).y();
    // Makes sure there are rows to skip at both ends, otherwise the gaps below could be 0 and
    // prove nothing.
    ASSERT_GT(northPoleRow, 3);
    ASSERT_LT(southPoleRow, 176);
    const TGeoPointEx topLeft = Map.GetLeftTopPoint(QStringLiteral("ca"));
    // The gap is the number of rows passed over before the first one on the map, here about 15.
    // The latitude may be off by 1.5 degrees, as one row alone covers 1.2.
    EXPECT_NEAR(topLeft.LeftTopYGap, northPoleRow, 1);
    EXPECT_EQ(topLeft.RightBottomYGap, 0);
    EXPECT_NEAR(static_cast<double>(topLeft.Latitude), 90.0, 1.5);
    EXPECT_LT(topLeft.Longitude, -150.0L);

    const TGeoPointEx bottomRight = Map.GetRightBottomPoint(QStringLiteral("ca"));
    EXPECT_NEAR(bottomRight.RightBottomYGap, 180 - southPoleRow, 1);
    EXPECT_EQ(bottomRight.LeftTopYGap, 0);
    EXPECT_NEAR(static_cast<double>(bottomRight.Latitude), -90.0, 1.5);

    // This map type doesn't search for a row on the map: a corner beyond the pole gives zeros and
    // no gap.
    const TGeoPointEx mercator = Map.GetRightBottomPoint(QStringLiteral("me"));
    EXPECT_EQ(mercator.Latitude, 0.0L) << "off the map the Mercator corner is 0";
    EXPECT_EQ(mercator.Longitude, 0.0L);
    EXPECT_EQ(mercator.RightBottomYGap, 0);
    EXPECT_EQ(Map.GetLeftTopPoint(QStringLiteral("xx")).LeftTopYGap, 0);
}

TEST_F(MtglobeControl, PointToXYIsOnTheScreenAndAnglesRunClockwiseFromUp)
{
    // The result is in screen coordinates, so the control's own position has to be added to the
    // map's pixel.
    const QPoint screen = Map.PointToXY(TGeoPoint::Create(10, 20));
    EXPECT_EQ(screen, XY(10, 20) + Map.mapToGlobal(QPoint(0, 0)));
    const QPoint beyond = Map.PointToXY(TGeoPoint::Create(0, 89));
    EXPECT_EQ(beyond, XY(0, 89) + Map.mapToGlobal(QPoint(0, 0)));

    // One pixel a degree: from the origin to 50 pixels right and above, and
    // the other diagonals.
    const std::tuple<double, double, double> cases[] = {{50, 50, 45}, {-50, -50, 225}, {-50, 50, 315}, {50, -50, 135}};
    for (const auto &[lon, lat, angle] : cases)
        EXPECT_EQ(Map.GetAngle(0, 0, lon, lat), angle) << lon << "," << lat;
}

TEST_F(MtglobeControl, PortMenuReportsThePortAndWaypointMenuTheSequence)
{
    Map.Properties().ForDistanceLayer().SetActive(true);
    _PTD_PORT port = NamedPort("ROTTERDAM", 7);
    TGeoDataObject &portMark = MarkOn(QStringLiteral("Ports"), 4, 52, 1);
    portMark.SetUserObject(&port);
    // False marks a select and true a details report, so one list shows both the order and the
    // port handed over.
    std::vector<std::pair<bool, PPTD_PORT>> reported;
    Map.OnSelectPortClick = [&](QObject *, PPTD_PORT APort) { reported.emplace_back(false, APort); };
    Map.OnPortDetailClick = [&](QObject *, PPTD_PORT APort) { reported.emplace_back(true, APort); };
    MenuItem(Map.PortPopupMenu(), "pmSelectPort").trigger();
    EXPECT_TRUE(reported.empty()) << "nothing without a selected port";
    // The commands read the selected object when they are triggered, so the selection has to be
    // made first.
    Map.FSelectedPort = &portMark;
    MenuItem(Map.PortPopupMenu(), "pmSelectPort").trigger();
    MenuItem(Map.PortPopupMenu(), "pmPortDetails").trigger();
    EXPECT_EQ(reported, (std::vector<std::pair<bool, PPTD_PORT>>{{false, &port}, {true, &port}}));
    EXPECT_FALSE(MenuItem(Map.PortPopupMenu(), "pmWPID").isVisible());
    EXPECT_EQ(MenuItem(Map.WaypointPopupMenu(), "pmAddWaypoint").text(), QStringLiteral("Add Waypoint"));

    // A leg ending at way point 4, and the way point itself.
    TPointData end;
    end.Seq = 4;
    TGeoDataObject &endMark = MarkOn(QStringLiteral("WayPoints"), 10, 10, 1);
    endMark.SetUserObject(&end);
    TLineData leg;
    // Adding reaches its sequence number by way of the selected leg: its line record, the point at
    // its end, and that point's record, where Seq is 4.
    leg.ToPoint = &endMark;
    Map.AddGlobeLayer(QStringLiteral("Route"), true, true);
    TGeoDataObject &legObject = MarkOn(QStringLiteral("Route"), 8, 8, 1);
    legObject.SetUserObject(&leg);
    std::vector<std::int32_t> added, deleted;
    Map.OnAddWaypoint = [&](QObject *, long double ALon, long double, std::int32_t ASeq) {
        // The leg's own mark lies at longitude 8, so 7.5 can only come from FLLForAddWaypoint.
        EXPECT_NEAR(static_cast<double>(ALon), 7.5, 1e-9);
        added.push_back(ASeq);
    };
    Map.OnDeleteWaypoint = [&](QObject *, std::int32_t ASeq) { deleted.push_back(ASeq); };
    Map.FSelectedLine = &legObject;
    Map.FLLForAddWaypoint = DDToPointLL(7.5, 8);
    // This mark carries a port record, not a TPointData, so its layer has to be checked before a
    // sequence number is read from it.
    Map.FSelectedWaypoint = &portMark;
    MenuItem(Map.WaypointPopupMenu(), "pmAddWaypoint").trigger();
    MenuItem(Map.WaypointPopupMenu(), "pmDeleteWaypoint").trigger();
    EXPECT_TRUE(deleted.empty()) << "only a way point of \"WayPoints\" is deleted";
    Map.FSelectedWaypoint = &endMark;
    MenuItem(Map.WaypointPopupMenu(), "pmDeleteWaypoint").trigger();
    EXPECT_EQ(added, std::vector<std::int32_t>{4});
    EXPECT_EQ(deleted, std::vector<std::int32_t>{4});
    // The records are locals of this test and go before the map does, so no mark may keep their
    // addresses.
    for (TGeoDataObject *object : {&portMark, &endMark, &legObject})
        object->SetUserObject(nullptr);
}

TEST_F(MtglobeControl, PortHintShowsTheNameAndInAdminModeTheID)
{
    QWidget owner;
    owner.resize(400, 300);
    // Declared after its parent, so it is destroyed first and the parent doesn't try to delete it.
    TestGlobe globe(&owner);
    owner.show();
    globe.Properties().ForDistanceLayer().SetActive(true);
    TAtlasLayer &ports = *globe.GetLayer(QStringLiteral("Ports"));
    _PTD_PORT port = NamedPort("A&B HARBOUR", 12);
    auto *mark = new TGeoDataObject(&ports.Objects());
    mark->SetUserObject(&port);
    mark->SetPresenterID(35);
    TmtToolTips &hint = *globe.PortHint();
    EXPECT_EQ(hint.parentWidget(), &owner);
    EXPECT_TRUE(hint.isHidden());

    globe.ShowPortHint(mark);
    EXPECT_TRUE(hint.isHidden()) << "port class presenters start hidden";
    // A hint is shown only for a port whose presenter is visible, here number 35.
    ports.Presenters().ByID(35, false)->SetHidden(false);
    globe.ShowPortHint(mark);
    ASSERT_FALSE(hint.isHidden());
    // The second label holds the text. The ampersand must arrive as it is, neither doubled nor
    // dropped.
    EXPECT_EQ(hint.findChildren<QLabel *>().at(1)->text(), QStringLiteral("A&B HARBOUR"));
    EXPECT_EQ(globe.cursor().shape(), Qt::BitmapCursor);

    // The mode is read when the hint is shown, so it has to be shown again for the ID to appear.
    globe.Properties().SetAdminMode(true);
    globe.ShowPortHint(mark);
    EXPECT_EQ(hint.findChildren<QLabel *>().at(1)->text(), QStringLiteral("A&B HARBOUR (12)"));
    // The port was declared after the globe and goes first, so the mark has to let go of it here.
    mark->SetUserObject(nullptr);
}

TEST_F(MtglobeControl, RoutingPointClickIsRefusedWhenChangesAreOffOrTheViewSaysNo)
{
    std::vector<std::string> events;
    Map.OnCanNotChangeRoutingPoint = [&](QObject *) { events.emplace_back("cannot"); };
    Map.OnRoutingPointCancel = [&](QObject *) { events.emplace_back("cancel"); };
    bool answer = false;
    // Answer is captured by reference, so each click gets the value set just before it.
    Map.OnRoutingPointBeforeChanged = [&](QObject *, bool &ACan) {
        events.emplace_back("before");
        ACan = answer;
    };
    Map.AddGlobeLayer(QStringLiteral("RoutingPoints"), true, false);
    TGeoDataObject &point = MarkOn(QStringLiteral("RoutingPoints"), 0, 0, 1);
    // Changes are off by default, so this click reports "cannot" and the view isn't asked at all.
    Map.RoutingPointClick(&point);
    Map.Properties().DistanceOptions().CanChangeRoutingPoint = true;
    // Now the view is asked and refuses, which gives "before" and then "cancel".
    Map.RoutingPointClick(&point);
    answer = true;
    // Set to another value first, so that the button's return to mzbLeft can be seen.
    Map.MouseRotateButton = TAtlasMouseButton::mzbNone;
    Map.RoutingPointClick(&point);
    EXPECT_EQ(events, (std::vector<std::string>{"cannot", "before", "cancel", "before"}));
    EXPECT_EQ(Map.MouseRotateButton, TAtlasMouseButton::mzbLeft) << "an allowed change ends a drag";
}

TEST_F(MtglobeControl, RoutingPointObjectsGoWithTheirRecord)
{
    Map.AddGlobeLayer(QStringLiteral("RoutingPoints"), true, false);
    TAtlasLayer &layer = *Map.GetLayer(QStringLiteral("RoutingPoints"));
    auto *data = new TRoutingPointData;
    TRoutingPointData other;
    // Two marks share one record, with a different one between them. Both must go, the shared
    // record must be freed once, and the mark between must survive the removal around it.
    for (void *record : {static_cast<void *>(data), static_cast<void *>(&other), static_cast<void *>(data)})
        MarkOn(QStringLiteral("RoutingPoints"), 0, 0, 1).SetUserObject(record);
    // Takes over the record: data is freed here and may not be used afterwards other than as an
    // address.
    TestGlobe::FreeRoutingPointObjects(layer, data);
    ASSERT_EQ(layer.Objects().Count(), 1) << "the sanitizer sees the record freed once";
    EXPECT_EQ(layer.Objects().GetObject(0).UserObject(), &other);
    // Other is a local and goes before the map, so its mark is detached.
    layer.Objects().GetObject(0).SetUserObject(nullptr);
}

TEST(MtglobeHelpers, TimeGapsColoursAndDistances)
{
    // 2024-03-01 22:15 UTC moved by +5.30 and by -3.00.
    const delphi::TDateTime time = delphi::FromQDateTime(QDateTime(QDate(2024, 3, 1), QTime(22, 15), Qt::UTC));
    // The digits after the point are minutes, not a fraction: 5.30 is 5 hours 30 minutes, and
    // 22:15 becomes 03:45 the next day. Taken as 5.3 hours it would be 03:33.
    EXPECT_EQ(TmtGlobe::FormatDateTimeWithTimeGap(QStringLiteral("yyyy-mm-dd hh:nn"), time, 5.30),
              QStringLiteral("2024-03-02 03:45"));
    EXPECT_EQ(TmtGlobe::FormatDateTimeWithTimeGap(QStringLiteral("hh:nn"), time, -3.00), QStringLiteral("19:15"));

    QImage image(3, 1, QImage::Format_ARGB32);
    image.setPixelColor(0, 0, QColor(255, 0, 255));
    image.setPixelColor(1, 0, QColor(0, 0, 255));
    image.setPixelColor(2, 0, QColor(255, 0, 255));
    // The replaced colour reads the same in either byte order, but the new one doesn't, so the
    // checks for (255, 0, 0) would catch red and blue being swapped.
    TmtGlobe::ReplaceImageColor(image, 0xFF00FF, clRed);
    EXPECT_EQ(image.pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(1, 0), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(2, 0), QColor(255, 0, 0));

    // One degree of the equator: 60.0 NM by rhumb line, about 60.1 on WGS84.
    const TPointLL from = DDToPointLL(0, 0);
    const TPointLL to = DDToPointLL(1, 0);
    // On a sphere of 3443.9 NM a degree is 3443.9 × π / 180 = 60.11 NM, and on WGS84 111,319.5 m
    // are 60.11 NM too, so both lines share one expected value.
    EXPECT_NEAR(static_cast<double>(TmtGlobe::GetDistanceLL(from, to, TAtlasUnitTypes::NauticalMile, true)), 60.1, 0.1);
    EXPECT_NEAR(static_cast<double>(TmtGlobe::GetDistanceLL(from, to, TAtlasUnitTypes::NauticalMile, false)), 60.1,
                0.1);
}

TEST(MtglobeFakeLayer, ShowsOneStillSnapshotOverTheControlUntilHidden)
{
    QWidget parent;
    parent.resize(300, 200);
    QWidget control(&parent);
    control.setGeometry(20, 10, 200, 120);
    // Without this the widget wouldn't fill itself with its Window colour, and the pixel checks
    // below rely on that colour.
    control.setAutoFillBackground(true);
    QPalette palette = control.palette();
    palette.setColor(QPalette::Window, Qt::red);
    control.setPalette(palette);
    TmtFakeLayer fake;
    fake.HideFakeLayer();
    EXPECT_FALSE(fake.Shown()) << "hiding before any show does nothing";
    fake.ShowFakeLayer(&control);
    EXPECT_FALSE(fake.Shown()) << "not while its window is hidden";

    parent.show();
    fake.SetEfectType(TmtFakeType::ftGrayAndBackground);
    fake.ShowFakeLayer(&control);
    ASSERT_TRUE(fake.Shown());
    EXPECT_EQ(fake.FakeLayerWinControl(), &control);
    EXPECT_TRUE(fake.GrayEffectShown());
    // The snapshot has the control's size, 200 by 120, not the window's, so (100, 60) is its
    // middle.
    EXPECT_EQ(fake.Snapshot().size(), QSize(200, 120));
    EXPECT_EQ(fake.Snapshot().pixelColor(100, 60), QColor(Qt::red));

    palette.setColor(QPalette::Window, Qt::blue);
    control.setPalette(palette);
    // Showing again while shown takes no new picture: the control is blue by now, but the snapshot
    // stays red.
    fake.ShowFakeLayer(&control);
    EXPECT_EQ(fake.Snapshot().pixelColor(100, 60), QColor(Qt::red)) << "the first snapshot stays";

    // Hiding also drops the picture, which is why the next show takes a fresh one and finds blue.
    fake.HideFakeLayer();
    EXPECT_FALSE(fake.Shown());
    EXPECT_TRUE(fake.Snapshot().isNull());
    fake.SetEfectType(TmtFakeType::ftBackground);
    fake.ShowFakeLayer(&control);
    EXPECT_FALSE(fake.GrayEffectShown());
    EXPECT_EQ(fake.Snapshot().pixelColor(100, 60), QColor(Qt::blue));
}

TEST(MtglobeFileReader, OpensByExtensionIgnoringCaseAndAppliesTheDivisor)
{
    QTemporaryDir folder;
    TShpFixture hundredths;
    // In hundredths of a degree: divided by 100 this is 12.34 and -45.5, the same place as in the
    // second file.
    hundredths.AddPoint({1234, -4550});
    WriteBytes(folder.filePath(QStringLiteral("ports.Shp")), hundredths.Bytes());
    TShpFixture degrees;
    degrees.AddPoint({12.34, -45.5});
    WriteBytes(folder.filePath(QStringLiteral("plain.SHP")), degrees.Bytes());
    WriteBytes(folder.filePath(QStringLiteral("notes.txt")), QByteArray("text"));
    TmtGlobe globe;

    // The one divisor of 100 applies to longitude and latitude alike.
    const auto divided = OpenGlobeFileReader(folder.filePath(QStringLiteral("ports.Shp")), globe, 100, 0);
    ASSERT_NE(divided, nullptr);
    // The function returns a general reader, so the cast both proves that the shape reader was
    // chosen and gives access to its divisors.
    const auto *reader = dynamic_cast<const TAtlasSHPReader *>(divided.get());
    ASSERT_NE(reader, nullptr);
    EXPECT_TRUE(reader->Active());
    EXPECT_EQ(reader->LongXDivisor(), 100.0);
    EXPECT_EQ(reader->LatYDivisor(), 100.0);
    EXPECT_NEAR(static_cast<double>(GlobeUnitsToDD(divided->GetObject(0).GetCentroid().iLatY)), -45.5, 1e-6);

    const auto plain = OpenGlobeFileReader(folder.filePath(QStringLiteral("plain.SHP")), globe, 0, 0);
    ASSERT_NE(plain, nullptr);
    // The cast to a reference throws on another reader type, which fails the test without a null
    // check.
    EXPECT_EQ(dynamic_cast<const TAtlasSHPReader &>(*plain).LongXDivisor(), 1.0) << "0 keeps the reader's own";

    // The text file exists, so it is refused for its kind. The next one has a known extension but
    // no file, and gives null as well instead of an inactive reader.
    EXPECT_EQ(OpenGlobeFileReader(folder.filePath(QStringLiteral("notes.txt")), globe, 0, 0), nullptr);
    EXPECT_EQ(OpenGlobeFileReader(folder.filePath(QStringLiteral("missing.shp")), globe, 0, 0), nullptr);
}

} // namespace
