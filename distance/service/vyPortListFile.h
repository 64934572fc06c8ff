#pragma once

// The user's own port lists. A "PPL" file is the port-list dataset (one
// string field "PortInfo" of 50 characters) saved with one record per entry,
// whose value is the Base64 text of the UTF-8 bytes of a port code: "@" and
// the ID of a port, "#" and the WPID of a routing point, "!" latitude "_"
// longitude of any other place (a custom port by its position). A "PLT" file
// is the older form: bare little-endian int32 port ids.
//
// A list is read whole before it is handed out, so that one naming a port
// the port data does not know, holding more ports than a table, or damaged
// or cut short, is refused as a whole and the table it was meant for stays
// as it was. Writing refuses an entry that a list cannot give back as it was
// (an area, a code too long for the field) before the old file is touched.
// Both raise EmtException of level mteElWarn.
//
// User-interface thread only.

#include "MemData.h"
#include "vyTypes.h"

#include <QString>

#include <memory>
#include <vector>

class TmtPTDFile;

class TvyPortListFile
{
public:
    using TPortDataArray = std::vector<std::shared_ptr<IvyPortData>>;

    // The one field of the port-list dataset, which its owner defines.
    static constexpr char kPortInfoField[] = "PortInfo";
    static constexpr int kPortInfoSize = 50;

    TvyPortListFile() = delete;

    // The entries of a "PPL" or "PLT" file (the ending in any letter case),
    // at most AMaxCount of them; a file of another ending gives none. A
    // position equal to one of ACustomPorts comes back as that custom port.
    // AMemData is left empty.
    static TPortDataArray Read(const QString &AFileName, plat::MemData &AMemData, const TmtPTDFile &APTDFile,
                               const std::vector<TvyrCustomPort> &ACustomPorts, int AMaxCount);
    // Writes the entries with a name as a "PPL" file; AMemData is left empty.
    // A file that cannot be written raises EmtDataError; the old one then stands.
    static void Write(const QString &AFileName, plat::MemData &AMemData, const TPortDataArray &AEntries);
};
