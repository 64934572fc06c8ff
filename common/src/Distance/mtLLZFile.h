#pragma once

// The load-line-zone file "llz.dat": the seasonal and permanent zones of the
// International Convention on Load Lines, in the container of the area
// polygon files.

#include "mtAreaFile.h"
#include "mtDataFile.h"

#include <vector>

using TLLZone = TmtAreaRecord;

class TmtLLZFile : public TmtDataFile
{
public:
    TmtLLZFile();
    ~TmtLLZFile() override;

    bool CreateFile(const QString &ASourcePath, const QString &AFileName, bool AOverwrite) override;
    // Always the RC4 container, whatever AAES256Encrypt says. A missing file
    // raises "Cannot open file "<name>". " and changes nothing; a file that
    // does not decode raises and leaves no zones loaded.
    bool LoadFromFile(const QString &AFileName, bool AAES256Encrypt) override;
    void UnLoad() override;

    const std::vector<TLLZone> &LLZones() const { return FLLZones; }
    int LLZoneCount() const { return static_cast<int>(FLLZones.size()); }
    // Raises std::out_of_range outside 0 .. LLZoneCount() - 1.
    TLLZone GetLLZone(int AIndex) const;

private:
    std::vector<TLLZone> FLLZones;
};
