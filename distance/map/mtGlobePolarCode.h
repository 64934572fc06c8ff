#pragma once

// The boundary of the polar code areas: a navy line round each area, drawn
// as a closed ring, above the navigating limits.

#include "mtGlobeStyledArea.h"

class TmtGlobePolarCode : public TmtGlobeStyledArea
{
public:
    explicit TmtGlobePolarCode(TmtGlobe &AGlobeModel);

    void SetVisible(bool AValue) override;
    void ObjectClickForPolarCode(TAtlasObject *AGlobeObject) const;

protected:
    void AddPresenters() override;
    // The edge from the last vertex to the first, then the file's edges, so
    // that the open line closes.
    std::vector<TGeoPoint> OutlinePath(int AIndex, const TPolyData &APolygon) const override;
    QString NoPresenterText(qint32 AClassNo) const override;
};
