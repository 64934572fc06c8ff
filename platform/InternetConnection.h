#pragma once

// Whether the machine is connected, as the desktop's network information
// tells it. Only a plain "disconnected" counts against the connection: a
// machine whose network state cannot be learnt (no network manager) is taken
// as connected, as the system's own connected-state test takes a machine
// with a local network.

#include <QString>

namespace plat {

class InternetConnection
{
public:
    InternetConnection() = delete;

    struct State
    {
        bool Connected = true;
        // The reachability that the network information reported, by its
        // number (0 unknown, 1 disconnected, 2 local, 3 site, 4 online).
        int Reachability = 0;
    };

    static State Query();
};

} // namespace plat
