/*
 * Checks the conversion between QString and the fixed char fields of a port record, the folding of
 * names, and the use of both when a port file is written, loaded and searched. The first two tests
 * call the helpers directly; the last one goes through a real file in the fixture's folder.
 */
#include "PortsTestSupport.h"

#include "mtPTDFile.h"
#include "mtPTDSortedList.h"

// The text fields of the port record in the ANSI code page, and the
// upper-casing by which names are compared.

namespace {

TEST(PortsText, FieldsReadAndWriteTheAnsiCodePage)
{
    struct Case
    {
        QByteArray Bytes;
        QString Text;
    };
    // A hex escape takes all hex digits that follow it, so the Lübeck literal is split: unsplit,
    // b, e and c would join \xFC.
    const Case cases[] = {
        {"Rotterdam", QStringLiteral("Rotterdam")},
        {"L\xFC"
         "beck",
         QStringLiteral("Lübeck")},
        {"\x8A"
         "ibenik",
         QStringLiteral("Šibenik")},
        {"\x80 \x9F \xA0", QStringLiteral("€ Ÿ \u00A0")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        char field[50] = {};
        ASSERT_TRUE(PTDSetText(field, c.Text));
        EXPECT_EQ(QByteArray(field), c.Bytes);
        EXPECT_EQ(PTDText(field), c.Text);
    }

    // Three letters fill the array and leave no room for a terminating null, so the reader must
    // stop at the array's size.
    char code[3] = {'G', 'B', 'R'};
    EXPECT_EQ(PTDText(code), QStringLiteral("GBR")) << "a full field ends at its width";
    // Three letters exceed the limit of 2, although the array could hold them.
    EXPECT_FALSE(PTDSetText(code, QStringLiteral("GBR"), 2));
    EXPECT_FALSE(PTDSetText(code, QStringLiteral("Łódź")));
    EXPECT_FALSE(PTDSetText(code, QString(QChar(u'\0'))));
    EXPECT_EQ(PTDText(code), QStringLiteral("GBR")) << "a refused text leaves the field";
}

TEST(PortsText, NamesCompareByTheirUpperCaseLetters)
{
    EXPECT_EQ(PTDFoldKey(QStringLiteral("Šibenik a-z")), QStringLiteral("ŠIBENIK A-Z"));
    EXPECT_EQ(PTDFoldKey(QStringLiteral("šibenik")), QStringLiteral("ŠIBENIK"));
    EXPECT_EQ(PTDFoldKey(QStringLiteral("Straße")), QStringLiteral("STRAßE")) << "no letter becomes two";
    EXPECT_TRUE(PTDSameText(QStringLiteral("gävle"), QStringLiteral("GÄVLE")));
    EXPECT_FALSE(PTDSameText(QStringLiteral("Straße"), QStringLiteral("STRASSE")));
}

class PortsTextFile : public PortsTest
{};

TEST_F(PortsTextFile, LettersBeyondAsciiFindTheirPorts)
{
    ptdfile::TmtPTDContent content;
    content.Ports = {PortRecord(1, 101, QStringLiteral("Šibenik"), QStringLiteral("Croatia"), QStringLiteral("HR")),
                     PortRecord(2, 102, QStringLiteral("Gävle"), QStringLiteral("Sweden"), QStringLiteral("SE"))};
    content.JsonTail = ptdfile::EncodeEuEtsTail({QStringLiteral("Šibenik"), QStringLiteral("Gävle")});
    WriteContent(File(QStringLiteral("ports.ptd")), content);
    TmtPTDFile ports;
    ASSERT_TRUE(ports.LoadFromFile(File(QStringLiteral("ports.ptd")), false));
    EXPECT_EQ(ports.GetPort(QStringLiteral("ŠIBENIK")), ports.GetPortByID(1));
    EXPECT_EQ(ports.GetPort(QStringLiteral("gÄvle")), ports.GetPortByID(2));
    // The list holds folded names in sorted order, so GÄVLE comes before ŠIBENIK although it was
    // added second.
    EXPECT_EQ(ports.PortStringList().Strings(0), QStringLiteral("GÄVLE"));
    EXPECT_TRUE(ports.IsEUETSPort(QStringLiteral("šibenik")));
    EXPECT_EQ(ports.SortedPortList().Strings(1), QStringLiteral("Šibenik (HR)"));
}

} // namespace
