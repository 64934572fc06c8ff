// The routing-point selection form: what its list holds and in what order,
// what the mouse and the keys raise, and the map control's use of it when a
// routing point of a route is clicked.

#include "../mtglobe/MapTestFixture.h"
#include "AtlasCanvas.h"
#include "AtlasLayer.h"
#include "AtlasPresenter.h"
#include "AtlasObjects.h"
#include "AtlasProjection.h"
#include "mtGlobeChangeRoutingPoint.h"
#include "mtGlobePort.h"
#include "mtGlobeViewOptions.h"

#include <QCursor>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace maptest;

namespace {

// Routing points and the turn pairs that make some of them alternatives of
// "Suez Canal (RP)"; one of them is the way point the map never previews.
class TTurnPortFile : public TTestPortFile
{
public:
    // A pair lists its second point as an alternative of its first, and only in that direction. So
    // 501 has three alternatives, 502 has 501 alone, and 504 has none. The small "b" in "bab el
    // Mandeb" is there to show whether sorting minds capitals.
    TTurnPortFile()
        : TTestPortFile({Record(0, 501, "Suez Canal (RP)", 0, 'R', 32.5, 30.0),
                         Record(0, 502, "Cape of Good Hope (RP)", 0, 'R', 18.5, -34.4),
                         Record(0, 503, "bab el Mandeb (RP)", 0, 'R', 43.4, 12.6),
                         Record(0, TAtlasChangeRoutingPointForm::kUnpreviewedWPID, "Unpreviewed (RP)", 0, 'R', 1, 1),
                         Record(0, 504, "Lonely (RP)", 0, 'R', -5.6, 36.0)})
    {
        for (const TmtPTDPair &pair :
             {TmtPTDPair{501, 502}, TmtPTDPair{501, TAtlasChangeRoutingPointForm::kUnpreviewedWPID},
              TmtPTDPair{501, 503}, TmtPTDPair{502, 501}})
            ListTurnPair(pair);
    }

    PPTD_PORT Named(const char *AName) const { return FindName(QString::fromLatin1(AName)); }
};

// Reads the first column from top to bottom, so a comparison checks the order as well as the
// contents.
QStringList Captions(const TAtlasChangeRoutingPointForm &AForm)
{
    QStringList captions;
    for (int index = 0; index < AForm.ListView1().topLevelItemCount(); ++index)
        captions << AForm.ListView1().topLevelItem(index)->text(0);
    return captions;
}

// Gives -1 when no row is selected, which cannot be confused with row 0, "General".
int SelectedRow(const TAtlasChangeRoutingPointForm &AForm)
{
    const QList<QTreeWidgetItem *> selected = AForm.ListView1().selectedItems();
    return selected.isEmpty() ? -1 : AForm.ListView1().indexOfTopLevelItem(selected.first());
}

class MouseRoutingPointForm : public ::testing::Test
{
protected:
    // Connects the form to the port file and records what it raises. Each change must come from
    // this form with its last argument true; the coordinates are narrowed to double for the
    // comparisons.
    MouseRoutingPointForm()
    {
        FForm.SetPTDFile(&FPorts);
        FForm.OnChange = [this](QObject *ASender, std::int32_t AWPID, long double ALon, long double ALat,
                                bool AViewRPForm) {
            EXPECT_EQ(ASender, &FForm);
            EXPECT_TRUE(AViewRPForm);
            FChanges.push_back({AWPID, static_cast<double>(ALon), static_cast<double>(ALat)});
        };
        FForm.OnClearSelectRoutingPoints = [this](QObject *ASender) {
            EXPECT_EQ(ASender, &FForm);
            ++FClears;
        };
    }

    struct TChange
    {
        std::int32_t WPID;
        double Lon, Lat;
    };

    // The row must exist. Its rectangle is in viewport coordinates, so the click goes to the
    // list's viewport and not to the list.
    void ClickRow(int ARow)
    {
        QTreeWidget &list = FForm.ListView1();
        const QRect row = list.visualItemRect(list.topLevelItem(ARow));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, row.center());
    }
    // Keys go to the list, which has the focus in use, so this also covers how Enter and Escape
    // get from the list to the form.
    void Key(Qt::Key AKey) { QTest::keyClick(&FForm.ListView1(), AKey); }
    std::vector<std::int32_t> ChangedWPIDs() const
    {
        std::vector<std::int32_t> wpids;
        for (const TChange &change : FChanges)
            wpids.push_back(change.WPID);
        return wpids;
    }

