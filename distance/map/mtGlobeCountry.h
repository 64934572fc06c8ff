#pragma once

// The land areas of the base map: the countries in two levels of detail
// ("Country" from the assigned world file, "Country_L1" from its level-1
// file beside it), each country coloured by its colour group, and
// Antarctica in the same two levels. Which level shows is decided by the
// altitude after every zoom.

#include <QString>

#include <cstdint>

class TmtGlobe;

class TmtGlobeCountry
{
public:
    explicit TmtGlobeCountry(TmtGlobe &AOwner);

    QString FilePath() const { return FFilePath; }
    // Builds both country layers, seven colour-group presenters each, and
    // loads the two levels; puts the area-text layers of local ECAs and load
    // line zones just above "Country". A blank path or a missing file does nothing.
    void SetFilePath(const QString &AValue);
    bool Visible() const { return FVisible; }
    // Shows or hides "Country" only.
    void SetVisible(bool AValue);
    QString FilePathForAntarctica() const { return FFilePathForAntarctica; }
    // Builds "Antarctica" and "Antarctica_L1" with one presenter each and
    // loads the two levels; a blank path does nothing.
    void SetFilePathForAntarctica(const QString &AValue);

    // The colour group (1 to 7) of a country by the record number the
    // shapefile reader gives it.
    static std::int32_t ColourGroupOf(std::int32_t AObjectID);

private:
    TmtGlobe &FGlobeModel;
    QString FFilePath;
    bool FVisible = true;
    QString FFilePathForAntarctica;
};
