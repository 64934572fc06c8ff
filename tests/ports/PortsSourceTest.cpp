/*
 * Checks how five small CSV tables become port records, and which mistakes in them are refused.
 * SetUp writes a valid set into the test's folder; the tests then read it as it is, turn it into a
 * file and load that, or damage one spot with Replace and expect an error that names it. The
 * tables refer to each other by id and wpid, so a change to one number in SetUp usually needs a
 * matching change elsewhere. The CSV test at the end stands apart and parses text from memory.
 */
#include "PortsTestSupport.h"

#include "CsvTable.h"
#include "mtDataErrors.h"
#include "mtPTDFile.h"
#include "mtPortSource.h"

#include <QDir>
#include <QFile>

// Building "ports.ptd" from the readable sources: the record order, the EU
// ETS list, and a clear refusal of sources that would make a wrong file.

namespace {

class PortsSource : public PortsTest
{
protected:
    void SetUp() override
    {
        PortsTest::SetUp();
        // Antwerp, the only port of class 1, stands between two of class 2, so the expected order
        // differs from the order of the lines. It is also the only port with eu_ets set, and its
        // quoted remark contains a comma.
        Write("ports.csv",
              "id,wpid,name,country_name,country_code,un_code,hx_code,latitude,longitude,time_gap,class,eu_ets,remark\n"
              "1,101,Felixstowe,U.K.,GB,GBFXT,GB001,51.9500,1.3167,0.00,2,0,\n"
              "2,102,Antwerp,Belgium,BE,BEANR,BE001,51.2333,4.4000,1.00,1,1,\"Scheldt, tidal\"\n"
              "3,103,Mumbai,India,IN,INBOM,IN001,18.9333,72.8500,5.30,2,0,\n");
        Write("aliases.csv", "name,port_id,port_name\nAntwerpen,2,Antwerp\nBombay,3,Mumbai\n");
        // 501 is the routing point that both tables below refer to, 601 exists only in the map,
        // and 102 is the way point of Antwerp.
        Write("routing_points.csv", "wpid,name,hx_code,latitude,longitude,time_gap,class,region,remark\n"
                                    "501,Dover Strait (RP),RP001,51.0000,1.4500,1.00,2,NorthEurope,\n");
        Write("routing_point_map.csv", "rp_wpid,map_wpid,rp_name\n501,601,Dover Strait (RP)\n");
        Write("turn_pairs.csv", "rp_wpid,turn_wpid,rp_name,turn_name\n501,102,Dover Strait (RP),Antwerp\n");
    }

    // Has to replace a file that exists, since Replace and repeated SetUp calls write the same
    // names again.
    void Write(const char *AName, const QByteArray &AText)
    {
        WriteBytes(FDir.filePath(QString::fromUtf8(AName)), AText);
    }

