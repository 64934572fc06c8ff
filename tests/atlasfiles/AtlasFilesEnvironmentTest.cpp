/*
 * Checks that environment settings survive being written as XML and read back, first for a bare
 * document, then for pens, brushes, fonts and a MIF reader. Each round trip loads into a freshly
 * built object, so a match can come from the XML alone. The last test feeds hand-written XML with
 * bad values straight to a pen and expects exceptions. Files live in a temporary folder that
 * disappears with the test.
 */
#include "AtlasAttributes.h"
#include "AtlasMIFMapper.h"
#include "AtlasTestGlobe.h"
#include "AtlasXML.h"
#include "TestFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Builds one Layer element holding each kind of value, saves it, and compares the reloaded
// document both as text and value by value.
TEST(AtlasFilesEnvironment, ValuesThatNeedEscapingRoundTripThroughAFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Holds both quote characters, angle brackets, a bare ampersand, a non-ASCII letter and the
    // literal text "&amp;". That last part comes back intact only if its ampersand is escaped
    // again on writing, otherwise it would be read as a plain "&".
    const QString awkward = QStringLiteral("Tom's \"fish\" & <chips> >= 5 &amp; caf\u00e9");
    AtlasXML_Document document;
    // The document takes ownership of the element through the unique_ptr; the plain pointer
    // returned is used to fill it in place.
    AtlasXML_Element *layer = document.Document().AddElement("Layer", std::make_unique<AtlasXML_Element>());
    layer->AddAttribute("Name", awkward);
    layer->AddBoolAttribute("Visible", true);
    layer->AddIntAttribute("ZoomMin", -42);
    layer->AddFloatAttribute("ScaleFactor", 0.1);
    layer->AddAttribute("Empty", "");
    layer->AddTextElement("Note", awkward);
    layer->AddElement("Pen", std::make_unique<AtlasXML_Element>())->AddAttribute("Color", "clRed");
    layer->AddElement("Pen", std::make_unique<AtlasXML_Element>())->AddAttribute("Color", "clBlue");
    const std::uint8_t bytes[] = {0x00, 0xAB, 0x7F};
    layer->AddBinaryElement("Blob", bytes, 3);
    const QString file = folder.filePath("env.xml");
    document.SaveToFile(file);

    AtlasXML_Document read;
    ASSERT_TRUE(read.LoadFromFile(file));
    EXPECT_EQ(read.AsString(), document.AsString());
    const AtlasXML_Element *back = read.Document().ElementByName("Layer");
    ASSERT_NE(back, nullptr);
    // Stored as "Name" and asked for as "name": attribute lookup ignores case.
    EXPECT_EQ(back->AttributeByName("name"), awkward);
    EXPECT_TRUE(back->BoolAttributeByName("Visible", false));
    EXPECT_EQ(back->IntAttributeByName("ZoomMin", 0), -42);
    EXPECT_DOUBLE_EQ(back->FloatAttributeByName("ScaleFactor", 0), 0.1);
    // The attribute was written with an empty value, yet the caller's default comes back, just as
    // for the attribute that was never written.
    EXPECT_EQ(back->AttributeByName("Empty", "default"), "default");
    EXPECT_EQ(back->AttributeByName("Missing", "default"), "default");
    // Names are indexed from 0 in the order they were added, so 1 is Visible. Five attributes
    // exist, and index 9 gives an empty string instead of an error.
    EXPECT_EQ(back->GetAttributeNames(1), "Visible");
    EXPECT_EQ(back->GetAttributeNames(9), "");
    EXPECT_EQ(back->ElementByName("Note")->Text(), awkward);
    // The second argument picks among elements of the same name, counting from 0: 1 is the blue
    // pen, and 2 is past the last one and gives null.
    EXPECT_EQ(back->ElementByName("Pen", 1)->AttributeByName("Color"), "clBlue");
    EXPECT_EQ(back->ElementByName("Pen", 2), nullptr);
    // Binary content is stored as two upper-case hex digits per byte with the leading zero kept:
    // 0x00, 0xAB, 0x7F become 00AB7F.
    EXPECT_EQ(back->ElementByName("Blob")->Text(), "00AB7F");
    // The default stands in for an absent value, not for a malformed one: text that is no number
    // throws.
    EXPECT_THROW(back->IntAttributeByName("Name", 0), EAtlasException);
    EXPECT_THROW(back->FloatAttributeByName("Name", 0), EAtlasException);
    // An element of attributes only is one self-closing line.
    EXPECT_TRUE(document.AsString().contains(" <Pen Color=\"clRed\" />\r\n"));
    // The quoted word occurs in an attribute and in element text, so this proves that quotes are
    // escaped in both places.
    EXPECT_FALSE(document.AsString().contains("\"fish\""));
}

