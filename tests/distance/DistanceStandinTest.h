#pragma once

// The service-client fixture with a stand-in that knows the sample ports and
// routing points, so that it answers distance requests of a signed-in user.

#include "ServiceClientTest.h"

#include "mtSignIn.h"

#include <pugixml.hpp>

#include <memory>

class DistanceStandinTest : public ServiceClientTest
{
public:
    static void SetUpTestSuite()
    {
        StartStandin(StandinProcess::ServiceArguments()
                     << QStringLiteral("--ports") << QStringLiteral(DISTANCE_PORTS_SOURCES) << QStringLiteral("--user")
                     << QStringLiteral("captain:harbour"));
    }

protected:
    // A client whose user is signed in with the stand-in; the sign-in is
    // not among the requests the stand-in received.
    std::unique_ptr<TmtCommunicator> SignedInCommunicator()
    {
        auto communicator = NewCommunicator();
        FSignIn.SetUserID(QStringLiteral("captain"));
        FSignIn.SetPassword(QStringLiteral("harbour"));
        communicator->SetSignInModel(&FSignIn);
        communicator->SetSilentMode(true);
        const bool signedIn = communicator->SignIn(QString());
        communicator->SetSilentMode(false);
        EXPECT_TRUE(signedIn) << communicator->ErrMsg().toStdString();
        Standin().ForgetRequests();
        return communicator;
    }

    TmtSignIn FSignIn;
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
