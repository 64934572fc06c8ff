#pragma once

// A SOCKS5 firewall for tests of the client's firewall settings: it listens
// on 127.0.0.1 at a port it chooses, asks every connection for a user name
// and password (RFC 1929), relays the connections that give the expected
// ones to the address they name, and keeps what each connection offered.
// Connections are served one after the other, as the client's exchanges come.

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class Socks5Relay
{
public:
    // Throws std::runtime_error when it cannot listen.
    Socks5Relay(std::string AUser, std::string APassword);
    ~Socks5Relay();
    Socks5Relay(const Socks5Relay &) = delete;
    Socks5Relay &operator=(const Socks5Relay &) = delete;

    int Port() const { return FPort; }
    // "user:password" per connection, in order; empty for a connection that
    // offered no user name and password.
    std::vector<std::string> OfferedCredentials() const;

private:
    void Run();
    void Serve(int AClient);
    void Offer(const std::string &ACredentials);

    std::string FExpected;
    int FListener = -1;
    int FPort = 0;
    std::atomic<bool> FStop{false};
    mutable std::mutex FMutex;
    std::vector<std::string> FOffered;
    std::thread FThread;
};
