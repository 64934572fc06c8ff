// The emission control areas on the map, and the ECA lists that their loads
// leave in the polygon file object the view lends.

#include "AreaLayerFixture.h"
#include "AtlasPresenters.h"
#include "mtGlobeSECA.h"
#include "mtPGNFile.h"

namespace {

class AreasECA : public AreaLayerFixture
{
protected:
    TmtGlobeSECA &SECA() const { return Globe.Properties().SECA(); }
};

} // namespace

// Setting a path loads its file at once, and the polygon lists go into the object in place at that
// moment. SetPGNFile therefore has to come before the three paths.
TEST_F(AreasECA, TheThreeFilesFillTheListsOfTheLentFileObject)
{
    TmtPGNFile lent;
    SECA().SetPGNFile(&lent);
    SECA().SetFilePath(Written(QStringLiteral("seca2.pgn"), Squares({52, 52, 52})));
    SECA().SetLocalECAFilePath(Written(QStringLiteral("localeca.pgn"), Squares({59, 59})));
    SECA().SetChinaLocalECAFilePath(Written(QStringLiteral("localeca2.pgn"), Squares({69})));

    TmtPolygonList list;
    lent.GetSECAArrayListByType(TmtPGNFile::kIMOECA, list, false);
    EXPECT_EQ(list.size(), 3u);
    // The list still holds the three polygons of the call before; a size of 2 shows that the call
    // refills it and does not append.
    lent.GetSECAArrayListByType(TmtPGNFile::kLocalECA, list, false);
    EXPECT_EQ(list.size(), 2u);
    // With the flag set, the two polygons of class 59 are joined by the one of class 69, hence 3.
    lent.GetSECAArrayListByType(TmtPGNFile::kLocalECA, list, true);
    EXPECT_EQ(list.size(), 3u) << "the local list, then the China local list";
    // The plain list is replaced by each of these loads: it held 3, then 2, and ends with the
    // single China polygon.
    EXPECT_EQ(lent.PolyDataCount(), 1) << "the China file is the plain list last";

    EXPECT_EQ(Titles(QStringLiteral("SECAArea")), QStringList({"0", "1", "2"}));
    EXPECT_EQ(ObjectCount(QStringLiteral("LocalECAArea")), 2);
    EXPECT_EQ(ObjectCount(QStringLiteral("ChinaLocalECAArea")), 1);
    // Three polygons of class 52 share one presenter, whose name is the layer name followed by the
    // class number.
    EXPECT_EQ(PresenterNames(QStringLiteral("SECAArea")), QStringList({"SECAArea52"}));
    EXPECT_EQ(PresenterNames(QStringLiteral("LocalECAArea")), QStringList({"LocalECAArea59"}));
    EXPECT_EQ(PresenterNames(QStringLiteral("ChinaLocalECAArea")), QStringList({"ChinaLocalECAArea69"}));
    // Each load adds its area layer and then the text layer, so the order here is the order of the
    // three calls.
    EXPECT_EQ(LayerNames(), QStringList({"SECAArea", "SECAAreaText", "LocalECAArea", "LocalECAAreaText",
                                         "ChinaLocalECAArea", "ChinaLocalECAAreaText"}));
}

TEST_F(AreasECA, WithoutALentObjectTheOwnOneIsLoaded)
{
    // This object is not handed to the overlay, so it has to stay empty while the load still draws
    // its polygon.
    TmtPGNFile untouched;
    SECA().SetFilePath(Written(QStringLiteral("seca2.pgn"), Squares({52})));
    EXPECT_EQ(ObjectCount(QStringLiteral("SECAArea")), 1);
    TmtPolygonList list;
    untouched.GetSECAArrayListByType(TmtPGNFile::kIMOECA, list, false);
    EXPECT_TRUE(list.empty());
}