TEST(AtlasFilesEnvironment, StylesAndTheMIFReaderKeepTheirAttributes)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    TAtlasPen pen;
    pen.Define(0x123456, TPenStyle::psDashDot, 3, TAtlasUnitTypes::Meter);
    TAtlasBrush brush;
    brush.Define(clRed, BrushPattern(12));
    brush.SetBrushBkColor(clLime);
    TAtlasFont font;
    // The quotes in the font name take the style classes through the same escaping as the bare
    // document above.
    font.Define("Liberation \"Sans\"", clBlue, 11, TAtlasUnitTypes::Pixel, 450, TFontStyles::fromInt(3));
    pen.SaveEnvironmentToFile(folder.filePath("pen.xml"));
    brush.SaveEnvironmentToFile(folder.filePath("brush.xml"));
    font.SaveEnvironmentToFile(folder.filePath("font.xml"));

    TAtlasPen penBack;
    penBack.LoadEnvironmentFromFile(folder.filePath("pen.xml"));
    EXPECT_TRUE(penBack.Equals(pen));
    TAtlasBrush brushBack;
    brushBack.LoadEnvironmentFromFile(folder.filePath("brush.xml"));
    EXPECT_TRUE(brushBack.Equals(brush));
    EXPECT_EQ(brushBack.BrushBkColor(), clLime);
    TAtlasFont fontBack;
    fontBack.LoadEnvironmentFromFile(folder.filePath("font.xml"));
    EXPECT_TRUE(fontBack.Equals(font));
    EXPECT_EQ(fontBack.FontName(), "Liberation \"Sans\"");
    // A missing file changes nothing.
    fontBack.LoadEnvironmentFromFile(folder.filePath("missing.xml"));
    // fontBack still equals font here, so the load neither threw nor reset the font to defaults.
    EXPECT_TRUE(fontBack.Equals(font));

    TTestGlobe globe;
    // The reader is given a full path but saves "sea.mif", relative to this directory; on loading,
    // the two are joined into the full path again.
    globe.Directory = folder.path() + "/";
    globe.Location = TSaveMetaDataLocation::smdDiscard;
    WriteBytes(folder.filePath("sea.mif"),
               "Version 300\nCoordSys Earth Projection 1, 104\nColumns 0\nData\nPoint 1 2\n");
    TAtlasMIFReader reader(&globe);
    reader.SetFileName(folder.filePath("sea.mif"));
    // The table has no columns; the number is kept as a setting and has to come back unchanged.
    reader.SetTitleColumn(2);
    reader.SaveEnvironmentToFile(folder.filePath("reader.xml"));
    const QString saved = QString::fromLatin1(ReadBytes(folder.filePath("reader.xml")));
    EXPECT_TRUE(saved.contains("<TAtlasMIFReader Class=\"TAtlasMIFReader\" Filename=\"sea.mif\""));
    TAtlasMIFReader loaded(&globe);
    loaded.LoadEnvironmentFromFile(folder.filePath("reader.xml"));
    // No SetActive call is made on this reader: loading the environment with its file name is
    // enough to open the table and index its one point.
    EXPECT_TRUE(loaded.Active());
    EXPECT_EQ(loaded.FileName(), folder.filePath("sea.mif"));
    EXPECT_EQ(loaded.TitleColumn(), 2);
    EXPECT_EQ(loaded.Count(), 1);
}

TEST(AtlasFilesEnvironment, DamagedEnvironmentValuesAreRefused)
{
    AtlasXML_Document document;
    // SetAsString gives the document new content, so the element is looked up again after each
    // call and never kept from the one before.
    document.SetAsString("<TAtlasPen Color=\"clPuce\" />");
    TAtlasPen pen;
    EXPECT_THROW(pen.LoadEnvironment(document.Document().ElementByName("TAtlasPen")), EAtlasException);
    document.SetAsString("<TAtlasPen Style=\"99\" />");
    EXPECT_THROW(pen.LoadEnvironment(document.Document().ElementByName("TAtlasPen")), EAtlasException);
    document.SetAsString("<TAtlasPen Unit=\"furlong\" />");
    EXPECT_THROW(pen.LoadEnvironment(document.Document().ElementByName("TAtlasPen")), EAtlasException);
    // The refused unit left the pen with the one it had.
    EXPECT_EQ(pen.PenUnit(), TAtlasUnitTypes::Pixel);
    // A null element is accepted and must not throw.
    pen.LoadEnvironment(nullptr);
    document.SetAsString("<A><B x=\"1\"/><C>text</C></A>");
    ASSERT_NE(document.Document().ElementByName("A"), nullptr);
    EXPECT_EQ(document.Document().ElementByName("A")->ElementByName("C")->Text(), "text");
}

} // namespace
