#pragma once

// The files the service hands out by plain GET, as the port data download
// asks for them: "/getDistancePortFile.php" on the web-page host and
// "/ports.ptd" on the file host, and the update check
// "/update2/update_check.php" with the release's files under "/update2/files/"
// (each program file with its detached signature, name + ".sig"). Which bytes a path serves is a test switch:
// POST /standin/downloads with a JSON object whose members name paths, each
// {"file": "<local path>"} to serve that file, with "truncate": n to serve
// only its first n bytes, with "delayMs": d to send the first half at once and
// the rest d milliseconds later, or {"status": s} to answer with that status; a
// member whose value is null stops serving the path. A member
// "/update2/update_check.php?type=<type>" serves the list of that type. Paths not set answer
// 404. Every GET of a served path is noted in the journal with its query.

#include "StandinJournal.h"
#include "StandinPause.h"

#include <map>
#include <mutex>
#include <string>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace standin {

class Downloads
{
public:
    explicit Downloads(Journal &AJournal);

    void Install(httplib::Server &AServer);
    // Cuts every pending delay short.
    void Stop() { FPause.Stop(); }

private:
    struct Served
    {
        std::string File;
        long long Truncate = -1;
        int Status = 0;
        int DelayMs = 0;
    };

    void Set(const httplib::Request &ARequest, httplib::Response &AResponse);
    void Serve(const httplib::Request &ARequest, httplib::Response &AResponse);
    void ServeSlowly(std::string AContent, int ADelayMs, httplib::Response &AResponse);

    Journal &FJournal;
    std::mutex FMutex;
    std::map<std::string, Served> FServed;
    Pause FPause;
};

} // namespace standin
