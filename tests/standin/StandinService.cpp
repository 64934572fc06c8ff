/*
 * Answers sealed XML requests posted over HTTP with sealed XML replies, and lets a test bend the
 * next answer through a queue of switches. Both listener routes lead to Listen, which collects the
 * sealed text, opens and parses it, journals the result, takes one switch and then either forces a
 * reply or lets Answer dispatch on the method. Login creates the sessions that SessionUser later
 * looks up, so a login must precede GETSSOID and the custom-port methods. The HTTP library runs
 * handlers on several threads; FMutex guards the queue, sessions, counters and configured texts
 * they share.
 */
#include "StandinService.h"

#include "StandinDocument.h"
#include "StandinSwitchBody.h"

#include <httplib.h>
#include <pugixml.hpp>

namespace standin {

namespace {

// Returns -1 for anything but a hexadecimal digit; PercentDecode relies on that to test both
// digits before combining them.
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

// A '%' without two hexadecimal digits after it is kept as it stands, as in "50%" or "%zz", so no
// input is refused. "%2B" gives 2 * 16 + 11 = 43, a plus sign, while a bare '+' becomes a space; a
// Base64 field must therefore arrive with its plus signs encoded.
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
    // start may equal the size: for "a=1&" the second round starts at 4, finds an empty pair,
    // skips it and moves start to 5, which ends the loop. An empty body takes the same path and
    // yields no fields.
    while (start <= ABody.size()) {
        std::size_t end = ABody.find('&', start);
        if (end == std::string::npos)
            end = ABody.size();
        const std::string pair = ABody.substr(start, end - start);
        if (!pair.empty()) {
            const std::size_t equals = pair.find('=');
            // Splitting comes before decoding, so an encoded "%26" or "%3D" inside a value cannot
            // be taken for a separator. Only the first '=' splits, which leaves Base64 padding in
            // the value. A name without '=' gets an empty value.
            fields.emplace_back(PercentDecode(pair.substr(0, equals)),
                                equals == std::string::npos ? std::string() : PercentDecode(pair.substr(equals + 1)));
        }
        start = end + 1;
    }
    return fields;
}

} // namespace

Service::Service(EnvelopeKeys AKeys, WayPointKey AWayPointKey, std::string AShipNetToken, Routes ARoutes,
                 std::map<std::string, std::string> AAccounts, Journal &AJournal)
    : FKeys(AKeys),
      FWayPointKey(AWayPointKey),
      FShipNetToken(std::move(AShipNetToken)),
      FRoutes(std::move(ARoutes)),
      FAccounts(std::move(AAccounts)),
      FJournal(AJournal)
{}

