// The six map skins on the presenters of a map that has every layer they
// colour, and the view switches.

#include "AtlasLayer.h"
#include "AtlasPresenters.h"
#include "AtlasProjection.h"
#include "mtGlobe.h"
#include "mtGlobeViewOptions.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Adding a layer name again must not replace the layer: the fixture calls this seven times for
// Country and ends with seven presenters there. Presenters without a name are told apart by their
// index.
template <class TPresenter>
TPresenter &AddPresenter(TmtGlobe &AGlobe, const QString &ALayer, const QString &AName = QString())
{
    AGlobe.AddGlobeLayer(ALayer, true, true);
    auto presenter = std::make_unique<TPresenter>(&AGlobe, 0);
    presenter->SetName(AName);
    // The reference is taken before the move. Moving the unique_ptr hands over the pointer and
    // leaves the object where it is, so the reference stays good for as long as the layer keeps
    // the presenter.
    TPresenter &kept = *presenter;
    AGlobe.GetLayer(ALayer)->Presenters().Add(std::move(presenter));
    return kept;
}

// The cast to a reference throws std::bad_cast when the presenter is of another type, so a wrong
// fixture stops the test at once.
TPolyPresenter &Poly(TmtGlobe &AGlobe, const char *ALayer, std::int32_t AIndex = 0)
{
    return dynamic_cast<TPolyPresenter &>(
        AGlobe.GetLayer(QString::fromLatin1(ALayer))->Presenters().GetPresenter(AIndex));
}

TAtlasPresenter &Any(TmtGlobe &AGlobe, const char *ALayer)
{
    return AGlobe.GetLayer(QString::fromLatin1(ALayer))->Presenters().GetPresenter(0);
}

// A map with one or more presenters on every layer that a skin colours.
class SkinsMap : public ::testing::Test
{
protected:
    SkinsMap()
    {
        // Seven presenters for each country layer, as many as the loader makes, one for each
        // colour group. The tests address them by index.
        for (int i = 0; i < 7; ++i) {
            AddPresenter<TPolygonPresenter>(FGlobe, QStringLiteral("Country"));
            AddPresenter<TPolygonPresenter>(FGlobe, QStringLiteral("Country_L1"));
        }
        for (const char *name :
             {"Antarctica", "Antarctica_L1", "Rivers", "Lakes", "OceanDepth", "Route", "SHWRoute", "LoadLineZone"})
            AddPresenter<TPolygonPresenter>(FGlobe, QString::fromLatin1(name));
        // This layer is checked for visibility and not for colour, so it needs no presenter.
        FGlobe.AddGlobeLayer(QStringLiteral("LoadLineZoneText"), true, true);
        // The lower-case name tests the comparison. "Other" is no name a skin knows; its own
        // colour must survive every skin.
        AddPresenter<TPolygonPresenter>(FGlobe, QStringLiteral("IceLine"), QStringLiteral("iceline_cl18"));
        AddPresenter<TPolygonPresenter>(FGlobe, QStringLiteral("IceLine"), QStringLiteral("IceLine_CL81"));
        AddPresenter<TPolygonPresenter>(FGlobe, QStringLiteral("IceLine"), QStringLiteral("Other"))
            .PolyPen()
            .SetPenColor(0x123456);
        // Only the first and the last label layer of each kind are made, so the skins have to cope
        // with the levels missing between them.
        for (const char *name : {"CountryNameText1", "CountryNameText10", "TheSeasText1", "TheSeasText5", "Ports",
                                 "SelectedPorts", "RoutingPoints", "SECAAreaText", "PiracyAreaText"})
            AddPresenter<TPointPresenter>(FGlobe, QString::fromLatin1(name));
        // Italic is set before any skin, to show that changing bold leaves the other style flags
        // alone.
        Any(FGlobe, "SECAAreaText").TitleFont().SetFontStyle(fsItalic);
    }

    TmtGlobe FGlobe;
};

// The colours of each skin, as its table gives them.
struct TSkinCase
{
    TmtMapSkin Skin;
    // The table below fills these by position. All sixteen are TColor, so two swapped values would
    // still compile. Ice81 is a line colour and Ice18 a fill colour.
    TColor Surface, Border, Fill0, Fill6, Antarctica, CountryName, SeaName, RiverLine, RiverFill, LakeLine, LakeFill,
        Ocean, PortTitle, AreaTitle, Ice81, Ice18;
    bool Bold, LoadLines;
};

