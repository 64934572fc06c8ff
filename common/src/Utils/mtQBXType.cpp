/*
 * Turns card JSON into card objects and back, and renders them as readable text. Loading parses
 * the whole text, lets the factory choose a card class from "type", and has that card pull its
 * members through the helpers below, which throw on the first unsuitable member. Writing runs the
 * other way: each card builds an object that starts with its type, and the matching data joins
 * these into one document. The two code tables tie the JSON texts to the enum values and card type
 * numbers, so their order matters.
 */
#include "mtQBXType.h"

#include "krFileUtils.h"
#include "mtDataErrors.h"

#include <QStringList>

#include <array>

namespace {

// Indexed by TmteQBXAreaType, for reading and for writing: "C" at index 2 is mteatCountry.
// Reordering either side changes the meaning of stored files.
constexpr std::array<const char *, 5> kAreaCodes = {"N", "P", "C", "S", "R"};
// Indexed by GetCardType(); the factory also compares against entries 0 and 1.
constexpr std::array<const char *, 3> kCardTypes = {"tonnage", "cargo", "tc"};

// Being noreturn, it lets the helpers carry on after a failed check without a return value.
// Refuse("dwt", "an integer") ends the message with: the member "dwt" is missing or not an
// integer.
[[noreturn]] void Refuse(const char *AMember, const char *AWanted)
{
    throw EmtDamagedDataError(QStringLiteral("Card data: the member \"%1\" is missing or not %2")
                                  .arg(QString::fromLatin1(AMember), QString::fromLatin1(AWanted)));
}

// The result refers into AJSON, so it is valid only while that document lives. A member holding
// null counts as present.
const TmtQBXJson &Member(const TmtQBXJson &AJSON, const char *AName)
{
    if (!AJSON.is_object())
        Refuse(AName, "inside an object");
    const auto found = AJSON.find(AName);
    if (found == AJSON.end())
        Refuse(AName, "present");
    return *found;
}

QString TextOf(const TmtQBXJson &AJSON, const char *AName)
{
    const TmtQBXJson &value = Member(AJSON, AName);
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (value.is_object() || value.is_array())
        Refuse(AName, "a text");
    // Numbers, booleans and null are taken as their JSON spelling: 12 gives "12", null gives
    // "null". Strings are handled earlier because dump would add quotes and escapes.
    return QString::fromStdString(value.dump());
}

std::int32_t IntegerOf(const TmtQBXJson &AJSON, const char *AName)
{
    const TmtQBXJson &value = Member(AJSON, AName);
    // A number written with a fraction, such as 5.0, is a floating-point value in the parser and
    // is refused too.
    if (!value.is_number_integer())
        Refuse(AName, "an integer");
    // A number above the signed 64-bit range is kept unsigned and would read
    // back negative as a signed one.
    if (value.is_number_unsigned() ? value.get<std::uint64_t>() > std::uint64_t{INT32_MAX}
                                   : value.get<std::int64_t>() < INT32_MIN || value.get<std::int64_t>() > INT32_MAX)
        Refuse(AName, "a 32-bit integer");
    const std::int64_t number = value.get<std::int64_t>();
    return static_cast<std::int32_t>(number);
}

TmtQBXAreaArray AreasOf(const TmtQBXJson &AJSON, const char *AName)
{
    const TmtQBXJson &value = Member(AJSON, AName);
    if (!value.is_array())
        Refuse(AName, "an array");
    TmtQBXAreaArray areas;
    for (const TmtQBXJson &element : value)
        areas.push_back(TmtrQBXArea::Create(element));
    return areas;
}

TmtQBXJson AreasJson(const TmtQBXAreaArray &AAreas)
{
    // Starting from an explicit array makes an empty list come out as [], which AreasOf accepts; a
    // default value would be null, which it refuses.
    TmtQBXJson array = TmtQBXJson::array();
    for (const TmtrQBXArea &area : AAreas)
        array.push_back(area.ConvertTo());
    return array;
}

// The JSON library works on UTF-8, which is what toStdString produces.
std::string Std(const QString &AText)
{
    return AText.toStdString();
}

QString AreaNames(const TmtQBXAreaArray &AAreas)
{
    QStringList names;
    for (const TmtrQBXArea &area : AAreas)
        names << area.AreaName;
    return names.join(QLatin1Char(','));
}

TmtQBXJson Typed(std::uint8_t ACardType)
{
    // The ordered JSON type keeps insertion order, so setting "type" here puts it ahead of
    // whatever the caller adds. ACardType must be 0 to 2, as it is not checked.
    TmtQBXJson object = TmtQBXJson::object();
    object["type"] = kCardTypes[ACardType];
    return object;
}

} // namespace

TmtrQBXArea TmtrQBXArea::Create(const TmtQBXJson &AJSON)
{
    TmtrQBXArea area;
    area.ConvertFrom(AJSON);
    return area;
}