void Service::Install(httplib::Server &AServer)
{
    // The form body is read here: the HTTP library would refuse a URL-encoded
    // body over 8,192 bytes before any handler saw it.
    AServer.Post("/HXSystem/Listener", [this](const httplib::Request &ARequest, httplib::Response &AResponse,
                                              const httplib::ContentReader &AContent) {
        std::string body;
        // A multipart body is not collected here: body stays empty, the journal shows 0 bytes and
        // Listen refuses the request by its content type.
        if (!ARequest.is_multipart_form_data())
            AContent([&body](const char *AData, std::size_t ALength) {
                body.append(AData, ALength);
                return true;
            });
        Listen(ARequest, AResponse, false, body);
    });
    // This route takes no content reader, so the library has already split the upload into
    // ARequest.files when the handler runs; the empty string fills a parameter that Listen uses
    // for forms alone.
    AServer.Post("/HXSystem/ByteListener", [this](const httplib::Request &ARequest, httplib::Response &AResponse) {
        Listen(ARequest, AResponse, true, std::string());
    });
    AServer.Post("/standin/requests/clear", [this](const httplib::Request &, httplib::Response &AResponse) {
        FJournal.Clear();
        AResponse.set_content("cleared", "text/plain");
    });
    AServer.Post("/standin/next", [this](const httplib::Request &ARequest, httplib::Response &AResponse) {
        const std::optional<nlohmann::json> switches = SwitchBody(ARequest, AResponse);
        if (!switches)
            return;
        const nlohmann::json &body = *switches;
        Switch next;
        // Code is set only when the field is given, since Listen treats a present code as an order
        // to answer with it. {"delayMs":200} thus delays an otherwise normal answer, while an
        // explicit "code":0 still forces a reply.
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
        // The switch is complete before the lock is taken. A field of the wrong JSON type makes
        // value() throw further up, so nothing half-filled enters the queue.
        std::lock_guard lock(FMutex);
        FSwitches.push_back(next);
        AResponse.set_content("queued", "text/plain");
    });
    AServer.Get("/HXSystem/connection_test.jsp",
                [this](const httplib::Request &ARequest, httplib::Response &AResponse) {
                    ConnectionTestPage(ARequest, AResponse);
                });
    AServer.Post("/standin/configure", [this](const httplib::Request &ARequest, httplib::Response &AResponse) {
        Configure(ARequest, AResponse);
    });
    // The accounts and counters stay as they are: requests with an old session id get code 224
    // until the client logs in again, and that login receives a new id.
    AServer.Post("/standin/sessions/end", [this](const httplib::Request &, httplib::Response &AResponse) {
        {
            std::lock_guard lock(FMutex);
            FSessions.clear();
        }
        AResponse.set_content("ended", "text/plain");
    });
    AServer.Post("/standin/reset", [this](const httplib::Request &, httplib::Response &AResponse) {
        {
            std::lock_guard lock(FMutex);
            FSwitches.clear();
            FSessions.clear();
            // FNextSession is not set back, so a session id from before the reset is not handed
            // out again and cannot match a later login. Single sign-on numbers do restart, at
            // "SSO1".
            FNextSingleSignOn = 1;
            FAlterDomain.reset();
            FConnectionTestBody = "OK";
        }
        FCustomPorts.Reset();
        FJournal.Clear();
        AResponse.set_content("reset", "text/plain");
    });
}

void Service::Configure(const httplib::Request &ARequest, httplib::Response &AResponse)
{
    const std::optional<nlohmann::json> switches = SwitchBody(ARequest, AResponse);
    if (!switches)
        return;
    const nlohmann::json &body = *switches;
    {
        std::lock_guard lock(FMutex);
        // A field left out of the body keeps its present setting. An empty "alterDomain" is still
        // a value: Login then sends the attribute empty rather than omitting it.
        if (body.contains("alterDomain"))
            FAlterDomain = body.value("alterDomain", std::string());
        if (body.contains("connectionTestBody"))
            FConnectionTestBody = body.value("connectionTestBody", std::string());
    }
    if (body.contains("maxCustomPortCount"))
        FCustomPorts.SetMaxCount(body.value("maxCustomPortCount", 50));
    AResponse.set_content("configured", "text/plain");
}

void Service::ConnectionTestPage(const httplib::Request &ARequest, httplib::Response &AResponse)
{
    // This page is journalled like a listener request but takes no switch, so a queued answer
    // still waits for the next listener request.
    nlohmann::ordered_json entry;
    entry["path"] = ARequest.path;
    entry["kind"] = "get";
    entry["userAgent"] = ARequest.get_header_value("User-Agent");
    entry["authorization"] = ARequest.get_header_value("Authorization");
    FJournal.Add(entry);
    std::lock_guard lock(FMutex);
    AResponse.set_content(FConnectionTestBody, "text/plain");
}

std::optional<Switch> Service::NextSwitch()
{
    std::lock_guard lock(FMutex);
    // The emptiness test, the copy and the removal happen under one lock, so two requests arriving
    // together cannot take the same switch. Switches leave in the order they were queued.
    if (FSwitches.empty())
        return std::nullopt;
    Switch next = FSwitches.front();
    FSwitches.pop_front();
    return next;
}

