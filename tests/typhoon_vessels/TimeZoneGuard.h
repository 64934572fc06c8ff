#pragma once

// Runs a test in a zone nine hours ahead of UTC, then puts the zone back.
// The map reads the computer's offset from the system zone each time.

#include <cstdlib>
#include <ctime>
#include <string>

class TZoneNineHoursAhead
{
public:
    TZoneNineHoursAhead()
    {
        const char *zone = std::getenv("TZ");
        FHadZone = zone != nullptr;
        if (zone)
            FSaved = zone;
        setenv("TZ", "JST-9", 1);
        tzset();
    }
    ~TZoneNineHoursAhead()
    {
        if (FHadZone)
            setenv("TZ", FSaved.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    TZoneNineHoursAhead(const TZoneNineHoursAhead &) = delete;
    TZoneNineHoursAhead &operator=(const TZoneNineHoursAhead &) = delete;

private:
    std::string FSaved;
    bool FHadZone = false;
};