// Bold is set for msBlack alone and the load lines for msLoadLineZone alone. In msOriginal, Fill0
// is the fill the base map gives record 3 and Fill6 that of record 1: an entry follows the
// presenter's index, not the record number.
const TSkinCase SkinCases[] = {
    {msOriginal, 0xF8DB8D, 0x808080, 0xDDD0D2, 0x9AE8E8, 0xB4FCFF, 0x00008D, 0x987456, 0xCFB191, 0xF8DB8D, 0x808080,
     0xF8DB8D, 0xD0AF92, 0x000000, 0x000080, 0xFFF5DE, 0xFFFFFF, false, false},
    {msSkyBlue, 0xCCB298, 0xD6D6D6, 0xE9EFF2, 0xE9EFF2, 0xE9EFF2, 0x858585, 0x987456, 0xDEC7B0, 0xCCB298, 0xCFB191,
     0xCCB298, 0xC1A88F, 0x000000, 0x000080, 0xFFF0C6, 0xFFF7E1, false, false},
    {msSkyBlue2, 0xCFB191, 0xB9977B, 0xE6D9CF, 0xD1B49E, 0xECE2D9, 0x858585, 0x987456, 0xDEC7B0, 0xCFB191, 0xCFB191,
     0xCFB191, 0xC1A88F, 0x000000, 0x000080, 0xFFF5DE, 0xFFFFFF, false, false},
    {msKhaki, 0xCFB191, 0xB9B9B9, 0xCBD2D5, 0x819CA0, 0x87837B, 0x666666, 0x987456, 0xDEC7B0, 0xCFB191, 0xCFB191,
     0xCFB191, 0xC1A88F, 0x000000, 0x000080, 0xFFF5DE, 0xFFFFFF, false, false},
    {msBlack, 0x656565, 0x808080, 0x373737, 0x3E3E3E, 0x454445, 0x8B8B8B, 0x4E3A1A, 0x656565, 0x656565, 0x808080,
     0x656565, 0x565656, 0xC7C7C7, 0xFFFFFF, 0xFFF5DE, 0xFFFFFF, true, false},
    {msLoadLineZone, 0xFFF5EF, 0xE3D79D, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x858585, 0x987456, 0xE3D79D, 0xFFFFFF, 0xE3D79D,
     0xFFFFFF, 0xC1A88F, 0x000000, 0x000080, 0xF6F3BE, 0xF9F7D5, false, true},
};

} // namespace