void Service::Listen(const httplib::Request &ARequest, httplib::Response &AResponse, bool AByteListener,
                     const std::string &ABody)
{
    nlohmann::ordered_json entry;
    entry["path"] = ARequest.path;
    entry["kind"] = AByteListener ? "upload" : "form";
    entry["userAgent"] = ARequest.get_header_value("User-Agent");
    const std::string contentType = ARequest.get_header_value("Content-Type");
    entry["contentType"] = contentType;
    entry["bodyBytes"] = AByteListener ? ARequest.body.size() : ABody.size();

    // Stays empty when the field or part is absent, which is refused with HTTP 400. A field that
    // is present but blank counts as sent and goes on to OpenEnvelope. If "request" occurs twice
    // in a form, the last one is used, while "fields" lists both.
    std::optional<std::string> sealed;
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
        for (const auto &[name, value] : FormFields(ABody)) {
            fields.push_back(name);
            if (name == "request")
                sealed = value;
            else
                entry[name] = value;
        }
    }
    entry["fields"] = fields;
    if (!AByteListener)
        entry["sealed"] = sealed.value_or(std::string());

    // The form type is compared as a prefix, so a parameter such as "; charset=UTF-8" after it is
    // accepted.
    const bool rightType = AByteListener ? ARequest.is_multipart_form_data()
                                         : contentType.rfind("application/x-www-form-urlencoded", 0) == 0;
    // What the form lacks is refused with the status a web server gives;
    // what the sealed document lacks with the service's code 210.
    std::string formRefusal;
    std::string refusal;
    pugi::xml_document request;
    bool parsed = false;
    if (!rightType) {
        formRefusal = "the content type does not fit the listener";
    } else if (!sealed) {
        formRefusal = "the request field is missing";
    } else {
        const std::optional<std::string> text = OpenEnvelope(FKeys, *sealed, !AByteListener);
        // The text is parsed only if the envelope opened. The root name must match "Request"
        // exactly, case included; the three outcomes stay apart so that the refusal can name the
        // stage that failed.
        const bool wellFormed = text && request.load_string(text->c_str());
        parsed = wellFormed && std::string(request.document_element().name()) == "Request";
        entry["document"] = text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json();
        if (!text)
            refusal = "the request does not open under the service key";
        else if (!wellFormed)
            refusal = "the request is not a well-formed document";
        else if (!parsed)
            refusal = "the document element is not Request";
    }
    // At most one of the two texts is set, because the sealed text is opened only after the form
    // itself has passed.
    if (!formRefusal.empty() || !refusal.empty())
        entry["error"] = formRefusal.empty() ? refusal : formRefusal;
    entry["method"] = parsed ? request.document_element().attribute("method").value() : "";
    FJournal.Add(entry);

    // A queued answer belongs to the next listener request, refused or not.
    const Switch next = NextSwitch().value_or(Switch{});
    // The delay comes before every way out below, so a refused request is held up too. The journal
    // entry is already written, so a test can see the request while its answer is pending. Stop()
    // cuts the wait short.
    if (next.DelayMs > 0)
        FPause.Wait(next.DelayMs);
    if (!formRefusal.empty()) {
        AResponse.status = rightType ? 400 : 415;
        AResponse.set_content(formRefusal, "text/plain");
        return;
    }
    // From here the first switch that applies wins: HTTP status, empty body, oversize body, then
    // reply text and code. The first three go out unsealed. A form refusal precedes them all, yet
    // has still used up the switch.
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

    // ReplyText and Code also override a sealed request that failed to open or parse. Answer is
    // reached only with a parsed document, so it can rely on the root element being there.
    std::string reply;
    if (next.ReplyText)
        reply = *next.ReplyText;
    else if (next.Code)
        reply = PlainReply(*next.Code, next.Message);
    else if (!parsed)
        reply = PlainReply(210, "Bad request: " + refusal);
    else
        reply = Answer(request, next);
    // The change is made to a copy, so later replies use the right key again. XOR with a non-zero
    // constant alters every byte of the main key; the IV stays the same.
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
    // CheckNetwork and LOGIN are handled before the session check because a client has no session
    // yet when it sends them.
    if (method == "CheckNetwork")
        return PlainReply(100, "");
    if (method == "LOGIN")
        return Login(root);
    // Unknown methods are turned away before the session is looked at, so they get code 200 even
    // with a dead session, not 224.
    if (method != "GETDIST" && method != "GETSSOID" && !CustomPorts::Handles(method))
        return PlainReply(200, "Unknown method [" + method + "]");
    // The token counts for GETDIST alone. That is what makes *user valid at the end: any other
    // method reaching that line has passed the check with a live session.
    const bool shipNet = method == "GETDIST" && root.attribute("sessionId").value() == FShipNetToken;
    const std::optional<std::string> user = SessionUser(root);
    if (!user && !shipNet)
        return PlainReply(224, "");
    if (method == "GETDIST")
        return AnswerGetDistance(root, FRoutes, FWayPointKey, ASwitch.Distance);
    if (method == "GETSSOID")
        return SingleSignOnID();
    return AnswerCustomPort(method, *user, root);
}