    // Declared before the form, and so destroyed after it, because the form is given the file's
    // address.
    TTurnPortFile FPorts;
    TAtlasChangeRoutingPointForm FForm{nullptr};
    std::vector<TChange> FChanges;
    int FClears = 0;
};

} // namespace

TEST_F(MouseRoutingPointForm, ListsGeneralThenThePointAndItsAlternativesByCaption)
{
    struct Case
    {
        const char *Point;
        bool WithFile;
        QStringList Captions;
        int Selected;
    };
    // Captions lose their " (RP)" and are sorted without regard to capitals after "General", so
    // "bab" comes before "Cape". The current point takes its place in that order instead of
    // leading it: Suez Canal has three alternatives, two of which sort before it, which makes it
    // row 3. Without a file no alternatives can be looked up and only the point itself remains.
    const std::vector<Case> cases = {
        {"Suez Canal (RP)", true, {"General", "bab el Mandeb", "Cape of Good Hope", "Suez Canal", "Unpreviewed"}, 3},
        {"Cape of Good Hope (RP)", true, {"General", "Cape of Good Hope", "Suez Canal"}, 1},
        {"Lonely (RP)", true, {"General", "Lonely"}, 1},
        {"Suez Canal (RP)", false, {"General", "Suez Canal"}, 1},
    };
    for (const Case &c : cases) {
        // The file is set before the point, because setting the point is what fills the list. The
        // point is taken from FPorts even when the form is given no file.
        FForm.SetPTDFile(c.WithFile ? &FPorts : nullptr);
        const PPTD_PORT point = FPorts.Named(c.Point);
        FForm.SetCurrentRP(point);
        EXPECT_EQ(Captions(FForm), c.Captions) << c.Point;
        EXPECT_EQ(SelectedRow(FForm), c.Selected) << c.Point;
        EXPECT_EQ(FForm.LastIndex(), c.Selected) << c.Point;
        EXPECT_EQ(FForm.ListView1().currentItem(), FForm.ListView1().topLevelItem(c.Selected)) << "the focus mark";
        EXPECT_EQ(FForm.CurrentRP(), point);
        EXPECT_EQ(FForm.SelectedRP(), point);
    }
    // Without a current point even "General" is left out.
    FForm.SetCurrentRP(nullptr);
    EXPECT_EQ(FForm.ListView1().topLevelItemCount(), 0);
    EXPECT_EQ(FForm.SelectedRP(), nullptr);
    EXPECT_TRUE(FChanges.empty()) << "filling the list previews nothing";
}

TEST_F(MouseRoutingPointForm, ClicksPreviewAPointButNeitherGeneralNorTheUnpreviewedOne)
{
    FForm.show();
    FForm.SetCurrentRP(FPorts.Named("Suez Canal (RP)"));
    // With Suez Canal current the rows are 0 General, 1 bab el Mandeb, 2 Cape of Good Hope, 3 Suez
    // Canal, 4 Unpreviewed; the row numbers in the tests below count on this order.
    ClickRow(2);
    ASSERT_EQ(FChanges.size(), 1U);
    EXPECT_EQ(FChanges[0].WPID, 502);
    EXPECT_NEAR(FChanges[0].Lon, 18.5, 1e-9);
    EXPECT_NEAR(FChanges[0].Lat, -34.4, 1e-9);
    EXPECT_EQ(FForm.SelectedRP(), FPorts.Named("Cape of Good Hope (RP)"));

    ClickRow(0);
    EXPECT_EQ(FForm.SelectedRP(), nullptr) << "General stands for no routing point";
    EXPECT_EQ(FForm.LastIndex(), 0);
    // The unpreviewed way point can still be selected; only the change event is held back.
    ClickRow(4);
    EXPECT_EQ(FForm.SelectedRP(), FPorts.Named("Unpreviewed (RP)"));
    EXPECT_EQ(FChanges.size(), 1U) << "neither General nor the unpreviewed way point raises a change";
    EXPECT_EQ(FClears, 0) << "the mouse never asks to clear the preview";

    // Selects 503 and raises the second change. The click 40 pixels below the last row then hits
    // no item, so row 1 stays selected and 503 is raised once more: 502, 503, 503.
    ClickRow(1);
    const QTreeWidget &list = FForm.ListView1();
    const QRect last = list.visualItemRect(list.topLevelItem(list.topLevelItemCount() - 1));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(last.center().x(), last.bottom() + 40));
    EXPECT_EQ(SelectedRow(FForm), 1) << "a click below the items keeps the selection";
    EXPECT_EQ(ChangedWPIDs(), (std::vector<std::int32_t>{502, 503, 503})) << "and previews the kept point again";
}

