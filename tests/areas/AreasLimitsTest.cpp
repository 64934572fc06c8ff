// The navigating and warranty limits, in and outside US waters.

#include "AreaLayerFixture.h"
#include "mtGlobeINL.h"
#include "mtGlobeIWL.h"

namespace {

using AreasLimits = AreaLayerFixture;

// Makes squares in a row at latitude 20, starting at longitudes 0, 2, 4 and so on. The last record
// alone gets ALastClassNo, because the labels depend on the class the file ends with; with a count
// of 1 the single record is that last one.
std::vector<TmtAreaRecord> Limits(qint32 AClassNo, int ACount, qint32 ALastClassNo)
{
    std::vector<TmtAreaRecord> records;
    for (int i = 0; i < ACount; ++i)
        records.push_back(AreaLayerFixture::Square(i + 1 == ACount ? ALastClassNo : AClassNo, i * 2.0, 20.0));
    return records;
}

} // namespace

TEST_F(AreasLimits, LabelsOnlyWhenTheFileEndsWithTheFamilysClass)
{
    // One row for each family. The overlays have their own types and setters, so the load is a
    // function in the row. Labels is a fixed number per family and does not depend on the three
    // polygons written.
    struct Case
    {
        const char *File;
        qint32 ClassNo;
        int Labels;
        std::function<void(TmtGlobeProperties &, const QString &)> Set;
        const char *TextLayer;
    };
    const std::vector<Case> cases{
        {"inl.pgn", 57, 25, [](TmtGlobeProperties &P, const QString &F) { P.INL().SetFilePath(F); }, "INLAreaText"},
        {"inlinusa.pgn", 58, 3, [](TmtGlobeProperties &P, const QString &F) { P.INLInUSA().SetFilePath(F); },
         "INLInUSAAreaText"},
        {"iwl.pgn", 55, 18, [](TmtGlobeProperties &P, const QString &F) { P.IWL().SetFilePath(F); }, "IWLAreaText"},
        {"iwlinusa.pgn", 61, 3, [](TmtGlobeProperties &P, const QString &F) { P.IWLInUSA().SetFilePath(F); },
         "IWLInUSAAreaText"},
    };
    for (const Case &c : cases) {
        c.Set(Globe.Properties(), Written(QString::fromLatin1(c.File), Limits(c.ClassNo, 3, c.ClassNo)));
        EXPECT_EQ(ObjectCount(QLatin1String(c.TextLayer)), c.Labels) << c.File;
    }

    // A fresh globe is needed, since a second load into Globe would add to the limits and the 25
    // labels already there.
    TmtGlobe other;
    other.Properties().INL().SetFilePath(Written(QStringLiteral("inl56.pgn"), Limits(57, 3, 56)));
    // The classes are 57, 57, 56: the first two are drawn, and the last is skipped and takes the
    // labels with it.
    EXPECT_EQ(other.GetLayer(QStringLiteral("INLArea"))->Objects().Count(), 2) << "the class-57 limits are drawn";
    EXPECT_EQ(other.GetLayer(QStringLiteral("INLAreaText"))->Objects().Count(), 0) << "but not labelled";
}

TEST_F(AreasLimits, ClickTextsByPolygonIndex)
{
    TmtGlobeINL &inl = Globe.Properties().INL();
    // Thirty-one limits make the indices 17 and 30 available; 17 has a description and 30 has
    // none.
    inl.SetFilePath(Written(QStringLiteral("inl.pgn"), Limits(57, 31, 57)));
    inl.ObjectClickForINLArea(&Object(QStringLiteral("INLArea"), 17));
    const QStringList lines = Globe.toolTip().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines.first(), QStringLiteral("INL 10-Exception "));
    EXPECT_EQ(lines.last(),
              QStringLiteral("  (d) the vessel is in possession of appropriate navigational charts corrected "
                             "up to date, sailing directions and pilot books. "));
    // The degree sign in this text is the private use character U+F0B0 and not U+00B0, so the
    // expected text spells it as an escape.
    EXPECT_TRUE(inl.GetINLDescription(1).startsWith(QString::fromUtf16(u"South of 50\uF0B0S. Lat.")));

    inl.ObjectClickForINLArea(&Object(QStringLiteral("INLArea"), 30));
    // Without a description the tool tip falls back to the bare index.
    EXPECT_EQ(Globe.toolTip(), QStringLiteral("30"));

    Globe.Properties().SetAdminMode(true);
    inl.ObjectClickForINLArea(&Object(QStringLiteral("INLArea"), 17));
    // Admin mode appends one line with the index, so the eight lines from above become nine.
    EXPECT_EQ(Globe.toolTip().split(QStringLiteral("\r\n")).size(), 9);
    EXPECT_TRUE(Globe.toolTip().endsWith(QStringLiteral("\r\nNum : 17")));
    inl.ObjectClickForINLArea(&Object(QStringLiteral("INLArea"), 30));
    // In admin mode the number line replaces the bare index, which leaves an empty description
    // followed by that line.
    EXPECT_EQ(Globe.toolTip(), QStringLiteral("\r\nNum : 30"));

    // The texts below are compared whole, so admin mode and its number line are switched off
    // first.
    Globe.Properties().SetAdminMode(false);
    // The descriptions are asked for directly, without a click. An index without a text, such as
    // 20 here, gives an empty string; the fallback to the number was seen on the click above.
    const struct
    {
        QString Text;
        QString Expected;
    } texts[] = {
        {Globe.Properties().INLInUSA().GetINLInUSADescription(1), QString::fromUtf16(u"INL 5–E : Great Lakes.")},
        {Globe.Properties().IWL().GetIWLDescription(16),
         QString::fromUtf16(
             u"IWL 2-B : East of a line between Viipuri (Vyborg) (28º 47’ E. Long.) and Narva (28º 12’ E. "
             u"Long.) between 15th December and 15th May b.d.i.")},
        {Globe.Properties().IWLInUSA().GetIWLInUSADescription(0),
         QStringLiteral("IWL 1-B : Great Lakes or St. Lawrence Seaway west of Montreal.")},
        {Globe.Properties().IWL().GetIWLDescription(20), QString()},
    };
    for (const auto &text : texts)
        EXPECT_EQ(text.Text, text.Expected);
}

