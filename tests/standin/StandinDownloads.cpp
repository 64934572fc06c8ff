/*
 * Answers plain GETs with local files, under switches that a test sets by POST. Set changes the
 * table FServed, and Serve looks a path up in it, notes the request in the journal and answers
 * with a status, a whole or cut file, or a body in two halves. Server threads share the table, so
 * both take FMutex around it. The handlers hold a pointer to this object, which therefore has to
 * outlive the server's use of them.
 */
#include "StandinDownloads.h"

#include "StandinSwitchBody.h"

#include <httplib.h>

#include <fstream>
#include <iterator>
#include <memory>

namespace standin {

namespace {

// The server reads these as patterns; the last one takes a single path segment, so
// "/update2/files/a.sig" matches and "/update2/files/a/b" does not. Setting a switch for a path
// that none of them matches adds no handler for it.
const char *const kPaths[] = {"/getDistancePortFile.php", "/ports.ptd", "/update2/update_check.php",
                              R"(/update2/files/[^/]+)"};

bool ReadFile(const std::string &APath, std::string &AContent)
{
    std::ifstream file(APath, std::ios::binary);
    if (!file)
        return false;
    AContent.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

} // namespace

Downloads::Downloads(Journal &AJournal) : FJournal(AJournal)
{}

void Downloads::Install(httplib::Server &AServer)
{
    AServer.Post("/standin/downloads",
                 [this](const httplib::Request &ARequest, httplib::Response &AResponse) { Set(ARequest, AResponse); });
    for (const char *path : kPaths)
        AServer.Get(path, [this](const httplib::Request &ARequest, httplib::Response &AResponse) {
            Serve(ARequest, AResponse);
        });
}

void Downloads::Set(const httplib::Request &ARequest, httplib::Response &AResponse)
{
    const std::optional<nlohmann::json> switches = SwitchBody(ARequest, AResponse);
    if (!switches)
        return;
    const nlohmann::json &body = *switches;
    std::lock_guard lock(FMutex);
    for (const auto &[path, value] : body.items()) {
        if (value.is_null()) {
            FServed.erase(path);
            continue;
        }
        // Each member replaces the whole entry of its path: a field left out falls back to its
        // default and does not keep the value of an earlier POST.
        Served served;
        served.File = value.value("file", std::string());
        served.Truncate = value.value("truncate", -1LL);
        served.Status = value.value("status", 0);
        served.DelayMs = value.value("delayMs", 0);
        FServed[path] = served;
    }
    AResponse.set_content("set", "text/plain");
}

void Downloads::Serve(const httplib::Request &ARequest, httplib::Response &AResponse)
{
    nlohmann::ordered_json entry;
    entry["get"] = ARequest.path;
    nlohmann::ordered_json query = nlohmann::ordered_json::object();
    for (const auto &[name, value] : ARequest.params)
        query[name] = value;
    entry["query"] = query;
    // Noted before the lookup, so a request that ends in 404 or in an asked-for status is in the
    // journal too.
    FJournal.Add(entry);

    Served served;
    {
        std::lock_guard lock(FMutex);
        // The update list is served per type: "<path>?type=<type>" first.
        auto found = ARequest.has_param("type")
                         ? FServed.find(ARequest.path + "?type=" + ARequest.get_param_value("type"))
                         : FServed.end();
        if (found == FServed.end())
            found = FServed.find(ARequest.path);
        if (found == FServed.end()) {
            AResponse.status = 404;
            AResponse.set_content("not served", "text/plain");
            return;
        }
        // Copied so that the lock ends here; reading the file and waiting out a delay then hold up
        // no other request or switch.
        served = found->second;
    }
    // Comes before the file is read, so an entry with only a status needs no file.
    if (served.Status > 0) {
        AResponse.status = served.Status;
        AResponse.set_content("the stand-in was asked for this status", "text/plain");
        return;
    }
    std::string content;
    if (!ReadFile(served.File, content)) {
        AResponse.status = 500;
        AResponse.set_content("the stand-in cannot read the file it is to serve", "text/plain");
        return;
    }
    // Zero is a real length and gives an empty body, which is why "not cut" is -1. A length at or
    // beyond the file's size leaves the content whole.
    if (served.Truncate >= 0 && static_cast<std::size_t>(served.Truncate) < content.size())
        content.resize(static_cast<std::size_t>(served.Truncate));
    if (served.DelayMs > 0 && content.size() > 1) {
        ServeSlowly(std::move(content), served.DelayMs, AResponse);
        return;
    }
    AResponse.set_content(content, "application/octet-stream");
}

void Downloads::ServeSlowly(std::string AContent, int ADelayMs, httplib::Response &AResponse)
{
    // The provider runs after this method has returned, so it shares ownership of the bytes. Of 5
    // bytes half is 2: the call at offset 0 sends bytes 0 and 1, the call at offset 2 waits and
    // sends the other three. Serve comes here only with two bytes or more, so the first part is
    // not empty.
    const auto body = std::make_shared<const std::string>(std::move(AContent));
    const std::size_t half = body->size() / 2;
    AResponse.set_content_provider(
        body->size(), "application/octet-stream",
        [this, body, half, ADelayMs](std::size_t AOffset, std::size_t, httplib::DataSink &ASink) {
            if (AOffset < half)
                return ASink.write(body->data() + AOffset, half - AOffset);
            // Stop ends this wait early, and the second half is then still written.
            FPause.Wait(ADelayMs);
            return ASink.write(body->data() + AOffset, body->size() - AOffset);
        });
}

} // namespace standin
