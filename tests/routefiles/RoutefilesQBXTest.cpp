/*
 * Reads and writes the JSON form of a card match, one base card and an array of matched cards,
 * through TmtQBXMatchingData. One sample text is both the input and the expected output, so member
 * order and the lack of spaces between members count. The tests go from text and file round trips
 * to fallbacks for unknown codes, refused input and the readable text dump. A refused load must
 * leave the data that was there before.
 */
#include "InstallationTestSupport.h"
#include "mtDataErrors.h"
#include "mtQBXType.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A cargo base card matched with one tonnage card and one time-charter
// card, every member in the order the service writes it.
const char kCardFile[] =
    R"({"base":{"type":"cargo","name":"Coal 70000","quantityMin":65000,"quantityMax":70000,)"
    R"("loading":[{"areaId":10001,"areaType":"P","areaName":"Rotterdam"},{"areaId":7,"areaType":"C","areaName":"Germany"}],)"
    R"("discharging":[{"areaId":10029,"areaType":"P","areaName":"Felixstowe"}],"layday":"2024-05-01","cancelday":"2024-05-10"},)"
    R"("matched":[{"type":"tonnage","mv":"OCEAN STAR","dwt":81500,)"
    R"("openArea":[{"areaId":10012,"areaType":"P","areaName":"Hamburg"}],"openDateStart":"2024-04-28","openDateEnd":"2024-05-02"},)"
    R"({"type":"tc","account":"Halvex Chartering","quantityMin":60000,"quantityMax":82000,)"
    R"("delivery":[{"areaId":3,"areaType":"R","areaName":"North Europe"}],)"
    R"("redelivery":[{"areaId":4,"areaType":"S","areaName":"Texas"}],"layday":"2024-06-01","cancelday":"2024-06-05",)"
    R"("durationMin":30,"durationMax":45}]})";

} // namespace

TEST(RoutefilesQBX, CardFileReadsAndWritesBackInItsMemberOrder)
{
    TmtQBXMatchingData data;
    data.LoadFromJSON(QString::fromLatin1(kCardFile));
    ASSERT_NE(data.GetBaseData(), nullptr);
    // The type member chooses the card class: tonnage gives 0, cargo 1 and tc 2.
    EXPECT_EQ(data.GetBaseData()->GetCardType(), 1);
    // An ASSERT, because the next lines index the array.
    ASSERT_EQ(data.GetMatchedArray().size(), 2u);
    EXPECT_EQ(data.GetMatchedArray()[0]->GetCardType(), 0);
    EXPECT_EQ(data.GetMatchedArray()[1]->GetCardType(), 2);
    // Casting to a reference throws if the factory made another class, so a wrong card fails the
    // test here.
    const auto &cargo = dynamic_cast<const TmtQBXCargo &>(*data.GetBaseData());
    EXPECT_EQ(cargo.GetLoading()[1], (TmtrQBXArea{7, QStringLiteral("Germany"), mteatCountry}));
    EXPECT_EQ(data.ToJSON(), QString::fromLatin1(kCardFile));
}

TEST(RoutefilesQBX, CardFileIsPlainTextOnDisk)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("match.qxmd"));
    WriteBytes(path, QByteArray(kCardFile));
    // The constructor with a path loads the file at once, just as LoadFromJSON does with a text.
    TmtQBXMatchingData data(path);
    EXPECT_EQ(data.GetMatchedArray().size(), 2u);

    const QString copy = folder.filePath(QStringLiteral("copy.qxmd"));
    data.SaveToFile(copy);
    // The saved bytes begin directly with the JSON text, with nothing put before it.
    EXPECT_TRUE(ReadBytes(copy).startsWith(QByteArray("{\"base\":{\"type\":\"cargo\"")));
    EXPECT_EQ(TmtQBXMatchingData(copy).ToJSON(), QString::fromLatin1(kCardFile));
}