// The labels are a fixed set per family and do not follow the polygons: two squares give five ECA
// labels. The leading line break in a title pushes the text one line down, below its point.
TEST_F(AreasECA, LabelsStandBelowTheirPointsWhereTheClassRuleAllows)
{
    SECA().SetFilePath(Written(QStringLiteral("seca2.pgn"), Squares({52, 52})));
    SECA().SetLocalECAFilePath(Written(QStringLiteral("localeca.pgn"), {}));
    SECA().SetChinaLocalECAFilePath(Written(QStringLiteral("localeca2.pgn"), {}));

    const QStringList five(5, QStringLiteral("\r\nECA"));
    EXPECT_EQ(Titles(QStringLiteral("SECAAreaText")), five);
    EXPECT_EQ(Titles(QStringLiteral("LocalECAAreaText")), QStringList({"\r\nLocal ECA"}))
        << "an empty local file is labelled all the same";
    EXPECT_EQ(ObjectCount(QStringLiteral("ChinaLocalECAAreaText")), 0) << "an empty China file is not";

    const TGeoDataObject &label = Object(QStringLiteral("SECAAreaText"), 2);
    EXPECT_EQ(label.PresenterID(), Layer(QStringLiteral("SECAAreaText")).Presenters().GetPresenter(0).PresenterID());
    // GetCentroid is not a const method, hence the cast; it is valid because Object returned a
    // non-const reference.
    EXPECT_EQ(const_cast<TGeoDataObject &>(label).GetCentroid(), DDToPointLL(-126.30627833, 41.43443));
    const auto &presenter =
        dynamic_cast<const TPointPresenter &>(Layer(QStringLiteral("SECAAreaText")).Presenters().GetPresenter(0));
    EXPECT_EQ(presenter.TitleAlignment(), TTitleAlignment::taCenter);
    EXPECT_EQ(presenter.TitleFont().FontName(), QStringLiteral("Roboto"));
    EXPECT_EQ(presenter.TitleFont().FontColor(), clMaroon);
}

// A polygon whose class has no presenter is left out with a debug message. The last record of a
// file also decides about the labels: with 52, 53 the last one is skipped and no label appears,
// with 70, 69 the last one is drawn and the label is there.
TEST_F(AreasECA, AClassWithoutPresenterIsSkippedAndTakesTheLabelsAlongWhenLast)
{
    SECA().SetFilePath(Written(QStringLiteral("seca2.pgn"), Squares({52, 53})));
    EXPECT_EQ(Titles(QStringLiteral("SECAArea")), QStringList({"0"}));
    EXPECT_EQ(ObjectCount(QStringLiteral("SECAAreaText")), 0);
    EXPECT_TRUE(Caught().contains(QStringLiteral("no presenter: SECAArea53"))) << Caught().join(u'|').toStdString();

    SECA().SetChinaLocalECAFilePath(Written(QStringLiteral("localeca2.pgn"), Squares({70, 69})));
    // The skipped square of class 70 keeps its place in the count, so the drawn one is titled 1
    // and not 0.
    EXPECT_EQ(Titles(QStringLiteral("ChinaLocalECAArea")), QStringList({"1"})) << "the title is the file index";
    EXPECT_EQ(Titles(QStringLiteral("ChinaLocalECAAreaText")), QStringList({"\r\nChina Territorial Waters"}));
}

TEST_F(AreasECA, OutlinesFollowRhumbLinesWithoutClosingEdge)
{
    SECA().SetFilePath(
        Written(QStringLiteral("seca2.pgn"),
                {Area(52, {TGeoPoint::Create(0, 0), TGeoPoint::Create(0, 0.25), TGeoPoint::Create(0.25, 0.25)}),
                 Area(52, {TGeoPoint::Create(4, 4)})}));
    // Each edge of some 15 miles gets its start, the points at halves and its end.
    TPointStore &outline = Object(QStringLiteral("SECAArea"), 0).Chains().GetChain(0);
    // Three vertices without a closing edge make two edges of four points: start, one half, two
    // halves and end. The middle vertex therefore stands twice, at index 3 as an end and at index
    // 4 as a start.
    ASSERT_EQ(outline.Count(), 8);
    EXPECT_EQ(outline.GetLL(0), DDToPointLL(0, 0));
    EXPECT_EQ(outline.GetLL(3), DDToPointLL(0, 0.25));
    EXPECT_EQ(outline.GetLL(4), DDToPointLL(0, 0.25));
    EXPECT_EQ(outline.GetLL(7), DDToPointLL(0.25, 0.25)) << "no edge back to the first vertex";
    const TChainStore &single = Object(QStringLiteral("SECAArea"), 1).Chains();
    // Both forms of an empty outline pass: no chain at all, or a chain without points.
    EXPECT_TRUE(single.Count() == 0 || single.PeekChain(0)->Count() == 0) << "a single vertex makes no outline";
}

