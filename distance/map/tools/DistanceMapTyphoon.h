#pragma once

// A typhoon track read from a small text file and drawn on the program's
// map as the map control draws one: the passed and forecast positions as
// pictures, the last one as a direction glyph coloured by its level, the
// track lines by intensity and the current position. The file has one
// record a line ("#" starts a comment):
//   name NAME
//   spot LON LAT YYYY-MM-DDTHH:MM LEVEL [base]   (UTC, in track order)
//   current LON LAT LEVEL                        (the estimated position now)

#include "mtTypesForGEO.h"

#include <QString>

#include <vector>

class TmtGlobe;

class TMapShotTyphoon
{
public:
    // False with AError set when the file does not read or a line is not a record.
    bool Load(const QString &AFileName, QString &AError);
    // The map keeps pointing at the records: this object must outlive the picture.
    void Draw(TmtGlobe &AMap);

private:
    std::vector<TmtSpot> FSpots;
    TmtSpot FCurrent;
    bool FHasCurrent = false;
    TmtTyphoon FTyphoon;
};