TEST(RoutefilesQBX, UnknownCodesAndKindsFallBack)
{
    // The letter X is not kept: it becomes mteatNone and is written back as N, so an unknown area
    // type does not survive a round trip.
    const TmtrQBXArea area =
        TmtrQBXArea::Create(TmtQBXJson::parse(R"({"areaId":5,"areaType":"X","areaName":"Somewhere"})"));
    EXPECT_EQ(area.AreaType, mteatNone);
    EXPECT_EQ(area.ConvertTo().dump(), R"({"areaId":5,"areaType":"N","areaName":"Somewhere"})");

    // "TONNAGE" is no kind the factory knows: a time-charter card, which then
    // misses its own members.
    EXPECT_THROW(TmtQBXCardFactory::CreateQBXCard(TmtQBXJson::parse(
                     R"({"type":"TONNAGE","mv":"A","dwt":1,"openArea":[],"openDateStart":"","openDateEnd":""})")),
                 EmtDamagedDataError);
}

TEST(RoutefilesQBX, MalformedCardDataIsRefusedAndNothingIsKept)
{
    // The cases cover text that is no JSON object, members of the wrong type, missing members and
    // a text that breaks off. The numbers sit just past the edge: a 32-bit field ends at
    // 2147483647 and -2147483648. The largest one fits only an unsigned 64-bit number and must not
    // wrap round to a small value.
    const char *const cases[] = {
        "not json",
        "[]",
        R"({"base":{"type":"tonnage","mv":"A","dwt":"81500","openArea":[],"openDateStart":"","openDateEnd":""},"matched":[]})",
        R"({"base":{"type":"tonnage","mv":"A","dwt":1,"openArea":{},"openDateStart":"","openDateEnd":""},"matched":[]})",
        // Outside the 32-bit field, however the number is kept.
        R"({"base":{"type":"tonnage","mv":"A","dwt":18446744073709551615,"openArea":[],"openDateStart":"","openDateEnd":""},"matched":[]})",
        R"({"base":{"type":"tonnage","mv":"A","dwt":2147483648,"openArea":[],"openDateStart":"","openDateEnd":""},"matched":[]})",
        R"({"base":{"type":"tonnage","mv":"A","dwt":-2147483649,"openArea":[],"openDateStart":"","openDateEnd":""},"matched":[]})",
        R"({"base":{"type":"tonnage","mv":"A","dwt":1,"openArea":[],"openDateStart":""},"matched":[]})",
        R"({"base":{"type":"tonnage","mv":"A","dwt":1,"openArea":[],"openDateStart":"","openDateEnd":""},"matched":{}})",
        R"({"base":{"type":"tonnage","mv":"A","dwt":1,"openArea":[],"openDateStart":"","openDateEnd":""}})",
        R"({"base":{"type":"tonnage","mv":"A","dwt":1,"openArea":[],"openDateStart":"","openDateEnd":""},"matched":[)",
    };
    for (const char *text : cases) {
        TmtQBXMatchingData data;
        // A good file is loaded first, so the comparison after the failure shows that loading is
        // all or nothing, even when the base card is valid and only the matched part is bad.
        data.LoadFromJSON(QString::fromLatin1(kCardFile));
        EXPECT_THROW(data.LoadFromJSON(QString::fromLatin1(text)), EmtDamagedDataError) << text;
        EXPECT_EQ(data.ToJSON(), QString::fromLatin1(kCardFile)) << text;
    }
}

TEST(RoutefilesQBX, EmptyMatchedArrayAndTextDump)
{
    TmtQBXMatchingData data;
    // The dates are the plain letters s and e, and they load: date members are kept as text and
    // not checked.
    data.LoadFromJSON(QStringLiteral(
        R"({"base":{"type":"tonnage","mv":"OCEAN STAR","dwt":81500,"openArea":[{"areaId":1,"areaType":"P","areaName":"A"},)"
        R"({"areaId":2,"areaType":"P","areaName":"B"}],"openDateStart":"s","openDateEnd":"e"},"matched":[]})"));
    EXPECT_TRUE(data.GetMatchedArray().empty());
    // Areas appear by name only, joined by a comma without a space. Lines end in CR LF, but none
    // follows Matched: when there are no matched cards.
    EXPECT_EQ(data.ToText(), QStringLiteral("Base:\r\n  +Mv: [OCEAN STAR]\r\n  +Dwt: [81500]\r\n  +OpenArea: [A,B]\r\n"
                                            "  +OpenDateStart: [s]\r\n  +OpenDateEnd: [e]\r\nMatched:"));
}
