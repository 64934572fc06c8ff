#pragma once

// A layer binds one object source to the map, holds the presenters that draw
// the source's objects, decides by the view's altitude whether it is drawn
// and draws its objects bottom first with their titles. The layer store is
// the map's ordered list of layers (index 0 at the bottom) with the map's
// global presenters; it renders, finds layers by name and objects by
// position, title or ID, and keeps the selection.

#include "AtlasObjectSource.h"
#include "AtlasPresenter.h"
#include "AtlasProjectionModel.h"

#include <memory>
#include <optional>
#include <vector>

class TAtlasLayerStore;

enum TAtlasLayerState : std::uint8_t { lsValidMER = 0x1, lsValidSI = 0x2 };

class TAtlasLayer : public TAtlasRoot, public TAtlasSourceSubscriber
{
public:
    // Adds itself at the top of the map's layer store; the map must not be nil.
    explicit TAtlasLayer(TCustomAtlas4 *AGlobe);
    // Leaves the store and the object source.
    ~TAtlasLayer() override;
    TAtlasLayer(const TAtlasLayer &) = delete;
    TAtlasLayer &operator=(const TAtlasLayer &) = delete;

    QString ClassName() const override { return QStringLiteral("TAtlasLayer"); }
    QString PrintableClassName() const override { return QStringLiteral("TAtlasLayer"); }

    TCustomAtlas4 &Globe() const { return *FGlobe; }
    TAtlasLayerStore *ParentLayerStore() const { return FLayerStore; }
    void SetParentLayerStore(TAtlasLayerStore *AStore) { FLayerStore = AStore; }
    TAtlasPresenterStore &Presenters() const { return *FPresenters; }
    // Creates and attaches an empty source on first use.
    TAtlasObjectSource &Objects();
    TAtlasObjectSource *ObjectsIfAny() const { return FObjects; }
    void SetObjects(TAtlasObjectSource *ASource);

    bool Animated() const { return FbAnimated; }
    bool Enabled() const { return FbEnabled; }
    bool ShowTitles() const { return FbShowTitles; }
    bool Visible() const { return FbVisible; }
    bool NoInterrupt() const { return FbNoInterrupt; }
    void SetAnimated(bool AValue) { SetSwitch(FbAnimated, AValue); }
    void SetEnabled(bool AValue) { SetSwitch(FbEnabled, AValue); }
    void SetShowTitles(bool AValue) { SetSwitch(FbShowTitles, AValue); }
    void SetVisible(bool AValue) { SetSwitch(FbVisible, AValue); }
    void SetNoInterrupt(bool AValue) { SetSwitch(FbNoInterrupt, AValue); }
    std::int32_t ZoomMin() const { return FiZoomMin; }
    std::int32_t ZoomMax() const { return FiZoomMax; }
    void SetZoomMin(std::int32_t AValue) { SetValue(FiZoomMin, AValue); }
    void SetZoomMax(std::int32_t AValue) { SetValue(FiZoomMax, AValue); }
    TAtlasUnitTypes ZoomUnits() const { return FZoomUnits; }
    // Converts the zoom range so that it means the same altitudes.
    void SetZoomUnits(TAtlasUnitTypes AValue);
    std::int32_t LayerColorAdjustPercent() const { return FLayerColorAdjustPercent; }
    void SetLayerColorAdjustPercent(std::int32_t AValue) { SetValue(FLayerColorAdjustPercent, AValue); }
    TColor LayerColorAdjustTarget() const { return FLayerColorAdjustTarget; }
    void SetLayerColorAdjustTarget(TColor AValue) { SetValue(FLayerColorAdjustTarget, AValue); }
    // The own name, else the source's, else the class name.
    QString Name() const;
    void SetName(const QString &AName);
    std::int32_t Index() const;
    void SetIndex(std::int32_t AIndex);
    bool Modified() const { return FModified; }
    void *UserLayerObject() const { return FUserLayerObject; }
    void SetUserLayerObject(void *AObject) { FUserLayerObject = AObject; }
    std::uint8_t LayerState = 0;
    TMER LayerMER();