TEST_F(SkinsMap, EachSkinColoursEveryPresenterItNames)
{
    // One map goes through the six skins in turn, so each must also undo what the one before it
    // set: the bold of msBlack has to be gone under msLoadLineZone.
    for (const TSkinCase &c : SkinCases) {
        SCOPED_TRACE(static_cast<int>(c.Skin));
        // msOriginal is the default value and comes first here, yet it has to colour the map:
        // setting the skin that is already stored must not be skipped.
        FGlobe.Properties().ViewOptions().SetMapSkin(c.Skin);
        EXPECT_EQ(FGlobe.Properties().ViewOptions().MapSkin(), c.Skin);
        EXPECT_EQ(FGlobe.SurfaceColor(), c.Surface);
        for (const char *layer : {"Country", "Country_L1"}) {
            EXPECT_EQ(Poly(FGlobe, layer, 0).PolyBrush().BrushColor(), c.Fill0) << layer;
            EXPECT_EQ(Poly(FGlobe, layer, 6).PolyBrush().BrushColor(), c.Fill6) << layer;
            EXPECT_EQ(Poly(FGlobe, layer, 3).PolyPen().PenColor(), c.Border) << layer;
        }
        for (const char *layer : {"Antarctica", "Antarctica_L1"}) {
            EXPECT_EQ(Poly(FGlobe, layer).PolyBrush().BrushColor(), c.Antarctica);
            EXPECT_EQ(Poly(FGlobe, layer).PolyPen().PenColor(), c.Antarctica);
        }
        EXPECT_EQ(Any(FGlobe, "CountryNameText1").TitleFont().FontColor(), c.CountryName);
        EXPECT_EQ(Any(FGlobe, "CountryNameText10").TitleFont().FontColor(), c.CountryName);
        EXPECT_EQ(Any(FGlobe, "TheSeasText5").TitleFont().FontColor(), c.SeaName);
        EXPECT_EQ(Poly(FGlobe, "Rivers").PolyPen().PenColor(), c.RiverLine);
        EXPECT_EQ(Poly(FGlobe, "Rivers").PolyBrush().BrushColor(), c.RiverFill);
        EXPECT_EQ(Poly(FGlobe, "Lakes").PolyPen().PenColor(), c.LakeLine);
        EXPECT_EQ(Poly(FGlobe, "Lakes").PolyBrush().BrushColor(), c.LakeFill);
        EXPECT_EQ(Poly(FGlobe, "OceanDepth").PolyPen().PenColor(), c.Ocean);
        // The route colours are written here and not in the table because they are the same in all
        // six skins.
        EXPECT_EQ(Poly(FGlobe, "Route").PolyPen().PenColor(), 0x2556D5u);
        EXPECT_EQ(Poly(FGlobe, "SHWRoute").PolyPen().PenColor(), 0xFEE7A9u);
        for (const char *layer : {"Ports", "SelectedPorts", "RoutingPoints"})
            EXPECT_EQ(Any(FGlobe, layer).TitleFont().FontColor(), c.PortTitle) << layer;
        for (const char *layer : {"SECAAreaText", "PiracyAreaText"}) {
            EXPECT_EQ(Any(FGlobe, layer).TitleFont().FontColor(), c.AreaTitle) << layer;
            EXPECT_EQ(Any(FGlobe, layer).TitleFont().FontStyle().testFlag(fsBold), c.Bold) << layer;
        }
        EXPECT_TRUE(Any(FGlobe, "SECAAreaText").TitleFont().FontStyle().testFlag(fsItalic)) << "other style flags stay";
        EXPECT_EQ(Poly(FGlobe, "IceLine", 0).PolyBrush().BrushColor(), c.Ice18) << "names compare without case";
        EXPECT_EQ(Poly(FGlobe, "IceLine", 1).PolyPen().PenColor(), c.Ice81);
        EXPECT_EQ(Poly(FGlobe, "IceLine", 2).PolyPen().PenColor(), 0x123456u);
        EXPECT_EQ(FGlobe.GetLayer(QStringLiteral("LoadLineZone"))->Visible(), c.LoadLines);
        EXPECT_EQ(FGlobe.GetLayer(QStringLiteral("LoadLineZoneText"))->Visible(), c.LoadLines);
    }
}

TEST_F(SkinsMap, TheLoadLineSkinKeepsTheGraticuleAndAlignmentOfThePreviousSkin)
{
    // The alignment is set to taNone so that a change can be seen: msBlack puts it back to
    // taCenter, and after a second reset msLoadLineZone leaves it at taNone.
    Poly(FGlobe, "Country", 2).SetTitleAlignment(TTitleAlignment::taNone);
    FGlobe.Properties().ViewOptions().SetMapSkin(msBlack);
    EXPECT_EQ(FGlobe.GraticulePen().PenColor(), 0x555455u);
    EXPECT_EQ(FGlobe.GraticulePen().PenStyle(), TPenStyle::psDot);
    EXPECT_EQ(Poly(FGlobe, "Country", 2).TitleAlignment(), TTitleAlignment::taCenter);
    Poly(FGlobe, "Country", 2).SetTitleAlignment(TTitleAlignment::taNone);
    FGlobe.Properties().ViewOptions().SetMapSkin(msLoadLineZone);
    // Still the graticule colour of msBlack: what the map looks like under msLoadLineZone depends
    // on the skin before it.
    EXPECT_EQ(FGlobe.GraticulePen().PenColor(), 0x555455u);
    EXPECT_EQ(Poly(FGlobe, "Country", 2).TitleAlignment(), TTitleAlignment::taNone);
    FGlobe.Properties().ViewOptions().SetMapSkin(msOriginal);
    EXPECT_EQ(FGlobe.GraticulePen().PenColor(), 0xBC9273u);
}

TEST_F(SkinsMap, ApplyingASkinTwiceChangesNothingTheSecondTime)
{
    FGlobe.Properties().ViewOptions().SetMapSkin(msKhaki);
    const TColor fill = Poly(FGlobe, "Country", 5).PolyBrush().BrushColor();
    // A skin that switched the bold flag over instead of setting it would give another style on
    // the second call.
    const TFontStyles style = Any(FGlobe, "PiracyAreaText").TitleFont().FontStyle();
    FGlobe.Properties().ViewOptions().SetMapSkin(msKhaki);
    EXPECT_EQ(Poly(FGlobe, "Country", 5).PolyBrush().BrushColor(), fill);
    EXPECT_EQ(Any(FGlobe, "PiracyAreaText").TitleFont().FontStyle(), style);
    EXPECT_EQ(FGlobe.SurfaceColor(), 0xCFB191u);
}