// The same triangle is put at index 13 and index 14, so a difference between the two outlines can
// come from the index alone.
TEST_F(AreasLimits, TheLimitOfIndex14StartsAtItsLastVertex)
{
    std::vector<TmtAreaRecord> records = Limits(57, 15, 57);
    records[14] = Area(57, {TGeoPoint::Create(0, 0), TGeoPoint::Create(0, 0.25), TGeoPoint::Create(0.25, 0.25)});
    records[13] = records[14];
    Globe.Properties().INL().SetFilePath(Written(QStringLiteral("inl.pgn"), records));

    TPointStore &rotated = Object(QStringLiteral("INLArea"), 14).Chains().GetChain(0);
    TPointStore &plain = Object(QStringLiteral("INLArea"), 13).Chains().GetChain(0);
    // Two edges of three vertices: the diagonal of some 21 miles in thirds,
    // then 15 miles north in halves; none into the last vertex of the file.
    ASSERT_EQ(rotated.Count(), 5 + 4);
    // The diagonal fills indices 0 to 4 and the northward edge 5 to 8, so the vertices of the
    // turned outline are found at 0, 4 and 8.
    EXPECT_EQ(rotated.GetLL(0), DDToPointLL(0.25, 0.25));
    EXPECT_EQ(rotated.GetLL(4), DDToPointLL(0, 0));
    EXPECT_EQ(rotated.GetLL(8), DDToPointLL(0, 0.25));
    EXPECT_EQ(plain.GetLL(0), DDToPointLL(0, 0)) << "only the navigating limits' index 14";
}

TEST_F(AreasLimits, EachFamilySwitchesItsUSWatersAndSitsAboveTheLakes)
{
    TmtGlobeProperties &properties = Globe.Properties();
    properties.INL().SetFilePath(Written(QStringLiteral("inl.pgn"), Limits(57, 1, 57)));
    // Added after the INL layers, the lakes start above them; this is what gives the index check
    // further down its meaning. The layer is created visible and is therefore left out of the
    // loop.
    Globe.AddGlobeLayer(QStringLiteral("Lakes"), true, true);
    properties.INLInUSA().SetFilePath(Written(QStringLiteral("inlinusa.pgn"), Limits(58, 1, 58)));
    properties.IWL().SetFilePath(Written(QStringLiteral("iwl.pgn"), Limits(55, 1, 55)));
    properties.IWLInUSA().SetFilePath(Written(QStringLiteral("iwlinusa.pgn"), Limits(61, 1, 61)));
    for (const QString &layer : LayerNames()) {
        if (layer != QStringLiteral("Lakes")) {
            EXPECT_FALSE(Layer(layer).Visible()) << layer.toStdString() << " starts hidden";
        }
    }

    // Showing a family shows its US waters too, areas and labels, and lifts its text layer over
    // the lakes. The other family stays as it was.
    properties.INL().SetVisible(true);
    EXPECT_GT(Layer(QStringLiteral("INLAreaText")).Index(), Layer(QStringLiteral("Lakes")).Index());
    for (const char *layer : {"INLArea", "INLAreaText", "INLInUSAArea", "INLInUSAAreaText"})
        EXPECT_TRUE(Layer(QLatin1String(layer)).Visible()) << layer;
    EXPECT_FALSE(Layer(QStringLiteral("IWLInUSAArea")).Visible());

    properties.INL().SetVisible(false);
    EXPECT_FALSE(Layer(QStringLiteral("INLInUSAArea")).Visible());
    EXPECT_FALSE(Layer(QStringLiteral("INLInUSAAreaText")).Visible());
    // The link runs one way: the main switch carries the US waters along, but the US switch leaves
    // IWLArea hidden.
    properties.IWLInUSA().SetVisible(true);
    EXPECT_TRUE(Layer(QStringLiteral("IWLInUSAArea")).Visible());
    EXPECT_FALSE(Layer(QStringLiteral("IWLArea")).Visible()) << "the US waters' switch is its own alone";
}