TEST_F(AreasECA, VisibilityOfAreasAndLabels)
{
    SECA().SetFilePath(Written(QStringLiteral("seca2.pgn"), Squares({52})));
    SECA().SetChinaLocalECAFilePath(Written(QStringLiteral("localeca2.pgn"), Squares({69})));
    EXPECT_FALSE(Layer(QStringLiteral("ChinaLocalECAArea")).Visible()) << "China's waters start hidden";
    EXPECT_FALSE(Layer(QStringLiteral("ChinaLocalECAAreaText")).Visible());

    // The title switch goes off first, because showing the areas would otherwise bring their
    // labels along.
    SECA().SetChinaLocalECAVisibleTitle(false);
    SECA().SetChinaLocalECAVisible(true);
    EXPECT_TRUE(Layer(QStringLiteral("ChinaLocalECAArea")).Visible());
    EXPECT_FALSE(Layer(QStringLiteral("ChinaLocalECAAreaText")).Visible());

    // The US layer is added by hand, so no shape file is needed to show that SetVisible hides it
    // together with the two ECA layers.
    Globe.AddGlobeLayer(QStringLiteral("SECAAreaInUSA"), true, true);
    SECA().SetVisible(false);
    EXPECT_FALSE(Layer(QStringLiteral("SECAArea")).Visible());
    EXPECT_FALSE(Layer(QStringLiteral("SECAAreaText")).Visible());
    EXPECT_FALSE(Layer(QStringLiteral("SECAAreaInUSA")).Visible());
    // The areas are still hidden here. The title setter acts on the text layer directly and does
    // not ask for the state of the areas.
    SECA().SetVisibleTitle(true);
    EXPECT_TRUE(Layer(QStringLiteral("SECAAreaText")).Visible()) << "the title switch alone decides";
}

// A blank path and a path to a missing file both end before a layer is made. A repeated load adds
// to what is there: 2 + 2 objects, and a second presenter of the same name.
TEST_F(AreasECA, APathWithoutFileAddsNothingAndASecondLoadDrawsTwice)
{
    SECA().SetFilePath(QStringLiteral("   "));
    SECA().SetLocalECAFilePath(FFolder.filePath(QStringLiteral("missing.pgn")));
    EXPECT_EQ(Globe.Layers().Count(), 0);
    EXPECT_EQ(SECA().FilePath(), QStringLiteral("   ")) << "kept as given";

    const QString path = Written(QStringLiteral("seca2.pgn"), Squares({52, 52}));
    SECA().SetFilePath(path);
    SECA().SetFilePath(path);
    EXPECT_EQ(ObjectCount(QStringLiteral("SECAArea")), 4);
    EXPECT_EQ(PresenterNames(QStringLiteral("SECAArea")), QStringList({"SECAArea52", "SECAArea52"}));
}

TEST_F(AreasECA, TheUSWatersComeFromTheLayersFolderOfTheIMOFile)
{
    // A blank name returns before the layer is created, unlike the name below, which creates it
    // even though nothing can be read.
    SECA().SetFilePathForSECAInUAS(QStringLiteral("  "));
    EXPECT_EQ(Globe.Layers().Count(), 0);

    // Without the IMO file the folder part is empty: the layer and its
    // presenter are there, with nothing read into them.
    SECA().SetFilePathForSECAInUAS(QStringLiteral("secainusa.shp"));
    EXPECT_EQ(PresenterNames(QStringLiteral("SECAAreaInUSA")), QStringList({"SECAAreaInUSA"}));
    EXPECT_EQ(ObjectCount(QStringLiteral("SECAAreaInUSA")), 0);

    // A second globe is used because the first already has the US layer from the call above.
    TmtGlobe installed;
    installed.Properties().SECA().SetFilePath(InstalledFile(QStringLiteral("seca2.pgn")));
    // The word given carries no folder, yet polygons are found: the folder is taken from the IMO
    // path, which must be set first.
    installed.Properties().SECA().SetFilePathForSECAInUAS(QStringLiteral("given"));
    const TAtlasLayer *usa = installed.GetLayer(QStringLiteral("SECAAreaInUSA"));
    // The two ASSERT lines end the test before a null layer or an empty store would be read.
    ASSERT_NE(usa, nullptr);
    ASSERT_GT(usa->ObjectsIfAny()->Count(), 0);
    EXPECT_EQ(usa->ObjectsIfAny()->GetObject(0).PresenterID(), usa->Presenters().GetPresenter(0).PresenterID())
        << "the id of the IMO presenter, the first of its layer like this one";
}
