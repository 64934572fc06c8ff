#pragma once

// The Joint War Committee's listed areas, red, with the listing of each area
// on click, and the JWC safety zone, green.

#include "mtGlobeStyledArea.h"

class TmtGlobeJWC : public TmtGlobeStyledArea
{
public:
    explicit TmtGlobeJWC(TmtGlobe &AGlobeModel);

    // The listing of the area of that index in the JWC file; empty for an
    // index the listing does not know.
    QString GetJWCDescription(int ADesNo) const;
    void ObjectClickForJWCArea(TAtlasObject *AGlobeObject) const;

protected:
    // The Russian area (index 12) follows the coast of Severnaya Zemlya
    // between its vertices 224 and 225.
    std::vector<TGeoPoint> OutlinePath(int AIndex, const TPolyData &APolygon) const override;
};

class TmtGlobeJWCSAFE : public TmtGlobeStyledArea
{
public:
    explicit TmtGlobeJWCSAFE(TmtGlobe &AGlobeModel);
};
