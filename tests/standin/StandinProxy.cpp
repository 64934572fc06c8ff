/*
 * Passes requests with an absolute target on to the server they name. Each is journalled, then
 * checked for credentials, then sent upstream, and the upstream answer is copied back. The
 * catch-all patterns are registered last, and the server tries handlers in the order of
 * registration, so other handlers have to be installed before Install is called.
 */
#include "StandinProxy.h"

#include "StandinEnvelope.h"

#include <httplib.h>

namespace standin {

// The header value expected is built once, so the check is a plain text comparison; an empty value
// turns the check off.
Proxy::Proxy(std::string ACredentials, Journal &AJournal)
    : FExpectedAuthorization(ACredentials.empty() ? std::string() : "Basic " + Base64Encode(ACredentials)),
      FJournal(AJournal)
{}

void Proxy::Install(httplib::Server &AServer)
{
    AServer.Post("/standin/reset", [this](const httplib::Request &, httplib::Response &AResponse) {
        FJournal.Clear();
        AResponse.set_content("reset", "text/plain");
    });
    // After the stand-in's own paths, every other request is passed on once
    // its body has been read.
    const auto pass = [this](const httplib::Request &ARequest, httplib::Response &AResponse) {
        // The target holds the request line's address as sent, unlike the parsed path. A relative
        // one that reached this handler is for no known path and gets 404 without a journal entry.
        const std::string scheme = "http://";
        if (ARequest.target.rfind(scheme, 0) != 0) {
            AResponse.status = 404;
            return;
        }

        const std::string authorization = ARequest.get_header_value("Proxy-Authorization");
        nlohmann::ordered_json entry;
        entry["method"] = ARequest.method;
        entry["target"] = ARequest.target;
        entry["proxyAuthorization"] = authorization;
        entry["userAgent"] = ARequest.get_header_value("User-Agent");
        // Added before the check, so a test also sees requests refused with 407 and what
        // credentials they carried.
        FJournal.Add(entry);
        if (!FExpectedAuthorization.empty() && authorization != FExpectedAuthorization) {
            AResponse.status = 407;
            AResponse.set_header("Proxy-Authenticate", "Basic realm=\"distance-standin\"");
            return;
        }

        const std::size_t pathStart = ARequest.target.find('/', scheme.size());
        const std::string authority = ARequest.target.substr(scheme.size(), pathStart - scheme.size());
        const std::string path = pathStart == std::string::npos ? "/" : ARequest.target.substr(pathStart);
        httplib::Client upstream(scheme + authority);
        upstream.set_connection_timeout(5);
        upstream.set_read_timeout(30);
        httplib::Headers headers;
        // Only these two headers, and the content type of a POST, go on; the proxy credentials
        // stay here.
        for (const char *name : {"User-Agent", "Accept"})
            if (ARequest.has_header(name))
                headers.emplace(name, ARequest.get_header_value(name));
        const std::string contentType = ARequest.get_header_value("Content-Type");
        const httplib::Result result = ARequest.method == "POST"
                                           ? upstream.Post(path.c_str(), headers, ARequest.body, contentType.c_str())
                                           : upstream.Get(path.c_str(), headers);
        // An empty result means that no answer came; an upstream error status is an answer and is
        // passed back as it is.
        if (!result) {
            AResponse.status = 502;
            AResponse.set_content("the stand-in proxy cannot reach " + authority, "text/plain");
            return;
        }
        AResponse.status = result->status;
        AResponse.set_content(result->body, result->get_header_value("Content-Type").c_str());
    };
    AServer.Post(".*", pass);
    AServer.Get(".*", pass);
}

} // namespace standin
