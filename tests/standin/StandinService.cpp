#include "StandinService.h"

#include <httplib.h>
#include <pugixml.hpp>

#include <chrono>
#include <sstream>

namespace standin {

namespace {

int HexValue(char AChar)
{
    if (AChar >= '0' && AChar <= '9')
        return AChar - '0';
    if (AChar >= 'a' && AChar <= 'f')
        return AChar - 'a' + 10;
    if (AChar >= 'A' && AChar <= 'F')
        return AChar - 'A' + 10;
    return -1;
}

std::string PercentDecode(const std::string &AText)
{
    std::string decoded;
    for (std::size_t i = 0; i < AText.size(); ++i) {
        if (AText[i] == '+') {
            decoded.push_back(' ');
        } else if (AText[i] == '%' && i + 2 < AText.size() && HexValue(AText[i + 1]) >= 0
                   && HexValue(AText[i + 2]) >= 0) {
            decoded.push_back(static_cast<char>(HexValue(AText[i + 1]) * 16 + HexValue(AText[i + 2])));
            i += 2;
        } else {
            decoded.push_back(AText[i]);
        }
    }
    return decoded;
}

// The variables of a URL-encoded form body, in the order they came.
std::vector<std::pair<std::string, std::string>> FormFields(const std::string &ABody)
{
    std::vector<std::pair<std::string, std::string>> fields;
    std::size_t start = 0;
    while (start <= ABody.size()) {
        std::size_t end = ABody.find('&', start);
        if (end == std::string::npos)
            end = ABody.size();
        const std::string pair = ABody.substr(start, end - start);
        if (!pair.empty()) {
            const std::size_t equals = pair.find('=');
            fields.emplace_back(PercentDecode(pair.substr(0, equals)),
                                equals == std::string::npos ? std::string() : PercentDecode(pair.substr(equals + 1)));
        }
        start = end + 1;
    }
    return fields;
}

std::string DocumentText(const pugi::xml_document &ADocument)
{
    std::ostringstream stream;
    ADocument.save(stream, "  ");
    return stream.str();
}

std::string PlainReply(int ACode, const std::string &AMessage)
{
    pugi::xml_document reply;
    pugi::xml_node root = reply.append_child("Response");
    root.append_attribute("code") = ACode;
    root.append_attribute("message") = AMessage.c_str();
    return DocumentText(reply);
}

} // namespace

Service::Service(EnvelopeKeys AKeys, WayPointKey AWayPointKey, Routes ARoutes,
                 std::map<std::string, std::string> AAccounts, Journal &AJournal)
    : FKeys(AKeys), FWayPointKey(AWayPointKey), FRoutes(std::move(ARoutes)), FAccounts(std::move(AAccounts)), FJournal(AJournal)
{
}

void Service::Install(httplib::Server &AServer)
{
    AServer.Post("/HXSystem/Listener",
                 [this](const httplib::Request &ARequest, httplib::Response &AResponse) { Listen(ARequest, AResponse, false); });
    AServer.Post("/HXSystem/ByteListener",
                 [this](const httplib::Request &ARequest, httplib::Response &AResponse) { Listen(ARequest, AResponse, true); });
    AServer.Post("/standin/next", [this](const httplib::Request &ARequest, httplib::Response &AResponse) {
        const nlohmann::json body = nlohmann::json::parse(ARequest.body, nullptr, false);
        if (!body.is_object()) {
            AResponse.status = 400;
            AResponse.set_content("a JSON object is expected", "text/plain");
            return;
        }
        Switch next;
        if (body.contains("code"))
            next.Code = body.value("code", 0);
        next.Message = body.value("message", std::string());
        if (body.contains("replyText"))
            next.ReplyText = body.value("replyText", std::string());
        next.HttpStatus = body.value("httpStatus", 0);
        next.DelayMs = body.value("delayMs", 0);
        next.OversizeBytes = body.value("oversizeBytes", std::size_t{0});
        next.EmptyBody = body.value("emptyBody", false);
        next.WrongKey = body.value("wrongKey", false);
        next.Distance.WayPointData = body.value("wayPointData", false);
        if (body.contains("resultSets"))
            next.Distance.ResultSets = body.value("resultSets", std::vector<int>());
        std::lock_guard lock(FMutex);
        FSwitches.push_back(next);
        AResponse.set_content("queued", "text/plain");
    });
    AServer.Post("/standin/reset", [this](const httplib::Request &, httplib::Response &AResponse) {
        {
            std::lock_guard lock(FMutex);
            FSwitches.clear();
        }
        FJournal.Clear();
        AResponse.set_content("reset", "text/plain");
    });
}

void Service::Stop()
{
    std::lock_guard lock(FMutex);
    FStopping = true;
    FStopSignal.notify_all();
}

std::optional<Switch> Service::NextSwitch()
{
    std::lock_guard lock(FMutex);
    if (FSwitches.empty())
        return std::nullopt;
    Switch next = FSwitches.front();
    FSwitches.pop_front();
    return next;
}

void Service::Delay(int AMilliseconds)
{
    std::unique_lock lock(FMutex);
    FStopSignal.wait_for(lock, std::chrono::milliseconds(AMilliseconds), [this] { return FStopping; });
}

void Service::Listen(const httplib::Request &ARequest, httplib::Response &AResponse, bool AByteListener)
{
    nlohmann::ordered_json entry;
    entry["path"] = ARequest.path;
    entry["kind"] = AByteListener ? "upload" : "form";
    entry["userAgent"] = ARequest.get_header_value("User-Agent");
    entry["contentType"] = ARequest.get_header_value("Content-Type");

    std::string sealed;
    nlohmann::ordered_json fields = nlohmann::ordered_json::array();
    if (AByteListener) {
        for (const auto &[name, part] : ARequest.files) {
            fields.push_back(name);
            if (name == "file") {
                sealed = part.content;
                entry["fileName"] = part.filename;
                entry["fileContentType"] = part.content_type;
            } else {
                entry[name] = part.content;
            }
        }
    } else {
        for (const auto &[name, value] : FormFields(ARequest.body)) {
            fields.push_back(name);
            if (name == "request")
                sealed = value;
            else
                entry[name] = value;
        }
    }
    entry["fields"] = fields;

    const std::optional<std::string> text = OpenEnvelope(FKeys, sealed, !AByteListener);
    pugi::xml_document request;
    const bool parsed = text && request.load_string(text->c_str());
    entry["document"] = text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json();
    if (!text)
        entry["error"] = "the request does not open under the service key";
    else if (!parsed)
        entry["error"] = "the request is not a well-formed document";
    entry["method"] = parsed ? request.document_element().attribute("method").value() : "";
    FJournal.Add(entry);

    const Switch next = NextSwitch().value_or(Switch{});
    if (next.DelayMs > 0)
        Delay(next.DelayMs);
    if (next.HttpStatus > 0) {
        AResponse.status = next.HttpStatus;
        AResponse.set_content("the stand-in was asked for this status", "text/plain");
        return;
    }
    if (next.EmptyBody) {
        AResponse.set_content("", "text/plain");
        return;
    }
    if (next.OversizeBytes > 0) {
        AResponse.set_content(std::string(next.OversizeBytes, 'A'), "text/plain");
        return;
    }

    std::string reply;
    if (next.ReplyText)
        reply = *next.ReplyText;
    else if (next.Code)
        reply = PlainReply(*next.Code, next.Message);
    else if (!parsed)
        reply = PlainReply(210, "Bad request");
    else
        reply = Answer(request, next);
    EnvelopeKeys keys = FKeys;
    if (next.WrongKey)
        for (auto &byte : keys.MainKey)
            byte ^= 0x5A;
    AResponse.set_content(SealEnvelope(keys, reply, !AByteListener),
                          AByteListener ? "application/octet-stream" : "text/plain");
}

std::string Service::Answer(const pugi::xml_document &ARequest, const Switch &ASwitch)
{
    const pugi::xml_node root = ARequest.document_element();
    const std::string method = root.attribute("method").value();
    if (method == "CheckNetwork")
        return PlainReply(100, "");
    if (method == "LOGIN")
        return AnswerLogin(root);
    if (method == "GETDIST")
        return AnswerGetDistance(root, FRoutes, FWayPointKey, ASwitch.Distance);
    return PlainReply(200, "Unknown method [" + method + "]");
}

std::string Service::AnswerLogin(const pugi::xml_node &ARoot)
{
    const std::string user = ARoot.attribute("userId").value();
    const auto account = FAccounts.find(user);
    if (account == FAccounts.end() || account->second != ARoot.attribute("passwd").value())
        return PlainReply(220, "");
    int session = 0;
    {
        std::lock_guard lock(FMutex);
        session = FNextSession++;
    }
    pugi::xml_document reply;
    pugi::xml_node response = reply.append_child("Response");
    response.append_attribute("code") = 100;
    response.append_attribute("message") = "";
    response.append_attribute("sessionId") = ("SID" + std::to_string(session)).c_str();
    pugi::xml_node info = response.append_child("UserInfo");
    info.append_child("UserId").text() = user.c_str();
    info.append_child("USERNAME").text() = ("User " + user).c_str();
    return DocumentText(reply);
}

} // namespace standin