TEST_F(MouseRoutingPointForm, ArrowKeysPreviewOrClearAndEnterOrEscapeClose)
{
    FForm.show();
    FForm.SetCurrentRP(FPorts.Named("Suez Canal (RP)"));
    FForm.ListView1().setFocus();
    // The walk starts at row 3. Down reaches row 4, which raises nothing; the three Ups pass rows
    // 3, 2 and 1 and raise 501, 502 and 503. The next Up reaches row 0.
    Key(Qt::Key_Down); // to "Unpreviewed"
    Key(Qt::Key_Up);
    Key(Qt::Key_Up);
    Key(Qt::Key_Up);
    EXPECT_EQ(ChangedWPIDs(), (std::vector<std::int32_t>{501, 502, 503}));
    EXPECT_EQ(FClears, 0);
    Key(Qt::Key_Up);
    EXPECT_EQ(SelectedRow(FForm), 0);
    EXPECT_EQ(FClears, 1) << "reaching General by key clears the preview";
    EXPECT_EQ(FChanges.size(), 3U);

    struct Case
    {
        Qt::Key Key;
        QDialog::DialogCode Result;
    };
    for (const Case c : {Case{Qt::Key_Return, QDialog::Accepted}, Case{Qt::Key_Escape, QDialog::Rejected},
                         Case{Qt::Key_Enter, QDialog::Accepted}}) {
        // -1 is neither Accepted nor Rejected, so a result left over from the case before cannot
        // pass for this one. The form is shown again because each of these keys closes it.
        FForm.setResult(-1);
        FForm.show();
        Key(c.Key);
        EXPECT_EQ(FForm.result(), c.Result) << c.Key;
        EXPECT_FALSE(FForm.isVisible()) << c.Key;
    }
}

TEST_F(MouseRoutingPointForm, DoubleClickChoosesTheRowUnlessItLandsBelowTheItems)
{
    FForm.setResult(-1);
    FForm.show();
    FForm.SetCurrentRP(FPorts.Named("Suez Canal (RP)"));
    const QTreeWidget &list = FForm.ListView1();
    // Lands 40 pixels below the last row, where there is no item: the form must stay open with its
    // first selection, row 3.
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {},
                       QPoint(10, list.visualItemRect(list.topLevelItem(4)).bottom() + 40));
    EXPECT_TRUE(FForm.isVisible());
    EXPECT_EQ(SelectedRow(FForm), 3);

    const QRect cape = list.visualItemRect(list.topLevelItem(2));
    // A person's double click starts with a single one, which selects the row; the double click
    // then lands on a row already pressed.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cape.center());
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, cape.center());
    EXPECT_EQ(FForm.result(), QDialog::Accepted);
    EXPECT_FALSE(FForm.isVisible());
    EXPECT_EQ(FForm.SelectedRP(), FPorts.Named("Cape of Good Hope (RP)"));
}

namespace {

// Makes two members of TmtGlobe public, so that a test can raise the click without a mouse and
// read the changed flag.
class TRoutingPointGlobe : public TmtGlobe
{
public:
    using TmtGlobe::FRoutingPointChanged;
    using TmtGlobe::RoutingPointClick;
};

// A routing point of a drawn route, clicked on a map of its own; while the
// form is open the test's step acts on it, and the form is closed whatever
// the step did.
class MouseRoutingPointClick : public ::testing::Test
{
protected:
    // The layers have to be added before one is looked up by name. The clicked object carries
    // FRecord as its user object, and that record is what a choice in the form changes. Both
    // events are only recorded.
    MouseRoutingPointClick()
    {
        AddWorkingLayers(FGlobe);
        FGlobe.resize(600, 400);
        FGlobe.Properties().Port().SetPTDFile(&FPorts);
        FGlobe.Properties().DistanceOptions().CanChangeRoutingPoint = true;
        FRecord.RoutingPoint = FPorts.Named("Suez Canal (RP)");
        FPoint = new TGeoDataObject(&FGlobe.GetLayer(QStringLiteral("RoutingPoints"))->Objects());
        FPoint->SetCentroid(DDToPointLL(32.5, 30.0));
        FPoint->SetUserObject(&FRecord);
        FGlobe.OnRoutingPointChanged = [this](QObject *, PRoutingPointData AData) { FChanged.push_back(AData); };
        FGlobe.OnRoutingPointCancel = [this](QObject *) { ++FCancels; };
    }
    // FRecord is declared after FGlobe and so destroyed before it. The object is detached here,
    // while both still exist, so that it is not left pointing at a record that is gone.
    ~MouseRoutingPointClick() override { FPoint->SetUserObject(nullptr); }

