#pragma once

// The service listener as the stand-in speaks it: "/HXSystem/Listener" (form
// POST of "pcode", "version" and the sealed "request" in Base64) and
// "/HXSystem/ByteListener" (multipart upload of the sealed bytes as "file"),
// each answered with a sealed reply document. It answers CheckNetwork and
// LOGIN (code 220 for an unknown user or a wrong password), and for a live
// session GETSSOID, GETDIST (StandinDistance.h; the ship-net token stands in
// for a session) and the four custom-port methods (StandinCustomPorts.h); a
// request of these whose "sessionId" names no live session gets code 224.
// Any other method gets code 200. GET "/HXSystem/connection_test.jsp" answers "OK".
//
// As strict as the service: a form listener request that is not URL-encoded
// or an upload that is not multipart gets HTTP 415, one without its "request"
// field or "file" part HTTP 400, and a sealed request that does not open, is
// no document or has another root than "Request" gets code 210 and says why.
// Bodies up to kLargestBody are taken.
//
// Test switches: POST /standin/next with a JSON object queues how the next
// listener request is answered ("code" and "message", "httpStatus",
// "delayMs", "oversizeBytes", "emptyBody", "wrongKey", "replyText", and for
// GETDIST "wayPointData" and "resultSets"); POST /standin/reset forgets the
// switches, the journal, the sessions, the custom ports and the configuration;
// POST /standin/requests/clear forgets the journal alone.
// POST /standin/configure takes "alterDomain" (given on every LOGIN reply from
// then on), "maxCustomPortCount" and "connectionTestBody"; POST
// /standin/sessions/end ends every live session.

#include "StandinCustomPorts.h"
#include "StandinDistance.h"
#include "StandinEnvelope.h"
#include "StandinJournal.h"
#include "StandinPause.h"

#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace pugi {
class xml_document;
class xml_node;
}

namespace standin {

struct Switch
{
    std::optional<int> Code;
    std::string Message;
    std::optional<std::string> ReplyText; // sealed as it is, in place of a reply document
    int HttpStatus = 0;
    int DelayMs = 0;
    std::size_t OversizeBytes = 0;
    bool EmptyBody = false;
    bool WrongKey = false;
    DistanceReplyForm Distance;
};

class Service
{
public:
    // The client's transfer limit: the largest body one of its exchanges moves.
    static constexpr std::size_t kLargestBody = 7168000;

    // AAccounts: user id to password.
    Service(EnvelopeKeys AKeys, WayPointKey AWayPointKey, std::string AShipNetToken, Routes ARoutes,
            std::map<std::string, std::string> AAccounts, Journal &AJournal);

    void Install(httplib::Server &AServer);
    // Cuts every pending delay short.
    void Stop() { FPause.Stop(); }

private:
    // ABody: the form body of the form listener; the upload's parts are in ARequest.
    void Listen(const httplib::Request &ARequest, httplib::Response &AResponse, bool AByteListener,
                const std::string &ABody);
    std::optional<Switch> NextSwitch();
    void Configure(const httplib::Request &ARequest, httplib::Response &AResponse);
    void ConnectionTestPage(const httplib::Request &ARequest, httplib::Response &AResponse);
    std::string Answer(const pugi::xml_document &ARequest, const Switch &ASwitch);
    std::string Login(const pugi::xml_node &ARoot);
    std::string SingleSignOnID();
    std::string AnswerCustomPort(const std::string &AMethod, const std::string &AUser, const pugi::xml_node &ARoot);
    // The user of the session that the request names, when it is live.
    std::optional<std::string> SessionUser(const pugi::xml_node &ARoot);

    EnvelopeKeys FKeys;
    WayPointKey FWayPointKey;
    std::string FShipNetToken;
    Routes FRoutes;
    std::map<std::string, std::string> FAccounts;
    Journal &FJournal;
    std::mutex FMutex;
    Pause FPause;
    std::deque<Switch> FSwitches;
    int FNextSession = 1;
    int FNextSingleSignOn = 1;
    std::map<std::string, std::string> FSessions; // session id to user id
    std::optional<std::string> FAlterDomain;
    std::string FConnectionTestBody = "OK";
    CustomPorts FCustomPorts;
};

} // namespace standin
