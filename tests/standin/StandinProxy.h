#pragma once

// A plain HTTP proxy for tests of the client's proxy settings: requests whose
// target is an absolute "http://" address are passed on to that address and
// journalled; with credentials set, a request without the matching Basic
// "Proxy-Authorization" gets 407. Requests for the stand-in's own paths are
// answered as usual; POST /standin/reset forgets the journal.

#include "StandinJournal.h"

#include <string>

namespace httplib {
class Server;
}

namespace standin {

class Proxy
{
public:
    // ACredentials: "user:password", or empty for none.
    Proxy(std::string ACredentials, Journal &AJournal);

    void Install(httplib::Server &AServer);

private:
    std::string FExpectedAuthorization;
    Journal &FJournal;
};

} // namespace standin