void TmtrQBXArea::ConvertFrom(const TmtQBXJson &AJSON)
{
    AreaID = IntegerOf(AJSON, "areaId");
    const QString code = TextOf(AJSON, "areaType");
    // Reset first, so that an object read a second time does not keep its old type when the new
    // code is unknown. The match is case-sensitive: "p" stays mteatNone.
    AreaType = mteatNone;
    for (std::size_t i = 0; i < kAreaCodes.size(); ++i)
        if (code == QLatin1String(kAreaCodes[i]))
            AreaType = static_cast<TmteQBXAreaType>(i);
    AreaName = TextOf(AJSON, "areaName");
}

TmtQBXJson TmtrQBXArea::ConvertTo() const
{
    TmtQBXJson object = TmtQBXJson::object();
    object["areaId"] = AreaID;
    // The original text of an unknown code is not kept: an area read with "X" is written as "N".
    object["areaType"] = kAreaCodes[AreaType];
    object["areaName"] = Std(AreaName);
    return object;
}

// Members are assigned one by one, so an exception midway leaves the earlier ones changed. The
// factory avoids exposing this by filling a new card. Dates stay as plain text and are not parsed.
void TmtQBXTonnage::ConvertFrom(const TmtQBXJson &AJSON)
{
    FMv = TextOf(AJSON, "mv");
    FDwt = IntegerOf(AJSON, "dwt");
    FOpenArea = AreasOf(AJSON, "openArea");
    FOpenDateStart = TextOf(AJSON, "openDateStart");
    FOpenDateEnd = TextOf(AJSON, "openDateEnd");
}

TmtQBXJson TmtQBXTonnage::ConvertTo() const
{
    // The order of the assignments below is the order of the members in the output.
    TmtQBXJson object = Typed(GetCardType());
    object["mv"] = Std(FMv);
    object["dwt"] = FDwt;
    object["openArea"] = AreasJson(FOpenArea);
    object["openDateStart"] = Std(FOpenDateStart);
    object["openDateEnd"] = Std(FOpenDateEnd);
    return object;
}

QString TmtQBXTonnage::ToText() const
{
    return QStringLiteral(
               "  +Mv: [%1]\r\n  +Dwt: [%2]\r\n  +OpenArea: [%3]\r\n  +OpenDateStart: [%4]\r\n  +OpenDateEnd: [%5]")
        .arg(FMv)
        .arg(FDwt)
        .arg(AreaNames(FOpenArea), FOpenDateStart, FOpenDateEnd);
}

void TmtQBXCargo::ConvertFrom(const TmtQBXJson &AJSON)
{
    FName = TextOf(AJSON, "name");
    FQuantityMin = IntegerOf(AJSON, "quantityMin");
    FQuantityMax = IntegerOf(AJSON, "quantityMax");
    FLoading = AreasOf(AJSON, "loading");
    FDischarging = AreasOf(AJSON, "discharging");
    FLayday = TextOf(AJSON, "layday");
    FCancelDay = TextOf(AJSON, "cancelday");
}

TmtQBXJson TmtQBXCargo::ConvertTo() const
{
    TmtQBXJson object = Typed(GetCardType());
    object["name"] = Std(FName);
    object["quantityMin"] = FQuantityMin;
    object["quantityMax"] = FQuantityMax;
    object["loading"] = AreasJson(FLoading);
    object["discharging"] = AreasJson(FDischarging);
    object["layday"] = Std(FLayday);
    object["cancelday"] = Std(FCancelDay);
    return object;
}

QString TmtQBXCargo::ToText() const
{
    return QStringLiteral("  +Name: [%1]\r\n  +QuantityMin: [%2]\r\n  +QuantityMax: [%3]\r\n  +Loading: [%4]\r\n"
                          "  +Discharging: [%5]\r\n  +Layday: [%6]\r\n  +CancelDay: [%7]")
        .arg(FName)
        .arg(FQuantityMin)
        .arg(FQuantityMax)
        .arg(AreaNames(FLoading), AreaNames(FDischarging), FLayday, FCancelDay);
}

// Both quantities and both durations are stored as read, without comparing minimum and maximum.
void TmtQBXTC::ConvertFrom(const TmtQBXJson &AJSON)
{
    FAccount = TextOf(AJSON, "account");
    FQuantityMin = IntegerOf(AJSON, "quantityMin");
    FQuantityMax = IntegerOf(AJSON, "quantityMax");
    FDelivery = AreasOf(AJSON, "delivery");
    FRedelivery = AreasOf(AJSON, "redelivery");
    FLayday = TextOf(AJSON, "layday");
    FCancelDay = TextOf(AJSON, "cancelday");
    FDurationMin = IntegerOf(AJSON, "durationMin");
    FDurationMax = IntegerOf(AJSON, "durationMax");
}

