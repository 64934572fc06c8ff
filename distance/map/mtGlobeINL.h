#pragma once

// The navigating limits (INL) worldwide and in the St. Lawrence and Great Lakes
// waters.

#include "mtGlobeLimitArea.h"

class TmtGlobeINL : public TmtGlobeLimitArea
{
public:
    explicit TmtGlobeINL(TmtGlobe &AGlobeModel);

    // Also switches the overlay of US waters.
    void SetVisible(bool AValue) override;
    QString GetINLDescription(int ADesNo) const { return Description(ADesNo); }
    void ObjectClickForINLArea(TAtlasObject *AGlobeObject) const { ShowLimit(AGlobeObject); }

protected:
    QString ListedDescription(int ADesNo) const override;
    // The limit of index 14 starts at its last vertex and leaves out the
    // edge into it.
    std::vector<TGeoPoint> OutlinePath(int AIndex, const TPolyData &APolygon) const override;
};

class TmtGlobeINLInUSA : public TmtGlobeLimitArea
{
public:
    explicit TmtGlobeINLInUSA(TmtGlobe &AGlobeModel);

    void SetVisible(bool AValue) override;
    QString GetINLInUSADescription(int ADesNo) const { return Description(ADesNo); }
    void ObjectClickForINLInUSAArea(TAtlasObject *AGlobeObject) const { ShowLimit(AGlobeObject); }

protected:
    QString ListedDescription(int ADesNo) const override;
};
