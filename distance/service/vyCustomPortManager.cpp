/*
 * Sends the custom-port requests to the service and turns the replies into port records or
 * exceptions. Each request goes through Exchange, which builds the XML, sends it, stores the reply
 * code with its text and throws unless the code means success; for the list, ReadCustomPortList
 * then decodes the reply. A port to be added or changed has its position checked first, so a bad
 * one raises before anything is sent and leaves the code and text of the previous exchange in
 * place. The instance is shared by the whole process, and Initialize must come before the first
 * request.
 */
#include "vyCustomPortManager.h"

#include "mtCommunicator.h"
#include "mtConnectionTest.h"
#include "mtError.h"
#include "mtResponseMessage.h"
#include "mtUtils.h"

#include <QDateTime>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <cmath>
#include <stdexcept>

namespace {

const QString kInvalidResponse = QStringLiteral("Invalid reponse.");

delphi::TDateTime FromUnixSeconds(std::int64_t ASeconds)
{
    return delphi::FromQDateTime(QDateTime::fromSecsSinceEpoch(ASeconds, Qt::UTC));
}

QString Text(const nlohmann::json &AItem, const char *AName)
{
    // An absent member gives an empty text, but one that is present as null raises like any other
    // wrong type.
    return QString::fromStdString(AItem.value(AName, std::string()));
}

// A member of another type raises nlohmann::json::exception.
std::optional<TvyrCustomPort> PortOf(const nlohmann::json &AItem)
{
    // value() raises on anything but an object; this check gives an empty result instead.
    if (!AItem.is_object())
        return std::nullopt;
    TvyrCustomPort port;
    port.ID = AItem.value("portID", 0);
    port.PortName = Text(AItem, "portName");
    port.UserID = Text(AItem, "userID");
    port.Position.Longitude = AItem.value("longitude", 0.0);
    port.Position.Latitude = AItem.value("latitude", 0.0);
    port.TimeZone = AItem.value("timezone", 0.0);
    port.Remark = Text(AItem, "remark");
    // An absent time becomes 0 seconds, which is the start of 1970 and not an empty date.
    port.Created = FromUnixSeconds(AItem.value("created", std::int64_t{0}));
    port.Updated = FromUnixSeconds(AItem.value("updated", std::int64_t{0}));
    return port;
}

bool Within(double AValue, double ALimit)
{
    // NaN and the infinities fail, and the limits themselves pass: with a limit of 90, 90.0 is
    // accepted and 90.01 is not.
    return std::isfinite(AValue) && AValue >= -ALimit && AValue <= ALimit;
}

} // namespace

TvyCustomPortManager &TvyCustomPortManager::GetInstance()
{
    // A local static is built once, even when several threads make the first call together.
    static TvyCustomPortManager instance;
    return instance;
}

void TvyCustomPortManager::Initialize(TmtCommunicator *ACommunicator)
{
    FCommunicator = ACommunicator;
}

QString TvyCustomPortManager::ResponseMessageOf(int ACode, const QString &AReplyMessage)
{
    // The codes listed here take precedence over the general table behind ResponseCodeText. Other
    // codes try that table, then the reply's message, then a text with the number.
    switch (ACode) {
    case 100:
        return AReplyMessage;
    case 300:
        return TmtConnectionTest::FirewallAdvice();
    case 302:
        return QStringLiteral("The custom port name is duplicated.");
    case 303:
        return QStringLiteral("The custom port count is over max count.");
    default:
        break;
    }
    const QString fixed = ResponseCodeText(ACode);
    if (!fixed.isEmpty())
        return fixed;
    // Trimming serves the test only: a message of blanks counts as none, while a real one is
    // returned with its spaces.
    if (!AReplyMessage.trimmed().isEmpty())
        return AReplyMessage;
    return QStringLiteral("Halvex server answered with code %1.").arg(ACode);
}

QByteArray TvyCustomPortManager::PortJson(const TvyrCustomPort &ACustomPort)
{
    // The ordered type keeps the members as they are inserted; the plain json type would sort them
    // by name.
    nlohmann::ordered_json port;
    port["portID"] = ACustomPort.ID;
    port["portName"] = ACustomPort.PortName.toStdString();
    port["userID"] = ACustomPort.UserID.toStdString();
    port["longitude"] = ACustomPort.Position.Longitude;
    port["latitude"] = ACustomPort.Position.Latitude;
    port["timezone"] = ACustomPort.TimeZone;
    port["remark"] = ACustomPort.Remark.toStdString();
    return QByteArray::fromStdString(port.dump());
}

void TvyCustomPortManager::CheckPosition(const TvyrCustomPort &ACustomPort)
{
    // Latitude is tested first, so its message is the one raised when both values are out of
    // range.
    if (!Within(ACustomPort.Position.Latitude, 90.0))
        throw EmtException(QStringLiteral("The latitude of a custom port must lie between -90 and 90 degrees."),
                           mteElError);
    if (!Within(ACustomPort.Position.Longitude, 180.0))
        throw EmtException(QStringLiteral("The longitude of a custom port must lie between -180 and 180 degrees."),
                           mteElError);
}