TmtQBXJson TmtQBXTC::ConvertTo() const
{
    TmtQBXJson object = Typed(GetCardType());
    object["account"] = Std(FAccount);
    object["quantityMin"] = FQuantityMin;
    object["quantityMax"] = FQuantityMax;
    object["delivery"] = AreasJson(FDelivery);
    object["redelivery"] = AreasJson(FRedelivery);
    object["layday"] = Std(FLayday);
    object["cancelday"] = Std(FCancelDay);
    object["durationMin"] = FDurationMin;
    object["durationMax"] = FDurationMax;
    return object;
}

QString TmtQBXTC::ToText() const
{
    return QStringLiteral("  +Account: [%1]\r\n  +QuantityMin: [%2]\r\n  +QuantityMax: [%3]\r\n  +Delivery: [%4]\r\n"
                          "  +Redelivery: [%5]\r\n  +Layday: [%6]\r\n  +CancelDay: [%7]\r\n  +DurationMin: [%8]\r\n"
                          "  +DurationMax: [%9]")
        .arg(FAccount)
        .arg(FQuantityMin)
        .arg(FQuantityMax)
        .arg(AreaNames(FDelivery), AreaNames(FRedelivery), FLayday, FCancelDay)
        .arg(FDurationMin)
        .arg(FDurationMax);
}

std::shared_ptr<ImtQBXCard> TmtQBXCardFactory::CreateQBXCard(const TmtQBXJson &AJSON)
{
    const QString type = TextOf(AJSON, "type");
    std::shared_ptr<ImtQBXCard> card;
    if (type == QLatin1String(kCardTypes[0]))
        card = std::make_shared<TmtQBXTonnage>();
    else if (type == QLatin1String(kCardTypes[1]))
        card = std::make_shared<TmtQBXCargo>();
    else
        card = std::make_shared<TmtQBXTC>();
    // The type text itself is not stored. A card read with an unrecognised type is therefore
    // written back as "tc".
    card->ConvertFrom(AJSON);
    return card;
}

TmtQBXMatchingData::TmtQBXMatchingData(const QString &AFilePath)
{
    LoadFromFile(AFilePath);
}

void TmtQBXMatchingData::LoadFromJSON(const QString &AJSON)
{
    // With exceptions switched off, malformed text yields a discarded value, which the next check
    // turns into the same error type as other damaged data.
    const TmtQBXJson document = TmtQBXJson::parse(Std(AJSON), nullptr, false);
    if (document.is_discarded() || !document.is_object())
        throw EmtDamagedDataError(QStringLiteral("Card data: the text is not a JSON object"));
    std::shared_ptr<ImtQBXCard> base = TmtQBXCardFactory::CreateQBXCard(Member(document, "base"));
    const TmtQBXJson &matched = Member(document, "matched");
    if (!matched.is_array())
        Refuse("matched", "an array");
    TmtQBXCardArray cards;
    for (const TmtQBXJson &element : matched)
        cards.push_back(TmtQBXCardFactory::CreateQBXCard(element));
    // Everything that can throw is done by now, so base and matches change together or not at all.
    FBaseData = std::move(base);
    FMatchedArray = std::move(cards);
}

QString TmtQBXMatchingData::ToJSON() const
{
    TmtQBXJson document = TmtQBXJson::object();
    // Without a base card the member is still written, as null. The entries of the matched array
    // must not be null, since they are called unchecked.
    document["base"] = FBaseData ? FBaseData->ConvertTo() : TmtQBXJson();
    TmtQBXJson matched = TmtQBXJson::array();
    for (const std::shared_ptr<ImtQBXCard> &card : FMatchedArray)
        matched.push_back(card->ConvertTo());
    document["matched"] = matched;
    return QString::fromStdString(document.dump());
}

void TmtQBXMatchingData::SaveToFile(const QString &APath) const
{
    // A false result from the writer becomes an exception here, so callers have no status to test.
    if (!TkrFileUtils::WriteToFile(ToJSON(), APath, false))
        throw EmtDataError(QStringLiteral("Cannot write the card file %1").arg(APath));
}

void TmtQBXMatchingData::LoadFromFile(const QString &APath)
{
    LoadFromJSON(TkrFileUtils::LoadTextFile(APath, false));
}

QString TmtQBXMatchingData::ToText() const
{
    // Without a base card an empty line stands between the two headings; without matches the text
    // ends at "Matched:".
    QString text =
        QStringLiteral("Base:\r\n") + (FBaseData ? FBaseData->ToText() : QString()) + QStringLiteral("\r\nMatched:");
    for (const std::shared_ptr<ImtQBXCard> &card : FMatchedArray)
        text += QStringLiteral("\r\n") + card->ToText();
    return text;
}
