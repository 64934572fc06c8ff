// Piracy, the JWC listed areas and safety zone, the risk areas and the polar
// code boundary: what each puts on the map and what a click on it says.

#include "AreaLayerFixture.h"
#include "AtlasPresenters.h"
#include "mtGlobeJWC.h"
#include "mtGlobePiracy.h"
#include "mtGlobePolarCode.h"
#include "mtGlobeRiskAreas.h"

#include "AtlasProjection.h"

namespace {

using AreasRisk = AreaLayerFixture;

} // namespace

// The presenters are numbered by polygon index, one for each polygon, so no class is skipped here;
// the titles carry the class. The two squares of class 7 thus share a title but not a presenter.
TEST_F(AreasRisk, EveryPiracyPolygonIsDrawnAndTitledByItsClass)
{
    TmtGlobePiracy &piracy = Globe.Properties().Piracy();
    piracy.SetFilePath(Written(QStringLiteral("piracy.pgn"), Squares({7, 7, 9})));
    EXPECT_EQ(LayerNames(), QStringList({"PiracyArea", "PiracyIcon", "PiracyAreaText"}));
    EXPECT_EQ(PresenterNames(QStringLiteral("PiracyArea")), QStringList({"PiracyArea0", "PiracyArea1", "PiracyArea2"}));
    EXPECT_EQ(Titles(QStringLiteral("PiracyArea")), QStringList({"7", "7", "9"}));
    // The icon layer is created all the same, so that a layer with no objects is what is found.
    EXPECT_EQ(ObjectCount(QStringLiteral("PiracyIcon")), 0) << "no picture, no icon";

    piracy.ObjectClickForPiracyArea(&Object(QStringLiteral("PiracyArea"), 2));
    // One text serves the whole overlay, whichever polygon was clicked.
    EXPECT_EQ(Globe.toolTip(), TmtGlobePiracy::PiracyText());
    EXPECT_TRUE(
        Globe.toolTip().startsWith(QStringLiteral("Hull War, Piracy, Terrorism and Related Perils by JWC\r\n\r\n")));
    EXPECT_EQ(Globe.toolTip().count(QStringLiteral("\r\n")), 11);
}