void TvyCustomPortManager::InvalidResponse()
{
    // Cleared before the throw, so that the outcome of an earlier request, or a success code whose
    // data could not be read, is not taken for the result of this one.
    FResponseCode = 0;
    FResponseMessage.clear();
    throw EmtException(kInvalidResponse, mteElError);
}

std::shared_ptr<pugi::xml_document> TvyCustomPortManager::Exchange(const QString &AMethod,
                                                                   const std::optional<QByteArray> &AJson)
{
    // A missing client is a mistake in the program, so it raises logic_error and not the
    // EmtException used for failed exchanges.
    if (!FCommunicator)
        throw std::logic_error("the custom-port manager has no service client");
    const std::shared_ptr<pugi::xml_document> request = mtUtils::CreateXMLDocument();
    pugi::xml_node root = request->append_child("Request");
    FCommunicator->SetDefaultRequestAttribute(AMethod, root, false);
    // Base64 leaves no characters that XML would have to escape. A request without data has no
    // such element at all, rather than an empty one.
    if (AJson)
        root.append_child("CustomValue").text().set(AJson->toBase64().constData());

    std::shared_ptr<pugi::xml_document> reply;
    try {
        // A session that the service ended is reported like any other code.
        reply = FCommunicator->SendRequest(*request, TmteSessionEndReaction::Ignore);
    } catch (const delphi::EConvertError &) {
        // Does not return, so the code below never goes on after a failed conversion.
        InvalidResponse();
    }
    if (!reply)
        InvalidResponse();
    // Stored before the code is tested, so ResponseCode() and ResponseMessage() describe a refused
    // request as well.
    FResponseCode = FCommunicator->ResponseCode();
    FResponseMessage = ResponseMessageOf(FResponseCode, FCommunicator->ErrMsg());
    if (FResponseCode != TmtCommunicator::kResponseOK)
        throw EmtException(FResponseMessage, mteElError);
    return reply;
}

std::optional<TvyCustomPortManager::TCustomPortList>
TvyCustomPortManager::ReadCustomPortList(const pugi::xml_document &AReply)
{
    pugi::xml_node value;
    // The first matching child is used and later ones are ignored; letter case does not matter, so
    // "customvalue" is found too.
    for (const pugi::xml_node &child : AReply.document_element().children()) {
        if (QString::fromUtf8(child.name()).compare(QStringLiteral("CustomValue"), Qt::CaseInsensitive) == 0) {
            value = child;
            break;
        }
    }
    if (!value)
        return std::nullopt;
    const QByteArray json = mtUtils::Base64DecodeRaw(QString::fromUtf8(value.text().get()));
    // The last argument turns parse exceptions off: broken JSON gives a discarded value, which is
    // not an object and so fails the next test.
    const nlohmann::json list = nlohmann::json::parse(json.constData(), json.constData() + json.size(), nullptr, false);
    // Each contains() must come before its [], because reading an absent key of a constant object
    // is undefined. The count must be written as an integer: 50 passes, 50.0 does not.
    if (!list.is_object() || !list.contains("maxCount") || !list["maxCount"].is_number_integer()
        || !list.contains("items") || !list["items"].is_array())
        return std::nullopt;
    TCustomPortList read;
    try {
        for (const nlohmann::json &item : list["items"]) {
            const std::optional<TvyrCustomPort> port = PortOf(item);
            // One unusable item rejects the whole list, so the caller never takes a partial list
            // for the full one.
            if (!port)
                return std::nullopt;
            read.Ports.push_back(*port);
        }
    } catch (const nlohmann::json::exception &) {
        return std::nullopt;
    }
    read.MaxCount = list["maxCount"].get<std::int32_t>();
    return read;
}

void TvyCustomPortManager::GetCustomPortList(std::vector<TvyrCustomPort> &ACustomPorts, std::int32_t &AMaxCount)
{
    // Emptied before the exchange, so a failure leaves no old ports with the caller. AMaxCount is
    // written only after a complete read and otherwise keeps the value it came with.
    ACustomPorts.clear();
    const std::shared_ptr<pugi::xml_document> reply = Exchange(QStringLiteral("GetCustomPortList"), std::nullopt);
    std::optional<TCustomPortList> read = ReadCustomPortList(*reply);
    if (!read)
        InvalidResponse();
    AMaxCount = read->MaxCount;
    ACustomPorts = std::move(read->Ports);
}

void TvyCustomPortManager::AddCustomPort(const TvyrCustomPort &ACustomPort)
{
    CheckPosition(ACustomPort);
    // The returned reply is not needed: a refusal has already been raised as an exception.
    Exchange(QStringLiteral("AddCustomPort"), PortJson(ACustomPort));
}

void TvyCustomPortManager::ModifyCustomPort(const TvyrCustomPort &ACustomPort)
{
    CheckPosition(ACustomPort);
    Exchange(QStringLiteral("ModifyCustomPort"), PortJson(ACustomPort));
}

void TvyCustomPortManager::DeleteCustomPortList(const std::vector<std::int32_t> &AIDs)
{
    // The IDs travel as a bare JSON array, so 7 and 9 are sent as [7,9].
    Exchange(QStringLiteral("DeleteCustomPort"), QByteArray::fromStdString(nlohmann::json(AIDs).dump()));
}
