// The view contract as a presenter sees it, held by the frame and by the
// recording view of the presenter suites alike: every event set through its
// setter comes back from its own getter, and the display flags of the last
// refresh are kept.

#include "PorttableViewFixture.h"
#include "RecordingPortTableView.h"

#include "vyPortTableFrame.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Sets all 21 events, each naming itself when raised, then raises each
// through its getter.
QStringList RaiseEveryEventThroughItsGetter(IvyPortTableView &AView)
{
    // Names land here in the order the getters are called below, so the returned list shows both
    // which handler answered and at which position.
    QStringList raised;
    // Builds one recording handler per event. The name is kept as a bare pointer, which holds
    // because each caller passes a string literal.
    const auto note = [&raised](const char *AName) {
        return [&raised, AName] { raised << QString::fromLatin1(AName); };
    };
    // The auto... parameter pack swallows whatever arguments an event carries, so the same lambda
    // shape fits Clear with its one argument and ChangedPort with its three. Only the name matters
    // here, not the values passed.
    AView.SetOnChangedPort([n = note("ChangedPort")](auto...) { n(); });
    AView.SetOnChangedDeparture([n = note("ChangedDeparture")](auto...) { n(); });
    AView.SetOnChangedDisplayTimeType([n = note("ChangedDisplayTimeType")](auto...) { n(); });
    AView.SetOnChangedPortCharge([n = note("ChangedPortCharge")](auto...) { n(); });
    AView.SetOnChangedPortDays([n = note("ChangedPortDays")](auto...) { n(); });
    AView.SetOnChangedSpeed([n = note("ChangedSpeed")](auto...) { n(); });
    AView.SetOnChangedWeatherFactor([n = note("ChangedWeatherFactor")](auto...) { n(); });
    AView.SetOnClear([n = note("Clear")](auto...) { n(); });
    AView.SetOnInsert([n = note("Insert")](auto...) { n(); });
    AView.SetOnRemove([n = note("Remove")](auto...) { n(); });
    AView.SetOnClearPortItem([n = note("ClearPortItem")](auto...) { n(); });
    AView.SetOnPortListFocusChanged([n = note("PortListFocusChanged")](auto...) { n(); });
    AView.SetOnPortInfoClick([n = note("PortInfoClick")](auto...) { n(); });
    AView.SetOnChangedDistanceUnit([n = note("ChangedDistanceUnit")](auto...) { n(); });
    AView.SetOnChangedTimeType([n = note("ChangedTimeType")](auto...) { n(); });
    AView.SetOnChangedDefaultSpeed([n = note("ChangedDefaultSpeed")](auto...) { n(); });
    AView.SetOnChangedDefaultWeatherFactor([n = note("ChangedDefaultWeatherFactor")](auto...) { n(); });
    AView.SetOnChangedSecaOption([n = note("ChangedSecaOption")](auto...) { n(); });
    AView.SetOnFocusedPortItemChanged([n = note("FocusedPortItemChanged")](auto...) { n(); });
    AView.SetOnMoveRow([n = note("MoveRow")](auto...) { n(); });
    AView.SetOnCustomPortClick([n = note("CustomPortClick")](auto...) { n(); });

    IvyPortTableView *view = &AView;
    // The calls follow the order of kEveryEvent. If GetOnChangedSpeed handed back the weather
    // factor handler, for example, the sixth entry would read ChangedWeatherFactor and the
    // comparison would fail at that place.
    AView.GetOnChangedPort()(view, 0, nullptr);
    AView.GetOnChangedDeparture()(view, 0);
    AView.GetOnChangedDisplayTimeType()(view, vyedttUTC);
    AView.GetOnChangedPortCharge()(view, 0, 0);
    AView.GetOnChangedPortDays()(view, 0, 0);
    AView.GetOnChangedSpeed()(view, 0, 0);
    AView.GetOnChangedWeatherFactor()(view, 0, 0);
    AView.GetOnClear()(view);
    AView.GetOnInsert()(view, 0);
    AView.GetOnRemove()(view, 0);
    AView.GetOnClearPortItem()(view, 0);
    AView.GetOnPortListFocusChanged()(view, nullptr, false);
    AView.GetOnPortInfoClick()(view, 0);
    AView.GetOnChangedDistanceUnit()(view, vyeduNM);
    AView.GetOnChangedTimeType()(view, vyettDays);
    AView.GetOnChangedDefaultSpeed()(view, 0);
    AView.GetOnChangedDefaultWeatherFactor()(view, 0);
    AView.GetOnChangedSecaOption()(view, 0, vyesoNone);
    AView.GetOnFocusedPortItemChanged()(view, 0);
    AView.GetOnMoveRow()(view, 0, 1);
    AView.GetOnCustomPortClick()(view);
    return raised;
}

// The expected order, compared element by element. A new event needs a setter call, a getter call
// and an entry here, the last two at the same position.
const QStringList kEveryEvent = {"ChangedPort",
                                 "ChangedDeparture",
                                 "ChangedDisplayTimeType",
                                 "ChangedPortCharge",
                                 "ChangedPortDays",
                                 "ChangedSpeed",
                                 "ChangedWeatherFactor",
                                 "Clear",
                                 "Insert",
                                 "Remove",
                                 "ClearPortItem",
                                 "PortListFocusChanged",
                                 "PortInfoClick",
                                 "ChangedDistanceUnit",
                                 "ChangedTimeType",
                                 "ChangedDefaultSpeed",
                                 "ChangedDefaultWeatherFactor",
                                 "ChangedSecaOption",
                                 "FocusedPortItemChanged",
                                 "MoveRow",
                                 "CustomPortClick"};

// Takes the interface, so the same checks run against any implementation. It calls Refresh exactly
// once, and the recording view's test counts on that.
void ExpectTheContract(IvyPortTableView &AView)
{
    EXPECT_EQ(RaiseEveryEventThroughItsGetter(AView), kEveryEvent);
    AView.SetDisplayTimeType(vyedttPCTime);
    EXPECT_EQ(AView.GetDisplayTimeType(), vyedttPCTime);
    // Compares addresses, not contents: the view has to hand back the very object it was given,
    // and InstalledPorts() has to return the same one on each call.
    AView.SetPTD(&InstalledPorts());
    EXPECT_EQ(AView.GetPTD(), &InstalledPorts());
    const PortTableFixture fixture = MakePortTableFixture();
    // The two flags are given different values on purpose: with true and false, a view that
    // swapped them or stored one in both places would fail one of the two checks below.
    AView.Refresh(fixture.Rows, fixture.Total, fixture.Options, true, false);
    EXPECT_TRUE(AView.GetShowPortTimeGap());
    EXPECT_FALSE(AView.GetShowFullCountryName());
}

} // namespace

TEST(PorttableViewContract, TheFrameKeepsEveryEventAndTheDisplayFlags)
{
    TvyPortTableFrame frame;
    ExpectTheContract(frame);
}

TEST(PorttableViewContract, TheRecordingViewOfThePresenterSuitesKeepsThemToo)
{
    RecordingPortTableView view;
    ExpectTheContract(view);
    // The single entry comes from the one Refresh in ExpectTheContract. It also shows that setting
    // the display time type and the port files does not count as a refresh of its own.
    EXPECT_EQ(view.Refreshes.size(), 1);
}
