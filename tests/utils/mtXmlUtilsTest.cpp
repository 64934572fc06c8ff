/*
 * Checks how typed values are read from XML and how request documents are created and parsed. The
 * type of the default argument picks the overload, so 0 reads an integer and 0.0 a floating-point
 * number; the default also comes back when the node or attribute is absent. Empty elements and
 * empty attributes follow different rules.
 */
#include "mtUtils.h"
#include "mtXmlUtils.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <sstream>

namespace {

pugi::xml_node Root(const std::shared_ptr<pugi::xml_document> &ADocument)
{
    // The node is only a handle into the document and does not keep it alive, so each test holds
    // the shared pointer in a local variable while it uses the root.
    return ADocument->document_element();
}

} // namespace

TEST(UtilsXml, ChildValuesWithDefaults)
{
    const auto document = mtUtils::CreateXMLDocumentFromStr(
        QStringLiteral("<R><Count>12</Count><Count>99</Count><Empty/><Ratio>2,75</Ratio><Name>Kiel</Name>"
                       "<Coded>S8O2bG4=</Coded><Bad>x1</Bad></R>"));
    const pugi::xml_node root = Root(document);

    EXPECT_EQ(TmtXmlUtils::GetChildNodeValue(root, QStringLiteral("Count"), 0), 12); // the first counts
    EXPECT_EQ(TmtXmlUtils::GetChildNodeValue(root, QStringLiteral("Missing"), 7), 7);
    EXPECT_EQ(TmtXmlUtils::GetChildNodeValue(root, QStringLiteral("Bad"), 7), 7);
    // A decimal comma is accepted, whatever the locale.
    EXPECT_EQ(TmtXmlUtils::GetChildNodeValue(root, QStringLiteral("Ratio"), 0.0), 2.75);
    EXPECT_EQ(TmtXmlUtils::GetChildNodeValue(root, QStringLiteral("Bad"), 1.5), 1.5);
    EXPECT_EQ(TmtXmlUtils::GetChildNodeValue(root, QStringLiteral("Name"), QStringLiteral("-"), false),
              QStringLiteral("Kiel"));
    // The last argument asks for the text to be decoded from Base64 as UTF-8; with false it is
    // returned as written.
    EXPECT_EQ(TmtXmlUtils::GetChildNodeValue(root, QStringLiteral("Coded"), QString(), true), QStringLiteral("Köln"));

    // An element without text gives the default in every overload.
    EXPECT_EQ(TmtXmlUtils::GetChildNodeValue(root, QStringLiteral("Empty"), 3), 3);
    EXPECT_EQ(TmtXmlUtils::GetChildNodeValue(root, QStringLiteral("Empty"), 3.5), 3.5);
    EXPECT_EQ(TmtXmlUtils::GetChildNodeValue(root, QStringLiteral("Empty"), QStringLiteral("d"), false),
              QStringLiteral("d"));
    EXPECT_EQ(TmtXmlUtils::GetChildNodeValue(root, QStringLiteral("Empty"), QVariant(QStringLiteral("v"))).toString(),
              QStringLiteral("v"));
}

TEST(UtilsXml, AttributeValuesWithDefaults)
{
    const auto document = mtUtils::CreateXMLDocumentFromStr(
        QStringLiteral("<R a=\"2,75\" b=\"2.75\" empty=\"\" n=\"42\" x:ns=\"5\" code=\"MT\"/>"));
    const pugi::xml_node root = Root(document);

    EXPECT_EQ(TmtXmlUtils::GetAttibuteValue(root, QStringLiteral("a"), 0.0), 2.75);
    EXPECT_EQ(TmtXmlUtils::GetAttibuteValue(root, QStringLiteral("b"), 0.0), 2.75);
    // An empty attribute is present, so the floating-point overload gives 0.0 and the text
    // overload an empty string, both ignoring the default. The integer overload alone falls back
    // to it.
    EXPECT_EQ(TmtXmlUtils::GetAttibuteValue(root, QStringLiteral("empty"), 9.0), 0.0);
    EXPECT_EQ(TmtXmlUtils::GetAttibuteValue(root, QStringLiteral("empty"), QStringLiteral("d"), false), QString());
    EXPECT_EQ(TmtXmlUtils::GetAttibuteValue(root, QStringLiteral("empty"), 4), 4);
    EXPECT_EQ(TmtXmlUtils::GetAttibuteValue(root, QStringLiteral("n"), 0), 42);
    EXPECT_EQ(TmtXmlUtils::GetAttibuteValue(root, QStringLiteral("ns"), 1), 1); // prefixed names do not match
    EXPECT_EQ(TmtXmlUtils::GetAttibuteValue(root, QStringLiteral("absent"), QStringLiteral("MT"), false),
              QStringLiteral("MT"));
    EXPECT_EQ(TmtXmlUtils::GetAttibuteValue(root, QStringLiteral("absent"), 0.5), 0.5);
}

TEST(UtilsXml, RequestDocumentsDeclareUtf8AndRejectBrokenText)
{
    const auto document = mtUtils::CreateXMLDocument();
    document->append_child("Request").append_attribute("method") = "GETDIST";
    std::ostringstream out;
    document->save(out, "  ");
    // The encoding must come from a declaration node that CreateXMLDocument adds, because pugixml
    // by itself writes a declaration with only the version.
    EXPECT_EQ(out.str(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Request method=\"GETDIST\" />\n");
    // The closing tag of R meets a still open inner element, and this parse failure surfaces as an
    // exception, not as an empty document.
    EXPECT_THROW(mtUtils::CreateXMLDocumentFromStr(QStringLiteral("<R><unclosed></R>")), mtUtils::EConvertError);
}