std::optional<std::string> Service::SessionUser(const pugi::xml_node &ARoot)
{
    std::lock_guard lock(FMutex);
    // pugixml gives an empty string for a missing attribute; session ids all start with "SID", so
    // such a request finds no session.
    const auto session = FSessions.find(ARoot.attribute("sessionId").value());
    if (session == FSessions.end())
        return std::nullopt;
    return session->second;
}

std::string Service::Login(const pugi::xml_node &ARoot)
{
    const std::string user = ARoot.attribute("userId").value();
    // FAccounts is only read after construction and needs no lock. Unknown user and wrong password
    // share one answer.
    const auto account = FAccounts.find(user);
    if (account == FAccounts.end() || account->second != ARoot.attribute("passwd").value())
        return PlainReply(220, "");
    std::string session;
    std::optional<std::string> alterDomain;
    {
        // Number, session and domain are handled under one lock, and the reply is built after it
        // is released. Each login opens a further session, "SID1" then "SID2", even for the same
        // user, and earlier ones stay live.
        std::lock_guard lock(FMutex);
        session = "SID" + std::to_string(FNextSession++);
        FSessions[session] = user;
        alterDomain = FAlterDomain;
    }
    pugi::xml_document reply;
    pugi::xml_node response = reply.append_child("Response");
    response.append_attribute("code") = 100;
    response.append_attribute("message") = "";
    response.append_attribute("sessionId") = session.c_str();
    if (alterDomain)
        response.append_attribute("alterDomain") = alterDomain->c_str();
    response.append_child("CustomValue").text() = Base64EncodeLine(R"({"maxVesselCount":100})").c_str();
    pugi::xml_node info = response.append_child("UserInfo");
    info.append_child("UserId").text() = user.c_str();
    info.append_child("USERNAME").text() = ("User " + user).c_str();
    response.append_child("AISCharts").append_attribute("aisOn") = "true";
    response.append_child("Hottofix").append_attribute("hottofixOn") = "false";
    pugi::xml_node ceips = response.append_child("CEIPs");
    ceips.append_attribute("ceipOn") = "true";
    ceips.append_attribute("countPerDay") = 10;
    pugi::xml_node iceLine = response.append_child("IceLine");
    iceLine.append_attribute("id") = 7;
    iceLine.append_attribute("file") = "iceline_20260105.zip";
    iceLine.append_attribute("dayString") = "20260105";
    return DocumentText(reply);
}

std::string Service::SingleSignOnID()
{
    int number = 0;
    {
        // Taking and advancing the number under the lock gives parallel requests different ids.
        std::lock_guard lock(FMutex);
        number = FNextSingleSignOn++;
    }
    pugi::xml_document reply;
    pugi::xml_node response = reply.append_child("Response");
    response.append_attribute("code") = 100;
    response.append_attribute("message") = "";
    response.append_attribute("ssoId") = ("SSO" + std::to_string(number)).c_str();
    return DocumentText(reply);
}

std::string Service::AnswerCustomPort(const std::string &AMethod, const std::string &AUser, const pugi::xml_node &ARoot)
{
    std::string requestJson;
    // A request without CustomValue is passed on with empty JSON text; only a value that is not
    // valid Base64 is refused here, before FCustomPorts sees it.
    if (const pugi::xml_node value = ARoot.child("CustomValue")) {
        const std::optional<std::string> decoded = Base64Decode(value.text().get());
        if (!decoded)
            return PlainReply(210, "Bad request");
        requestJson = *decoded;
    }
    const CustomPortAnswer answer = FCustomPorts.Answer(AMethod, AUser, requestJson);
    pugi::xml_document reply;
    pugi::xml_node response = reply.append_child("Response");
    response.append_attribute("code") = answer.Code;
    response.append_attribute("message") = answer.Message.c_str();
    // The element is left out when the answer carries no JSON. pugixml copies the text it is
    // given, so the temporary string may end with the statement.
    if (answer.ReplyJson)
        response.append_child("CustomValue").text() = Base64EncodeLine(*answer.ReplyJson).c_str();
    return DocumentText(reply);
}

} // namespace standin
