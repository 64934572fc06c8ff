/*
 * Builds and loads the zone file from the area source reader, the area file container and the base
 * class's reading and callbacks. CreateFile only writes the file and leaves the zones in memory
 * alone.
 */
#include "mtLLZFile.h"

#include "mtAreaSource.h"

#include <stdexcept>

TmtLLZFile::TmtLLZFile() = default;

TmtLLZFile::~TmtLLZFile() = default;

bool TmtLLZFile::CreateFile(const QString &ASourcePath, const QString &AFileName, bool AOverwrite)
{
    if (KeepsExistingFile(AFileName, AOverwrite))
        return false;
    DoCreateStatus(QStringLiteral("Reading \"%1\".").arg(ASourcePath));
    const std::vector<TLLZone> zones = ReadAreaSource(ASourcePath);
    DoCreateStatus(QStringLiteral("Writing %1 zones to \"%2\".").arg(zones.size()).arg(AFileName));
    areafile::WriteFile(AFileName, zones);
    DoCreateFileCompleted();
    return true;
}

bool TmtLLZFile::LoadFromFile(const QString &AFileName, bool)
{
    const QByteArray bytes = ReadFileBytes(AFileName);
    // Reading comes first so that a failed read keeps the current zones. The explicit UnLoad is
    // needed because SetFileName does nothing for an unchanged name, and a decoding failure would
    // then leave the old zones.
    UnLoad();
    SetFileName(AFileName);
    FLLZones = areafile::DecodeFile(AFileName, bytes);
    DoLoaded();
    return true;
}

void TmtLLZFile::UnLoad()
{
    FLLZones.clear();
}

TLLZone TmtLLZFile::GetLLZone(int AIndex) const
{
    if (AIndex < 0 || AIndex >= LLZoneCount())
        throw std::out_of_range("TmtLLZFile::GetLLZone: index out of range");
    return FLLZones[static_cast<std::size_t>(AIndex)];
}
