#pragma once

// The load line zones and seasonal areas: each zone of "llz.dat" an opaque
// pastel area by its zone class, 28 fixed labels, and the seasonal periods
// of a zone on click. The sea-ice layer goes just above the zones.

#include "mtGlobeAreaLayer.h"

class TmtGlobeLoadLineZone : public TmtGlobeAreaLayer
{
public:
    static constexpr int kZoneClasses = 22;

    explicit TmtGlobeLoadLineZone(TmtGlobe &AGlobeModel);

    // Both zone layers as the flag.
    void SetVisible(bool AValue) override;
    // The seasonal periods of a zone class; empty for a class without.
    QString GetLLZDescription(int AClassNo) const;
    void ObjectClickForLoadLineZone(TAtlasObject *AGlobeObject) const;
    // The brush colour of the zones of a class.
    static TColor ZoneColor(int AClassNo);

protected:
    void AddLayers() override;
    void AddPresenters() override;
    void LoadAreas() override;
};