TEST_F(AreasRisk, ThePiracyIconRaisesTheMapsEvent)
{
    TmtGlobePiracy &piracy = Globe.Properties().Piracy();
    QImage picture(24, 16, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    // The picture must be set before the path, because the load is what places the icon.
    piracy.SetPiracyImg(picture);
    piracy.SetFilePath(Written(QStringLiteral("piracy.pgn"), Squares({63})));
    ASSERT_EQ(ObjectCount(QStringLiteral("PiracyIcon")), 1);
    TGeoDataObject &icon = Object(QStringLiteral("PiracyIcon"), 0);
    EXPECT_EQ(icon.GetCentroid(), DDToPointLL(51.6125666667, 4.7312305556));
    const auto &presenter =
        dynamic_cast<const TPointPresenter &>(Layer(QStringLiteral("PiracyIcon")).Presenters().GetPresenter(0));
    // The picture is 24 wide and 16 high, so the size can be seen to come from the width.
    EXPECT_EQ(presenter.PointSize(), 24);
    EXPECT_EQ(presenter.PointType(), TPointPresenterType::ppImage);

    TAtlasObject *clicked = nullptr;
    // The first click comes while no handler is set and has to pass without effect; the second one
    // reaches the handler with the clicked object.
    piracy.ObjectClickForPiracyIcon(&icon);
    Globe.OnPiracyIconClick = [&clicked](QObject *, TAtlasObject *AObject) { clicked = AObject; };
    piracy.ObjectClickForPiracyIcon(&icon);
    EXPECT_EQ(clicked, &icon);
}

TEST_F(AreasRisk, JWCDescriptionsByIndexWithTheNumberInAdminMode)
{
    TmtGlobeJWC &jwc = Globe.Properties().JWC();
    // These are 24 records: 23 of class 83 at indices 0 to 22, then one of class 84. The last has
    // no presenter, so it is not drawn and the labels are missing too.
    jwc.SetFilePath(Written(QStringLiteral("jwc.pgn"), Squares({83, 83, 83, 83, 83, 83, 83, 83, 83, 83, 83, 83,
                                                                83, 83, 83, 83, 83, 83, 83, 83, 83, 83, 83, 84})));
    EXPECT_EQ(ObjectCount(QStringLiteral("JWCArea")), 23);
    EXPECT_TRUE(Caught().contains(QStringLiteral("no presenter: JWCArea84")));
    EXPECT_EQ(ObjectCount(QStringLiteral("JWCAreaText")), 0);

    const QString heading = QStringLiteral("Hull War, Piracy, Terrorism and Related Perils Areas by JWC.\r\n");
    const QString contact = QStringLiteral("\r\n\r\nContact JWC > Contact JWC or your insurance company for details. "
                                           "Halvex doesn’t have any responsbility for this area information.");
    jwc.ObjectClickForJWCArea(&Object(QStringLiteral("JWCArea"), 12));
    // The text is put together from the heading, the entry for the polygon index and the contact
    // note.
    EXPECT_EQ(Globe.toolTip(), heading + QStringLiteral("Russia") + contact);
    EXPECT_EQ(jwc.GetJWCDescription(6), heading + QStringLiteral("Libya ") + contact);
    EXPECT_TRUE(jwc.GetJWCDescription(9).startsWith(heading + QStringLiteral("\r\nMiddle East\r\nIran, Iraq")));

    jwc.ObjectClickForJWCArea(&Object(QStringLiteral("JWCArea"), 22));
    EXPECT_EQ(Globe.toolTip(), QStringLiteral("22")) << "beyond the listing the number alone";
    Globe.Properties().SetAdminMode(true);
    jwc.ObjectClickForJWCArea(&Object(QStringLiteral("JWCArea"), 22));
    // Two line breaks stand before the number here, where the navigating limits use one. The entry
    // is empty, so the heading and the contact note are missing as well.
    EXPECT_EQ(Globe.toolTip(), QStringLiteral("\r\n\r\nNum : 22"));
    // The description itself carries the number in admin mode, so it does not take a click to see
    // it.
    EXPECT_TRUE(jwc.GetJWCDescription(12).endsWith(contact + QStringLiteral("\r\n\r\nNum : 12")));
}

TEST_F(AreasRisk, TheRussianJWCAreaFollowsTheCoastBetweenTwoVertices)
{
    // Twelve squares fill indices 0 to 11 and push the long polygon to index 12, the one described
    // as Russia.
    std::vector<TmtAreaRecord> records = Squares({83, 83, 83, 83, 83, 83, 83, 83, 83, 83, 83, 83});
    std::vector<TGeoPoint> long12;
    // The vertices run from longitude 90.0 to 90.226 at latitude 80. The point searched for below
    // lies near 95.58, 81.53, far from all of them, so it has to come from the overlay.
    for (int k = 0; k < 227; ++k)
        long12.push_back(TGeoPoint::Create(90.0 + k * 0.001, 80.0));
    records.push_back(Area(83, long12));
    Globe.Properties().JWC().SetFilePath(Written(QStringLiteral("jwc.pgn"), records));

    TPointStore &outline = Object(QStringLiteral("JWCArea"), 12).Chains().GetChain(0);
    bool detoured = false;
    for (std::int32_t i = 0; i < outline.Count(); ++i)
        detoured |= outline.GetLL(i) == DDToPointLL(95.5782085185, 81.5290057407);
    EXPECT_TRUE(detoured);
    // The outline ends on the last vertex, 90.0 + 226 * 0.001, so there is no closing edge.
    EXPECT_EQ(outline.GetLL(outline.Count() - 1), DDToPointLL(90.226, 80.0));
}

TEST_F(AreasRisk, TheSafetyZoneAndTheRiskAreas)
{
    // Class 73 has a presenter and class 74 has none, so one of the two squares is drawn.
    Globe.Properties().JWCSAFE().SetFilePath(Written(QStringLiteral("jwcsafe.pgn"), Squares({73, 74})));
    EXPECT_EQ(PresenterNames(QStringLiteral("JWCSAFEArea")), QStringList({"JWCSAFEArea73"}));
    EXPECT_EQ(ObjectCount(QStringLiteral("JWCSAFEArea")), 1);
    EXPECT_TRUE(Layer(QStringLiteral("JWCSAFEArea")).Visible());

    TmtGlobeHRA &hra = Globe.Properties().HRA();
    hra.SetFilePath(Written(QStringLiteral("hra.pgn"), Squares({1, 2})));
    EXPECT_EQ(Titles(QStringLiteral("HRAArea")), QStringList({"0", "1"})) << "every class, titled by index";
    EXPECT_EQ(Titles(QStringLiteral("HRAAreaText")), QStringList({"HRA"}));
    EXPECT_FALSE(Layer(QStringLiteral("HRAArea")).Visible()) << "risk areas start hidden";

    Globe.Properties().WOA().SetFilePath(Written(QStringLiteral("woa.pgn"), {}));
    EXPECT_EQ(Titles(QStringLiteral("WOAAreaText")), QStringList({"WOA", "WOA", "WOA"}))
        << "labels whatever the file holds";
    // The presenter can be read although the file was empty: presenters, like the labels, are made
    // without regard to the polygons.
    const auto &woa =
        dynamic_cast<const TPolygonPresenter &>(Layer(QStringLiteral("WOAArea")).Presenters().GetPresenter(0));
    EXPECT_EQ(woa.PolyBrush().BrushAlpha, 128);
    EXPECT_EQ(woa.PolyPen().PenColor(), 0x761829);
    const auto &hraPresenter =
        dynamic_cast<const TPolygonPresenter &>(Layer(QStringLiteral("HRAArea")).Presenters().GetPresenter(0));
    EXPECT_EQ(hraPresenter.PolyBrush().BrushAlpha, 30);
    EXPECT_TRUE(hraPresenter.UseGDIPlus());
}

TEST_F(AreasRisk, RiskAreaLabelsFollowTheAltitudeAndTheIconStaysAbove)
{
    // Piracy is loaded first so that its icon layer starts below the risk area layers and has to
    // be lifted over them.
    Globe.Properties().Piracy().SetFilePath(Written(QStringLiteral("piracy.pgn"), Squares({63})));
    TmtGlobeHRA &hra = Globe.Properties().HRA();
    hra.SetFilePath(Written(QStringLiteral("hra.pgn"), Squares({1})));
    // The altitude is set before SetVisible, which decides about the labels at that moment. They
    // stay hidden at 200000 and are shown at 100000.
    Globe.Projection().SetAltitude(200000);
    hra.SetVisible(true);
    EXPECT_TRUE(Layer(QStringLiteral("HRAArea")).Visible());
    EXPECT_FALSE(Layer(QStringLiteral("HRAAreaText")).Visible()) << "too high for its label";
    // Moved to the area's index plus one, counted before it leaves its place.
    EXPECT_GT(Layer(QStringLiteral("PiracyIcon")).Index(), Layer(QStringLiteral("HRAArea")).Index());

    Globe.Projection().SetAltitude(100000);
    // The areas are visible already; the repeated call takes the label decision again for the new
    // altitude.
    hra.SetVisible(true);
    EXPECT_TRUE(Layer(QStringLiteral("HRAAreaText")).Visible());
}

TEST_F(AreasRisk, ThePolarCodeIsAClosedNavyLine)
{
    // The two layers give the boundary a place to move to: it is loaded at the end, behind Other,
    // and SetVisible later puts it directly above INLArea.
    Globe.AddGlobeLayer(QStringLiteral("INLArea"), false, true);
    Globe.AddGlobeLayer(QStringLiteral("Other"), false, true);
    TmtGlobePolarCode &polar = Globe.Properties().PolarCode();
    polar.SetFilePath(
        Written(QStringLiteral("polar.pgn"), {Area(94, {TGeoPoint::Create(0, 70), TGeoPoint::Create(0, 70.25),
                                                        TGeoPoint::Create(0.5, 70.25), TGeoPoint::Create(0.5, 70)})}));
    EXPECT_EQ(LayerNames(), QStringList({"INLArea", "Other", "PolarCode"}));
    const auto &presenter =
        dynamic_cast<const TPolylinePresenter &>(Layer(QStringLiteral("PolarCode")).Presenters().GetPresenter(0));
    EXPECT_EQ(presenter.PolyPen().PenColor(), clNavy);
    EXPECT_EQ(presenter.PolyPen().PenWidth(), 2);
    EXPECT_FALSE(presenter.UseGDIPlus());

    // Four edges, the first leaving the last vertex: inside each its last
    // fraction meets its end, and each starts where the one before ended.
    TPointStore &outline = Object(QStringLiteral("PolarCode"), 0).Chains().GetChain(0);
    // The outline begins and ends on the last vertex of the file, which makes the line closed.
    EXPECT_EQ(outline.GetLL(0), DDToPointLL(0.5, 70));
    EXPECT_EQ(outline.GetLL(outline.Count() - 1), DDToPointLL(0.5, 70));
    int corners = 0;
    for (std::int32_t i = 1; i < outline.Count(); ++i)
        corners += outline.GetLL(i) == outline.GetLL(i - 1) ? 1 : 0;
    // Four equal pairs lie inside the edges and three at the joins between them. The first and
    // last points are equal too, but they are not neighbours in the chain and do not count.
    EXPECT_EQ(corners, 4 + 3);

    polar.ObjectClickForPolarCode(&Object(QStringLiteral("PolarCode"), 0));
    EXPECT_EQ(Globe.toolTip(), QStringLiteral("Polar Code"));

    polar.SetVisible(true);
    // The move happens when the boundary is shown; after the load it was still the last layer.
    EXPECT_EQ(LayerNames(), QStringList({"INLArea", "PolarCode", "Other"}));
    EXPECT_TRUE(Layer(QStringLiteral("PolarCode")).Visible());
}
