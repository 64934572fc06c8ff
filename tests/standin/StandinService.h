#pragma once

// The service listener as the stand-in speaks it: "/HXSystem/Listener" (form
// POST of "pcode", "version" and the sealed "request" in Base64) and
// "/HXSystem/ByteListener" (multipart upload of the sealed bytes as "file"),
// each answered with a sealed reply document. It answers CheckNetwork, LOGIN
// and GETDIST (StandinDistance.h); any other method gets code 200.
//
// Test switches: POST /standin/next with a JSON object queues how the next
// listener request is answered ("code" and "message", "httpStatus",
// "delayMs", "oversizeBytes", "emptyBody", "wrongKey", "replyText", and for
// GETDIST "wayPointData" and "resultSets"); POST /standin/reset
// forgets the switches and the journal.

#include "StandinDistance.h"
#include "StandinEnvelope.h"
#include "StandinJournal.h"

#include <condition_variable>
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
    // AAccounts: user id to password.
    Service(EnvelopeKeys AKeys, WayPointKey AWayPointKey, Routes ARoutes, std::map<std::string, std::string> AAccounts,
            Journal &AJournal);

    void Install(httplib::Server &AServer);
    // Cuts every pending delay short.
    void Stop();

private:
    void Listen(const httplib::Request &ARequest, httplib::Response &AResponse, bool AByteListener);
    std::optional<Switch> NextSwitch();
    void Delay(int AMilliseconds);
    std::string Answer(const pugi::xml_document &ARequest, const Switch &ASwitch);
    std::string AnswerLogin(const pugi::xml_node &ARoot);

    EnvelopeKeys FKeys;
    WayPointKey FWayPointKey;
    Routes FRoutes;
    std::map<std::string, std::string> FAccounts;
    Journal &FJournal;
    std::mutex FMutex;
    std::condition_variable FStopSignal;
    bool FStopping = false;
    std::deque<Switch> FSwitches;
    int FNextSession = 1;
};

} // namespace standin
