#pragma once

// Finding the port that a vessel's reported destination names.

#include "mtPTDFile.h"

#include <QString>

#include <cstdint>

class TmtPortUtils
{
public:
    TmtPortUtils() = delete;

    // A destination text names a port by its name or its UN code; of a
    // route text such as "CNSHA>JPTYO" only the part after the last ">"
    // counts, and it is tried as given and then without blanks. The first
    // port of the file's name order that matches, letter case ignored.
    static bool TryParsePort(const QString &APortString, const TmtPTDFile *APTDFile, PPTD_PORT &AResultPTDPort);
    // The first port, in the file's name order, of the way point; ids below 1 name none.
    static bool TryParsePort(std::int32_t AWPID, const TmtPTDFile *APTDFile, PPTD_PORT &AResultPTDPort);
};
