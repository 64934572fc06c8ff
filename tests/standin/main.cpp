// distance-standin: a local stand-in of the online service for tests and for
// trying the program without the maker's servers. It listens on 127.0.0.1 at
// a port it chooses and prints that port alone on its first line of output.
//
//   distance-standin --installation <installation.ini> [--ports <data/ports folder>] [--cert <pem> --key <pem>]
//                    [--user <id>:<password>]... [--exit-on-stdin-eof]
//   distance-standin --proxy [--proxy-credentials <user>:<password>] [--exit-on-stdin-eof]
//
// GET /standin/requests returns what it received; SIGINT or SIGTERM stop it.
// The service also hands out the port data file (StandinDownloads.h). Without
// --ports it knows no places and refuses every distance request.

#include "StandinDownloads.h"
#include "StandinJournal.h"
#include "StandinProxy.h"
#include "StandinService.h"
#include "StandinSettings.h"

#include <httplib.h>

#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

struct Options
{
    std::string Installation;
    std::string Ports;
    std::string Cert;
    std::string Key;
    bool ProxyMode = false;
    std::string ProxyCredentials;
    std::map<std::string, std::string> Accounts;
    bool ExitOnStdinEof = false;
};

Options Parse(int argc, char **argv)
{
    Options options;
    const auto value = [&](int &AIndex) -> std::string {
        if (AIndex + 1 >= argc)
            throw std::runtime_error(std::string(argv[AIndex]) + " needs a value");
        return argv[++AIndex];
    };
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--installation") {
            options.Installation = value(i);
        } else if (argument == "--ports") {
            options.Ports = value(i);
        } else if (argument == "--cert") {
            options.Cert = value(i);
        } else if (argument == "--key") {
            options.Key = value(i);
        } else if (argument == "--proxy") {
            options.ProxyMode = true;
        } else if (argument == "--proxy-credentials") {
            options.ProxyCredentials = value(i);
        } else if (argument == "--user") {
            const std::string account = value(i);
            const std::size_t colon = account.find(':');
            if (colon == std::string::npos)
                throw std::runtime_error("--user needs <id>:<password>");
            options.Accounts[account.substr(0, colon)] = account.substr(colon + 1);
        } else if (argument == "--exit-on-stdin-eof") {
            options.ExitOnStdinEof = true;
        } else {
            throw std::runtime_error("unknown argument " + argument);
        }
    }
    if (!options.ProxyMode && options.Installation.empty())
        throw std::runtime_error("--installation is needed");
    if (options.Cert.empty() != options.Key.empty())
        throw std::runtime_error("--cert and --key go together");
    if (options.Accounts.empty())
        options.Accounts["captain"] = "harbour";
    return options;
}

std::unique_ptr<httplib::Server> MakeServer(const Options &AOptions)
{
    if (AOptions.Cert.empty())
        return std::make_unique<httplib::Server>();
    auto server = std::make_unique<httplib::SSLServer>(AOptions.Cert.c_str(), AOptions.Key.c_str());
    if (!server->is_valid())
        throw std::runtime_error("the certificate or key cannot be used");
    return server;
}

} // namespace

int main(int argc, char **argv)
{
    // Stop signals are taken by one thread, which ends the server cleanly.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        const Options options = Parse(argc, argv);
        standin::Journal journal;
        std::unique_ptr<httplib::Server> server = MakeServer(options);
        server->Get("/standin/requests", [&journal](const httplib::Request &, httplib::Response &AResponse) {
            AResponse.set_content(journal.Entries().dump(2), "application/json");
        });
        std::optional<standin::Service> service;
        std::optional<standin::Downloads> downloads;
        std::optional<standin::Proxy> proxy;
        if (options.ProxyMode) {
            proxy.emplace(options.ProxyCredentials, journal);
            proxy->Install(*server);
        } else {
            service.emplace(
                standin::ReadEnvelopeKeys(options.Installation), standin::ReadWayPointKey(options.Installation),
                standin::ReadShipNetToken(options.Installation),
                options.Ports.empty() ? standin::Routes() : standin::Routes(options.Ports), options.Accounts, journal);
            service->Install(*server);
            downloads.emplace(journal);
            downloads->Install(*server);
        }
        // The most the client's components move in one exchange.
        server->set_payload_max_length(standin::Service::kLargestBody);

        const int port = server->bind_to_any_port("127.0.0.1");
        if (port <= 0)
            throw std::runtime_error("no port on 127.0.0.1 can be bound");
        std::cout << port << std::endl;

        const auto stop = [&] {
            if (service)
                service->Stop();
            if (downloads)
                downloads->Stop();
            server->stop();
        };
        std::thread([&] {
            int signal = 0;
            sigwait(&stopSignals, &signal);
            stop();
        }).detach();
        if (options.ExitOnStdinEof)
            std::thread([&] {
                char buffer[256];
                while (read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
                }
                stop();
            }).detach();

        server->listen_after_bind();
        // The stop threads may still hold the server; leave without unwinding.
        std::cout.flush();
        std::exit(0);
    } catch (const std::exception &error) {
        std::cerr << "distance-standin: " << error.what() << std::endl;
        return 1;
    }
}
