#pragma once

// The service-client fixture with a stand-in that knows the sample ports and
// routing points, so that it answers distance requests.

#include "ServiceClientTest.h"

#include <pugixml.hpp>

#include <memory>

class DistanceStandinTest : public ServiceClientTest
{
public:
    static void SetUpTestSuite()
    {
        StartStandin(StandinProcess::ServiceArguments()
                     << QStringLiteral("--ports") << QStringLiteral(DISTANCE_PORTS_SOURCES));
    }

protected:
    // The document of the last request the stand-in received.
    static std::unique_ptr<pugi::xml_document> LastRequest()
    {
        const nlohmann::json requests = Standin().Requests();
        auto document = std::make_unique<pugi::xml_document>();
        if (!requests.empty())
            document->load_string(requests.back().value("document", std::string()).c_str());
        return document;
    }
};
