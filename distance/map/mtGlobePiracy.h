#pragma once

// The piracy area off Somalia: every polygon of the piracy file drawn in red
// whatever its class, a click text with the listed area's boundaries, and an
// icon that the views react to.

#include "mtGlobeAreaLayer.h"

#include <QImage>

class TmtGlobePiracy : public TmtGlobeAreaLayer
{
public:
    explicit TmtGlobePiracy(TmtGlobe &AGlobeModel);
    // Empties its three layers, which the map keeps otherwise.
    ~TmtGlobePiracy() override;

    void SetVisible(bool AValue) override;
    // The icon picture; only one given before the file path reaches the map.
    const QImage &PiracyImg() const { return FPiracyImg; }
    void SetPiracyImg(const QImage &AValue) { FPiracyImg = AValue; }

    void ObjectClickForPiracyArea(TAtlasObject *AGlobeObject) const;
    void ObjectClickForPiracyIcon(TAtlasObject *AGlobeObject) const;
    static QString PiracyText();

protected:
    void AddLayers() override;
    void AddPresenters() override;
    void LoadAreas() override;

private:
    void AddIcon() const;

    QImage FPiracyImg;
};
