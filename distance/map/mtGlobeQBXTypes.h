#pragma once

// The records that the QBX market layer's map objects carry: a card's named
// position (TGeoPointForPositionName, shared with the rest of the program), a
// port as a card names it, and a country with its position on the map. The
// layer owns them; the objects only point at them.

#include "mtTypesForGlobe.h"

#include <QString>

#include <cstdint>

struct TmtQBXPortPoint
{
    std::int32_t ID = 0;
    std::int32_t WPID = 0;
    QString Name;
    QString CountryName;
    QString UNCODE;
    QString HXCODE;
    QString CountryCode2;
    double TimeZone = 0.0;
    std::int32_t Priority = 0;
    double Longitude = 0.0;
    double Latitude = 0.0;
    char NameType = 0;
    QString Remark;
};

struct TmtQBXCountryPoint
{
    QString Name;
    QString Code2;
    std::int32_t PortCount = 0;
    double Longitude = 0.0;
    double Latitude = 0.0;
};