    TAtlasChangeRoutingPointForm &Form() { return *FGlobe.Properties().ViewOptions().GlobeChangeRoutingPointForm(); }
    // The layer holding the mark of the previewed point; it is empty while nothing is being
    // previewed.
    TAtlasObjectSource &Marks() { return FGlobe.GetLayer(QStringLiteral("SelectRoutingPoints"))->Objects(); }

    // Runs the step once the form is open, and closes the form whatever the step did.
    void WhenOpen(const std::function<void(TAtlasChangeRoutingPointForm &)> &AStep)
    {
        // The form runs modally, so the call that opens it does not return until it closes. A
        // timer that looks every 10 milliseconds therefore does the test's part from inside the
        // form's own event loop. This must be called before the click.
        FStepped = false;
        FWatch = std::make_unique<QTimer>();
        // The step is captured by copy, because the caller's function object may be a temporary
        // that is gone when the timer fires.
        QObject::connect(FWatch.get(), &QTimer::timeout, [this, AStep] {
            TAtlasChangeRoutingPointForm &form = Form();
            if (!form.isVisible())
                return;
            // Stopped before the step runs: the step sends events, and a second tick during it
            // would run it again.
            FWatch->stop();
            EXPECT_TRUE(form.isModal());
            AStep(form);
            // Also reached when an ASSERT fails inside the step, since that leaves only the step.
            // The reject below then ends the modal loop, so a failed test does not hang.
            FStepped = true;
            if (form.isVisible())
                form.reject();
        });
        FWatch->start(10);
    }
    // Returns after the form has closed, so callers can check the outcome on the next line. If the
    // form never opened, FStepped is still false and the test fails here.
    void ClickWhileOpen(const std::function<void(TAtlasChangeRoutingPointForm &)> &AStep)
    {
        WhenOpen(AStep);
        FGlobe.RoutingPointClick(FPoint);
        EXPECT_TRUE(FStepped) << "the form was shown modally";
    }
    void Choose(TAtlasChangeRoutingPointForm &AForm, int ARow)
    {
        QTreeWidget &list = AForm.ListView1();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.topLevelItem(ARow)).center());
    }

    TTurnPortFile FPorts;
    TRoutingPointGlobe FGlobe;
    TRoutingPointData FRecord;
    TGeoDataObject *FPoint = nullptr;
    std::vector<PRoutingPointData> FChanged;
    int FCancels = 0;
    std::unique_ptr<QTimer> FWatch;
    bool FStepped = false;
};

} // namespace

TEST_F(MouseRoutingPointClick, ThePointChosenWithOKReplacesTheRecordsPoint)
{
    // Fixes the pointer so that the form's place can be foretold: 30 to the right and 30 up from
    // (400, 300) is (430, 270).
    QCursor::setPos(400, 300);
    ClickWhileOpen([this](TAtlasChangeRoutingPointForm &AForm) {
        EXPECT_EQ(AForm.windowTitle(), QStringLiteral("Select a Routing Point"));
        EXPECT_EQ(AForm.pos(), QPoint(430, 270)) << "beside the mouse";
        EXPECT_EQ(AForm.SelectedRP(), FPorts.Named("Suez Canal (RP)"));
        // Row 2 is Cape of Good Hope, at 18.5, -34.4. Selecting it already marks the point and
        // moves the map, before OK is pressed.
        Choose(AForm, 2);
        ASSERT_EQ(Marks().Count(), 1) << "the chosen point is marked";
        const TPointLL mark = Marks().GetObject(0).GetCentroid();
        EXPECT_NEAR(static_cast<double>(GlobeUnitsToDD(mark.iLongX)), 18.5, 1e-6);
        EXPECT_NEAR(static_cast<double>(GlobeUnitsToDD(mark.iLatY)), -34.4, 1e-6);
        EXPECT_TRUE(Marks().GetObject(0).Title().isEmpty());
        EXPECT_NEAR(static_cast<double>(FGlobe.Projection().CenterLongitude()), 18.5, 1e-6) << "the map centres on it";
        EXPECT_NEAR(static_cast<double>(FGlobe.Projection().CenterLatitude()), -34.4, 1e-6);
        // The expected place is worked out after the map has centred on the point, so it uses the
        // new view; the offset is the same 30 right and 30 up as from the mouse.
        EXPECT_EQ(AForm.pos(), FGlobe.PointToXY(TGeoPoint::Create(18.5, -34.4)) + QPoint(30, -30))
            << "the form follows the mark";
        AForm.btnOK().click();
    });
    // The record is changed in place, and the event hands out that same record instead of a copy.
    EXPECT_EQ(FRecord.RoutingPoint, FPorts.Named("Cape of Good Hope (RP)"));
    EXPECT_TRUE(FRecord.Changed);
    EXPECT_EQ(FChanged, std::vector<PRoutingPointData>{&FRecord});
    EXPECT_TRUE(FGlobe.FRoutingPointChanged);
    EXPECT_EQ(FCancels, 0);
    EXPECT_EQ(Marks().Count(), 0) << "the mark goes with the form";
}

