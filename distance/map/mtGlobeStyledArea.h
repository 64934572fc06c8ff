#pragma once

// An area overlay whose whole difference from the others is a description:
// its own polygon file loaded as IMO areas (mode 2), one area presenter and
// one label presenter, each polygon drawn by the presenter named by a prefix
// (and the polygon's class number, for overlays drawn by class) with its
// index in the file as title, and fixed labels. The war-risk, safety-zone
// and limit overlays are these with a style each and, some, a click text or
// an outline of their own.

#include "mtGlobeAreaLayer.h"
#include "mtPGNFile.h"

#include <optional>

class TAtlasObject;

struct TmtAreaLayerStyle
{
    QString AreaLayer;
    QString TextLayer;
    // The presenter made, and the name by which a polygon looks one up.
    QString PresenterName;
    QString PresenterPrefix;
    bool PresenterByClass = true;
    TColor AreaColor = clBlack;
    std::uint8_t BrushAlpha = TmtGlobeAreaLayer::kAreaBrushAlpha;
    TColor LabelColor = clBlack;
    bool LabelBold = false;
    std::vector<TmtAreaLabel> Labels;
    // Labels only when the file's last polygon has this class; none: always.
    std::optional<qint32> LabelClassNo;
};

class TmtGlobeStyledArea : public TmtGlobeAreaLayer
{
public:
    TmtGlobeStyledArea(TmtGlobe &AGlobeModel, bool AVisible, TmtAreaLayerStyle AStyle);
    ~TmtGlobeStyledArea() override;

    // Both layers as the flag.
    void SetVisible(bool AValue) override;

protected:
    void AddLayers() override;
    void AddPresenters() override;
    void LoadAreas() override;
    // The points whose rhumb lines make the polygon's outline.
    virtual std::vector<TGeoPoint> OutlinePath(int AIndex, const TPolyData &APolygon) const;
    virtual QString NoPresenterText(qint32 AClassNo) const;

    const TmtAreaLayerStyle &Style() const { return FStyle; }
    void ShowLayers(bool AVisible) const;
    // The hint after a click on one of the areas: the description of the
    // polygon number that is the object's title, or else the title itself.
    void ShowDescription(TAtlasObject *AGlobeObject, const std::function<QString(int)> &ADescription) const;

private:
    TmtAreaLayerStyle FStyle;
};