    virtual void Clear();
    virtual void RenderObjects();
    virtual void RenderTitle(TAtlasObject &AObject, TAtlasPresenter &APresenter);
    void Notify(TObjectSourceNotification ANotification, TAtlasObject *AObject) override;
    void ObjectSourceDetached(TAtlasObjectSource *ASource) override;
    // The zoom-range rule: whether the layer is drawn at the current altitude.
    virtual bool IsLayerMERVisible() const;
    virtual TAtlasObject *ObjectAtLL(const TPointLL &APoint);
    virtual TAtlasObject *ObjectAtXY(std::int32_t AX, std::int32_t AY);
    virtual TAtlasObject *ObjectByTitle(const QString &ATitle, TAtlasObject *AAfter);
    virtual TAtlasObject *ObjectByID(std::int32_t AID);
    virtual std::int32_t SelectedCount();
    TAtlasPresenter *FindPresenter(std::int32_t AID) const;
    TAtlasObjectStateSet UpdateObjectState(std::int32_t AIndex);

private:
    void SetSwitch(bool &AField, bool AValue);
    template <class T>
    void SetValue(T &AField, T AValue)
    {
        if (AField != AValue) {
            AField = AValue;
            FModified = true;
        }
    }
    void RenderOneObject(std::int32_t AIndex, TAtlasObjectStateSet AState, std::int32_t AAltitude);
    // The canvas's render window as the projection sees it, widened by how
    // far past their MERs shapes, and symbols and titles, may draw; none
    // while the whole canvas is drawn or the model cannot tell.
    struct TRenderWindows
    {
        TMERWindow Shapes;
        TMERWindow SymbolsAndTitles;
    };
    std::optional<TRenderWindows> RenderWindows() const;
    // Whether the object can leave no pixel in the render window.
    bool OutsideRenderWindow(std::int32_t AIndex, const std::optional<TRenderWindows> &AWindows) const;
    bool DrawsPastItsMER(std::int32_t AIndex, const TMER &AMER) const;
    // Each object's MER and overhang as the last render of the whole canvas
    // found them, and where its points fell then as offsets from the origin
    // when the model can tell: a render of part of the canvas comes only
    // after one of the whole with nothing but the origin changed since, and
    // looks them up here.
    struct TRenderIndexEntry
    {
        TMER MER;
        bool PastMER = false;
        std::optional<QRect> Bounds;
    };
    std::vector<TRenderIndexEntry> FRenderIndex;
    bool RenderAbandoned() const;

    TCustomAtlas4 *FGlobe = nullptr;
    TAtlasLayerStore *FLayerStore = nullptr;
    QString FsLayerName;
    TMER FLayerMER;
    std::unique_ptr<TAtlasPresenterStore> FPresenters;
    TAtlasObjectSource *FObjects = nullptr;
    bool FbAnimated = false;
    bool FbEnabled = true;
    bool FbShowTitles = true;
    bool FbVisible = true;
    bool FbNoInterrupt = false;
    std::int32_t FiZoomMin = 0;
    std::int32_t FiZoomMax = 0;
    TAtlasUnitTypes FZoomUnits = TAtlasUnitTypes::NauticalMile;
    void *FUserLayerObject = nullptr;
    bool FModified = false;
    std::int32_t FLayerColorAdjustPercent = 0;
    TColor FLayerColorAdjustTarget = 0x808080;
};

class TAtlasLayerStore
{
public:
    // Made with the global presenters: a point presenter -1, a poly presenter -2.
    explicit TAtlasLayerStore(TCustomAtlas4 &AGlobe);
    ~TAtlasLayerStore();
    TAtlasLayerStore(const TAtlasLayerStore &) = delete;
    TAtlasLayerStore &operator=(const TAtlasLayerStore &) = delete;

    TCustomAtlas4 &Globe() const { return FGlobe; }
    TAtlasPresenterStore &GlobalPresenters() const { return *FGlobalPresenters; }
    std::int32_t Count() const { return static_cast<std::int32_t>(FLayers.size()); }
    // Frees layers from the top until that many remain.
    void SetCount(std::int32_t ACount);
    // Raises EAtlasException for a bad index.
    TAtlasLayer &GetLayer(std::int32_t AIndex) const;

    // Takes ownership and puts the layer on top.
    void Add(TAtlasLayer *ALayer);
    // Takes the layer out without freeing it; the caller owns it then.
    void Remove(TAtlasLayer *ALayer);
    void Delete(TAtlasLayer *ALayer);
    void Move(std::int32_t AFrom, std::int32_t ATo);
    void Clear() { SetCount(0); }
    std::int32_t IndexOf(const TAtlasLayer *ALayer) const;
    std::int32_t IndexByName(const QString &AName) const;
    TAtlasLayer *LayerByName(const QString &AName) const;
    TMER LayerStoreMER() const;

    TAtlasObject *SelectedObject() const { return FSelectedObject; }
    void SetSelectedObject(TAtlasObject *AObject);
    TAtlasObject *GetSelected(std::int32_t AIndex) const;
    std::int32_t SelectedCount() const;
    // The selection holds no object that is going away.
    void ForgetObject(const TAtlasObject *AObject);

    TAtlasObject *ObjectAtLL(const TPointLL &APoint) const;
    TAtlasObject *ObjectAtXY(std::int32_t AX, std::int32_t AY) const;
    TAtlasObject *ObjectByTitle(const QString &ATitle, TAtlasObject *AAfter) const;
    TAtlasObject *ObjectByID(std::int32_t AID) const;
    void Render(bool AAnimated) const;

private:
    TCustomAtlas4 &FGlobe;
    std::vector<std::unique_ptr<TAtlasLayer>> FLayers;
    TAtlasObject *FSelectedObject = nullptr;
    std::unique_ptr<TAtlasPresenterStore> FGlobalPresenters;
};