    // Changes every occurrence of AFrom. The text must be present, otherwise a case would run on
    // intact sources. A failed assertion leaves only this function, not the calling test.
    void Replace(const char *AName, const QByteArray &AFrom, const QByteArray &ATo)
    {
        QFile file(FDir.filePath(QString::fromUtf8(AName)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray text = file.readAll();
        file.close();
        ASSERT_TRUE(text.contains(AFrom)) << AFrom.toStdString();
        Write(AName, text.replace(AFrom, ATo));
    }
};

TEST_F(PortsSource, OrdersRecordsByDescendingPriorityWithAlternativeNamesAfterTheirPort)
{
    const ptdfile::TmtPTDContent content = ReadPortSource(FDir.path());
    QStringList names;
    for (const _PTD_PORT &record : content.Ports)
        names.append(PTDText(record.Name) + QLatin1Char(':') + QLatin1Char(record.NameType));
    // The four records of class 2 come before the two of class 1. Within a class the ports keep
    // their line order, each followed by its alternative name, and the routing point comes last.
    EXPECT_EQ(names,
              (QStringList{"Felixstowe:P", "Mumbai:P", "Bombay:A", "Dover Strait (RP):R", "Antwerp:P", "Antwerpen:A"}));
    // The alias line gives only a name and port 3; the other values are taken over from Mumbai.
    // The time gap 5.30 arrives unconverted as 5.3.
    const _PTD_PORT &bombay = content.Ports[2];
    EXPECT_EQ(+bombay.ID, 3);
    EXPECT_EQ(+bombay.WPID, 103);
    EXPECT_EQ(+bombay.TimeZone, 5.3);
    EXPECT_EQ(PTDText(bombay.UNCODE), QStringLiteral("INBOM"));
    // The routing point table has no columns for id and country, so the reader supplies these
    // values.
    const _PTD_PORT &dover = content.Ports[3];
    EXPECT_EQ(+dover.ID, 0);
    EXPECT_EQ(PTDText(dover.CountryName), QStringLiteral("Routing Points"));
    EXPECT_EQ(PTDText(dover.CountryCode2), QStringLiteral("RP"));
    EXPECT_EQ(PTDText(content.Ports[4].Remark), QStringLiteral("Scheldt, tidal"));
    EXPECT_EQ(content.RPMap, (std::vector<TmtPTDPair>{{501, 601}}));
    EXPECT_EQ(content.TurnPairs, (std::vector<TmtPTDPair>{{501, 102}}));
    // The alias table has no eu_ets column either: Antwerpen is listed because its port is.
    EXPECT_EQ(content.JsonTail, QByteArray("{\"EuEtsPortNameList\":[\"Antwerp\",\"Antwerpen\"]}"));
}

TEST_F(PortsSource, CreateFileWritesWhatTheLoaderReads)
{
    TmtPTDFile ports;
    const QString target = File(QStringLiteral("ports.ptd"));
    ASSERT_TRUE(ports.CreateFile(FDir.path(), target, false));
    EXPECT_FALSE(ports.CreateFile(FDir.path(), target, false)) << "an existing file is kept";
    ASSERT_TRUE(ports.LoadFromFile(target, false));
    // Three ports, two alternative names and one routing point.
    EXPECT_EQ(ports.PortCount(), 6);
    EXPECT_EQ(ports.GetRoutingPoint(601), ports.GetPort(QStringLiteral("Dover Strait (RP)")));
    EXPECT_TRUE(ports.IsEUETSPort(QStringLiteral("antwerpen")));
    // The source says "U.K.", yet Felixstowe is found under the full country name.
    EXPECT_EQ(ports.GetCountry(QStringLiteral("United Kingdom"))->PortCount, 1);
}

TEST_F(PortsSource, RefusesSourcesThatWouldMakeAWrongFile)
{
    // Each case makes one replacement in one file. Message is a part of the expected error text,
    // not the whole of it.
    struct Case
    {
        const char *File;
        QByteArray From;
        QByteArray To;
        const char *Message;
    };
    const Case cases[] = {
        {"ports.csv", "51.9500,1.3167", "95.0000,1.3167",
         "ports.csv, line 2: the latitude \"95.0000\" is not a number"},
        {"ports.csv", "5.30,2", "5h30,2", "line 4: the time_gap \"5h30\" is not a number"},
        {"ports.csv", "3,103,Mumbai", "x,103,Mumbai", "line 4: the id \"x\" is not an integer"},
        {"ports.csv", "2,102,Antwerp", "1,102,Antwerp", "line 3: the id \"1\" is not unique"},
        {"ports.csv", "Felixstowe", "Felixstowe Container Terminal at the Port of Harwich", "the name"},
        {"ports.csv", "Felixstowe", "\xC5\x81\xC3\xB3\x64\xC5\xBA", "in the ANSI code page"},
        {"ports.csv", ",GB,", ",GBR,", "the country_code \"GBR\""},
        {"ports.csv", "wpid,", "waypoint,", "the column \"wpid\" is missing"},
        {"ports.csv", "\"Scheldt, tidal\"", "\"Scheldt, tidal", "a quoted field that is never closed"},
        {"ports.csv", "0.00,2,0,\n", "0.00,2,0\n", "ports.csv, line 2: 12 fields where the header names 13"},
        {"aliases.csv", "Bombay,3", "Bombay,9", "aliases.csv, line 3: the port_id \"9\" is not the id of a port"},
        {"turn_pairs.csv", "501,102", "102,501", "the rp_wpid \"102\" is not the wpid of a routing point"},
        {"turn_pairs.csv", "501,102", "501,777", "the turn_wpid \"777\" is not the wpid of a port or routing point"},
        {"routing_point_map.csv", "501,601", "502,601", "the rp_wpid \"502\" is not the wpid of a routing point"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Message);
        // Writes the valid set again, so the damage of the previous case does not hide that of
        // this one.
        SetUp();
        Replace(c.File, c.From, c.To);
        // Only EmtDataError counts as a refusal; an exception of an unrelated type escapes and
        // fails the test.
        try {
            ReadPortSource(FDir.path());
            ADD_FAILURE() << "the sources were read";
        } catch (const EmtDataError &error) {
            EXPECT_TRUE(error.Message().contains(QString::fromUtf8(c.Message))) << error.what();
        }
    }
    // A missing table is reported with an error type of its own, so it is tested apart from the
    // cases.
    SetUp();
    QFile::remove(FDir.filePath(QStringLiteral("turn_pairs.csv")));
    EXPECT_THROW(ReadPortSource(FDir.path()), EmtFileOpenError);
}

TEST(PortsCsv, ReadsQuotedFieldsAndLineEnds)
{
    // The literal is split after the byte order mark because the "a" that follows would otherwise
    // be read as another hex digit of the escape. The mark must not become part of the first
    // column name.
    const TCsvTable table = TCsvTable::Parse(QStringLiteral("\xFEFF"
                                                            "a,b\r\n\"x, \"\"y\"\"\",\"two\nlines\"\r\n\r\n,\n"),
                                             QStringLiteral("t.csv"), {QStringLiteral("a"), QStringLiteral("b")});
    // The blank line is skipped, but the line with a single comma is a row of two empty fields.
    ASSERT_EQ(table.RowCount(), 2);
    EXPECT_EQ(table.Field(0, QStringLiteral("a")), QStringLiteral("x, \"y\""));
    EXPECT_EQ(table.Field(0, QStringLiteral("b")), QStringLiteral("two\nlines"));
    EXPECT_EQ(table.Field(1, QStringLiteral("a")), QString());
    EXPECT_EQ(table.LineOf(1), 5);
    // Text after a closing quote is refused, and so is a quote inside an unquoted field.
    EXPECT_THROW(TCsvTable::Parse(QStringLiteral("a\n\"x\"y\n"), QStringLiteral("t.csv"), {}), EmtDataError);
    EXPECT_THROW(TCsvTable::Parse(QStringLiteral("a\nx\"y\n"), QStringLiteral("t.csv"), {}), EmtDataError);
}

} // namespace