TEST(SkinsWithoutCountries, AMapWithoutCountriesKeepsItsColours)
{
    TmtGlobe globe;
    // The river layer has a presenter that a skin would colour, so its unchanged line shows that
    // the whole skin was left out, not merely the countries.
    AddPresenter<TPolygonPresenter>(globe, QStringLiteral("Rivers")).PolyPen().SetPenColor(0x010203);
    const TColor surface = globe.SurfaceColor();
    globe.Properties().ViewOptions().SetMapSkin(msBlack);
    // The choice is stored all the same; MapSkin does not tell whether the colours were applied.
    EXPECT_EQ(globe.Properties().ViewOptions().MapSkin(), msBlack);
    EXPECT_EQ(globe.SurfaceColor(), surface);
    EXPECT_EQ(Poly(globe, "Rivers").PolyPen().PenColor(), 0x010203u);
}

TEST(SkinsViewOptions, DefaultsAndSwitches)
{
    TmtGlobe globe;
    TmtGlobeViewOptions &options = globe.Properties().ViewOptions();
    EXPECT_TRUE(options.Scale());
    EXPECT_FALSE(options.NightShadow());
    EXPECT_EQ(options.MapType(), QStringLiteral("TMercatorPrj"));
    EXPECT_EQ(options.MapSkin(), msOriginal);
    EXPECT_TRUE(options.ShowRoutingPoints());
    EXPECT_TRUE(options.ShowGraticule());
    EXPECT_FALSE(options.ShowRoutingPointName());
    EXPECT_FALSE(options.ShowAllRoutingPoints());
    EXPECT_FALSE(options.ShowWaypoints());
    EXPECT_TRUE(options.ShowCPVessel());
    EXPECT_TRUE(options.ShowNoonReportDate());
    EXPECT_FALSE(options.ShowLastNoonReport());
    EXPECT_EQ(options.DistanceTabIndex(), 0);

    options.SetMapType(QStringLiteral("TCartesianPrj"));
    EXPECT_EQ(globe.Projection().ProjectionClass(), QStringLiteral("TCartesianPrj"));
    options.SetMapType(QString());
    EXPECT_EQ(globe.Projection().ProjectionClass(), QStringLiteral("TCartesianPrj"))
        << "an empty name keeps the projection";
    EXPECT_ANY_THROW(options.SetMapType(QStringLiteral("TNoSuchPrj")));
    // The throw does not take back the name: MapType returns the unknown class afterwards.
    EXPECT_EQ(options.MapType(), QStringLiteral("TNoSuchPrj"));

    options.SetShowGraticule(false);
    EXPECT_EQ(globe.GraticuleDrawMode(), TGraticuleDraw::gdNone);
    options.SetShowGraticule(true);
    EXPECT_EQ(globe.GraticuleDrawMode(), TGraticuleDraw::gdBehind);

    // The point switches act on layers that are already there, so the three are added before these
    // setters run.
    globe.AddGlobeLayer(QStringLiteral("RoutingPoints"), true, false);
    globe.AddGlobeLayer(QStringLiteral("AllRoutingPoints"), false, false);
    globe.AddGlobeLayer(QStringLiteral("WayPoints"), false, true);
    options.SetShowRoutingPointName(true);
    EXPECT_TRUE(globe.GetLayer(QStringLiteral("AllRoutingPoints"))->ShowTitles())
        << "titles switch on while the layer is hidden";
    EXPECT_FALSE(globe.GetLayer(QStringLiteral("AllRoutingPoints"))->Visible());
    // Names and visibility are separate switches: this one shows the layer whose titles were
    // turned on above.
    options.SetShowAllRoutingPoints(true);
    EXPECT_TRUE(globe.GetLayer(QStringLiteral("AllRoutingPoints"))->Visible());
    options.SetShowRoutingPoints(false);
    EXPECT_FALSE(globe.GetLayer(QStringLiteral("RoutingPoints"))->Visible());
    options.SetShowWaypoints(true);
    options.SetShowWaypoints(true);
    EXPECT_TRUE(globe.GetLayer(QStringLiteral("WayPoints"))->Visible()) << "the same switch twice changes nothing more";
}
