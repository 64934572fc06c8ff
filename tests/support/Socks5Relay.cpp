/*
 * Runs the relay on one worker thread, which takes a client through greeting, password check,
 * CONNECT request and relaying, then closes it before accepting the next. A failed step simply
 * returns, and the closed socket tells the client. The worker and the test share the list of
 * offered credentials under a mutex and the stop flag as an atomic; the other fields are set
 * before the thread starts.
 */
#include "Socks5Relay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <stdexcept>

namespace {

// Bounds how long an idle worker takes to notice FStop, and so how long the destructor waits.
constexpr int kPollMs = 100;
// Applies to each single wait, not to a whole exchange: a peer that sends one byte every nine
// seconds is never cut off.
constexpr int kIdleLimitMs = 10000;

// Reads exactly ASize bytes; false when the peer closes or stays silent too long.
bool ReadExact(int ASocket, void *ABuffer, std::size_t ASize)
{
    auto *bytes = static_cast<std::uint8_t *>(ABuffer);
    std::size_t done = 0;
    while (done < ASize) {
        pollfd wait{ASocket, POLLIN, 0};
        if (poll(&wait, 1, kIdleLimitMs) <= 0)
            return false;
        // A stream may deliver less than was asked for, such as one byte of four and then three,
        // so the loop carries on at the offset reached.
        const ssize_t got = recv(ASocket, bytes + done, ASize - done, 0);
        if (got <= 0)
            return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

bool WriteAll(int ASocket, const void *ABuffer, std::size_t ASize)
{
    const auto *bytes = static_cast<const std::uint8_t *>(ABuffer);
    std::size_t done = 0;
    while (done < ASize) {
        // Without MSG_NOSIGNAL, sending to a client that has closed would raise SIGPIPE and could
        // end the whole test program.
        const ssize_t sent = send(ASocket, bytes + done, ASize - done, MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        done += static_cast<std::size_t>(sent);
    }
    return true;
}

// Reads one length byte and then that many characters, at most 255. An empty result can mean a
// length of zero or a failed read; callers do not tell them apart.
std::string ReadCountedText(int ASocket)
{
    std::uint8_t length = 0;
    if (!ReadExact(ASocket, &length, 1))
        return {};
    std::string text(length, '\0');
    if (length > 0 && !ReadExact(ASocket, text.data(), length))
        return {};
    return text;
}

// The IPv4 target of a CONNECT request; only addresses and "localhost" are served.
bool ReadTarget(int ASocket, sockaddr_in &ATarget)
{
    // Version, command, reserved byte and address type. Only version 5 with command 1, CONNECT,
    // passes; the reserved byte is not checked.
    std::array<std::uint8_t, 4> head{};
    if (!ReadExact(ASocket, head.data(), head.size()) || head[0] != 5 || head[1] != 1)
        return false;
    ATarget = sockaddr_in{};
    ATarget.sin_family = AF_INET;
    if (head[3] == 1) {
        // Address and port arrive in network byte order, which sockaddr_in also uses, so both are
        // read in place without swapping.
        if (!ReadExact(ASocket, &ATarget.sin_addr, 4))
            return false;
    } else if (head[3] == 3) {
        if (ReadCountedText(ASocket) != "localhost")
            return false;
        ATarget.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    } else {
        return false;
    }
    return ReadExact(ASocket, &ATarget.sin_port, 2);
}

// Passes bytes both ways until either side closes.
void Pipe(int A, int B)
{
    std::array<char, 16384> buffer{};
    for (;;) {
        std::array<pollfd, 2> waits{pollfd{A, POLLIN, 0}, pollfd{B, POLLIN, 0}};
        // Silence in both directions for the idle limit ends the relay as well.
        if (poll(waits.data(), waits.size(), kIdleLimitMs) <= 0)
            return;
        for (std::size_t i = 0; i < waits.size(); ++i) {
            // A hang-up or error is handled like data so that recv reports it and the relay ends;
            // skipping it would make poll return at once again and again.
            if (!(waits[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const int from = i == 0 ? A : B;
            const int to = i == 0 ? B : A;
            const ssize_t got = recv(from, buffer.data(), buffer.size(), 0);
            if (got <= 0 || !WriteAll(to, buffer.data(), static_cast<std::size_t>(got)))
                return;
        }
    }
}

} // namespace

// The port is left at zero, so the system picks a free one and getsockname reads back which. Any
// failure throws.
Socks5Relay::Socks5Relay(std::string AUser, std::string APassword) : FExpected(AUser + ":" + APassword)
{
    FListener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (FListener < 0 || bind(FListener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || listen(FListener, 8) != 0 || getsockname(FListener, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        // The destructor does not run when a constructor throws, so the socket is closed here.
        if (FListener >= 0)
            close(FListener);
        throw std::runtime_error("the SOCKS5 relay cannot listen on 127.0.0.1");
    }
    FPort = ntohs(address.sin_port);
    // Started last, because Run uses the listener at once.
    FThread = std::thread(&Socks5Relay::Run, this);
}

// The listener is closed only after the join, as the worker may still be polling it. A connection
// being served is not interrupted, so the join waits until Serve returns.
Socks5Relay::~Socks5Relay()
{
    FStop = true;
    FThread.join();
    close(FListener);
}

// Returns a copy made under the lock, so the caller can read it while the worker goes on adding
// entries.
std::vector<std::string> Socks5Relay::OfferedCredentials() const
{
    std::lock_guard lock(FMutex);
    return FOffered;
}

void Socks5Relay::Offer(const std::string &ACredentials)
{
    std::lock_guard lock(FMutex);
    FOffered.push_back(ACredentials);
}

void Socks5Relay::Run()
{
    while (!FStop) {
        pollfd wait{FListener, POLLIN, 0};
        if (poll(&wait, 1, kPollMs) <= 0)
            continue;
        const int client = accept(FListener, nullptr, nullptr);
        if (client < 0)
            continue;
        Serve(client);
        close(client);
    }
}

void Socks5Relay::Serve(int AClient)
{
    std::array<std::uint8_t, 2> greeting{};
    if (!ReadExact(AClient, greeting.data(), greeting.size()) || greeting[0] != 5)
        return;
    std::vector<std::uint8_t> methods(greeting[1]);
    if (!methods.empty() && !ReadExact(AClient, methods.data(), methods.size()))
        return;
    bool offersPassword = false;
    for (const std::uint8_t method : methods)
        offersPassword = offersPassword || method == 2;
    // The empty entry keeps a record of a client that offered no password method; 0xFF tells it
    // that no method is acceptable.
    if (!offersPassword) {
        Offer({});
        const std::uint8_t refusal[] = {5, 0xFF};
        WriteAll(AClient, refusal, sizeof refusal);
        return;
    }
    const std::uint8_t choice[] = {5, 2};
    std::uint8_t version = 0;
    if (!WriteAll(AClient, choice, sizeof choice) || !ReadExact(AClient, &version, 1) || version != 1)
        return;
    // Read in a statement of its own because the user name precedes the password on the wire, and
    // the operands of one expression might be evaluated in the other order.
    const std::string user = ReadCountedText(AClient);
    const std::string credentials = user + ":" + ReadCountedText(AClient);
    // Recorded before the comparison, so rejected credentials show up too.
    Offer(credentials);
    const std::uint8_t verdict[] = {1, static_cast<std::uint8_t>(credentials == FExpected ? 0 : 1)};
    if (!WriteAll(AClient, verdict, sizeof verdict) || credentials != FExpected)
        return;

    sockaddr_in target{};
    if (!ReadTarget(AClient, target))
        return;
    const int upstream = socket(AF_INET, SOCK_STREAM, 0);
    const bool connected =
        upstream >= 0 && connect(upstream, reinterpret_cast<sockaddr *>(&target), sizeof target) == 0;
    // Version, status, reserved byte, address type IPv4, then four address bytes and two port
    // bytes left at zero. Every failure to connect is reported as status 5, connection refused.
    const std::uint8_t reply[] = {5, static_cast<std::uint8_t>(connected ? 0 : 5), 0, 1, 0, 0, 0, 0, 0, 0};
    if (connected && WriteAll(AClient, reply, sizeof reply))
        Pipe(AClient, upstream);
    else
        WriteAll(AClient, reply, sizeof reply);
    if (upstream >= 0)
        close(upstream);
}
