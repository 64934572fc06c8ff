#pragma once

// The body of a POST to one of the stand-in's test switches, which is always
// one JSON object.

#include <nlohmann/json.hpp>

#include <optional>

namespace httplib {
struct Request;
struct Response;
} // namespace httplib

namespace standin {

// Empty, with the response already set to 400, when the body is not a JSON object.
std::optional<nlohmann::json> SwitchBody(const httplib::Request &ARequest, httplib::Response &AResponse);

} // namespace standin
