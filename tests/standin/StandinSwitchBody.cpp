/*
 * Parses a switch's JSON without exceptions: malformed text becomes a discarded value, which fails
 * the same object check as an array or number.
 */
#include "StandinSwitchBody.h"

#include <httplib.h>

namespace standin {

std::optional<nlohmann::json> SwitchBody(const httplib::Request &ARequest, httplib::Response &AResponse)
{
    nlohmann::json body = nlohmann::json::parse(ARequest.body, nullptr, false);
    if (!body.is_object()) {
        AResponse.status = 400;
        AResponse.set_content("a JSON object is expected", "text/plain");
        return std::nullopt;
    }
    return body;
}

} // namespace standin