TEST_F(MouseRoutingPointClick, CancelOrTheSamePointChangesNothing)
{
    struct Case
    {
        const char *Name;
        int Row;
        bool OK;
        int Cancels;
    };
    // Row 2 is another point, row 3 the record's own and row 0 stands for none. Only the Cancel
    // button raises the cancel event; OK without a new point closes the form and raises nothing.
    for (const Case c : {Case{"cancelled after a preview", 2, false, 1}, Case{"OK on the same point", 3, true, 0},
                         Case{"OK on General", 0, true, 0}}) {
        // Only the cancel count starts afresh. The record and the list of changes carry over, so a
        // change made by one case would also show in those after it.
        FCancels = 0;
        ClickWhileOpen([&](TAtlasChangeRoutingPointForm &AForm) {
            Choose(AForm, c.Row);
            (c.OK ? AForm.btnOK() : AForm.btnCancel()).click();
        });
        EXPECT_EQ(FRecord.RoutingPoint, FPorts.Named("Suez Canal (RP)")) << c.Name;
        EXPECT_FALSE(FRecord.Changed) << c.Name;
        EXPECT_TRUE(FChanged.empty()) << c.Name;
        EXPECT_EQ(FCancels, c.Cancels) << c.Name;
        EXPECT_EQ(Marks().Count(), 0) << c.Name;
    }
    EXPECT_FALSE(FGlobe.FRoutingPointChanged);
}

TEST_F(MouseRoutingPointClick, AClickWithTheMouseOnARoutingPointOpensTheForm)
{
    // Size, projection, centre and scale all decide where a coordinate falls on the screen, so
    // they are set before the point's pixel is asked for below.
    FGlobe.resize(720, 360);
    FGlobe.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&FGlobe));
    FGlobe.GlobeCanvas().SizeBMP(720, 360, FGlobe.GlobeCanvas().ScreenPixelsPerInch());
    FGlobe.Projection().SetProjectionClass(QStringLiteral("TCartesianPrj"));
    FGlobe.Projection().SetCenterXY(QPoint(360, 180));
    FGlobe.Projection().SetScaleFactor(0.0L);
    // The fixture's object has no presenter set, as the other tests call the click directly. Here
    // the object has to be found under the mouse, so it gets the first presenter of its layer.
    FPoint->SetPresenterID(
        FGlobe.GetLayer(QStringLiteral("RoutingPoints"))->Presenters().GetPresenter(0).PresenterID());
    QPoint at;
    ASSERT_TRUE(FGlobe.Projection().PointLLToXY(DDToPointLL(32.5, 30.0), at));

    // Set up before the mouse events, because the form opens while one of them is being handled
    // and that call returns only once the form is closed.
    WhenOpen([this](TAtlasChangeRoutingPointForm &AForm) {
        EXPECT_EQ(AForm.SelectedRP(), FPorts.Named("Suez Canal (RP)"));
        AForm.btnCancel().click();
    });
    // Press and release are at the same pixel, so the map sees a click and not a drag.
    QTest::mouseMove(&FGlobe, at);
    QTest::mousePress(&FGlobe, Qt::LeftButton, {}, at);
    QTest::mouseRelease(&FGlobe, Qt::LeftButton, {}, at);
    EXPECT_TRUE(FStepped) << "the click opened the form";
    EXPECT_EQ(FCancels, 1);
}
