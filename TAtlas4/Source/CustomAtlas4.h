#pragma once

// What layers, object sources, presenters, the projection, the canvas and the
// drawing attributes call on their map without knowing the map control
// itself. The map control derives from this and answers the operations;
// engine units below the control hold a non-owning pointer or reference to
// it. The base owns the objects every map has: the canvas, the projection,
// the pens and brushes for selected and back-face drawing, and this map's own
// device-point buffers.

#include "AtlasDevicePoints.h"
#include "AtlasObjectCache.h"
#include "AtlasRoot.h"
#include "AtlasSysUtils.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class TAtlasBrush;
class TAtlasCanvas;
class TAtlasLayer;
class TAtlasLayerStore;
class TAtlasObject;
class TAtlasPen;
class TAtlasProjection;
class TTextureData;

// Sent by layers and object sources to their map.
enum class TAtlasNotification : std::uint8_t {
    gnLayerCreate,
    gnLayerFree,
    gnObjectSourceCreate,
    gnObjectSourceActiveChange,
    gnObjectSourceFree,
    gnObjectFree,
    gnObjectSelectChange,
};

// Where object sources keep their metadata cache files; smdDiscard: nowhere.
enum class TSaveMetaDataLocation : std::uint8_t {
    smdInDataDirectory,
    smdWithDataFile,
    smdWithExeFile,
    smdDiscard,
};

enum TAtlasOptions : std::uint16_t {
    goCache3DPoints = 0x1,
    goDoubleBuffered = 0x2,
    goInterruptable = 0x4,
    goMultiSelect = 0x8,
    goTransparentGlobe = 0x10,
    goTransparentBackground = 0x20,
    goConstantScaleOnResize = 0x40,
    goFixedCenterXYOnResize = 0x80,
};
using TAtlasOptionsSet = std::uint16_t;

// An event handler; the sender comes first, as with every event of the engine.
using TAtlasNotifyEvent = std::function<void(void *ASender)>;

class TCustomAtlas4
{
public:
    TCustomAtlas4();
    virtual ~TCustomAtlas4();
    TCustomAtlas4(const TCustomAtlas4 &) = delete;
    TCustomAtlas4 &operator=(const TCustomAtlas4 &) = delete;

    // Increments and returns the most-recently-used stamp.
    virtual std::int32_t NextMRU() = 0;
    // The loaded objects that may be unloaded again, in the order of their
    // stamps; sources keep it as they load, hand out and delete objects.
    TAtlasObjectCache &ObjectCache() { return FObjectCache; }
    // Adds delta bytes to the memory held by loaded objects, applies the
    // cache capacity and returns the new total.
    virtual std::int64_t CacheUsedDelta(std::int64_t ADelta) = 0;
    // Hands a progress message to the map's progress event; true when the
    // event asks to abort.
    virtual bool ProgressMessage(TProgressMessage AKind, const QString &AMessage) = 0;
    // The name of an existing file for a data file name, or an empty string.
    virtual QString ResolveFilename(const QString &AFilename) = 0;
    virtual void Notify(TAtlasNotification ANotification, TAtlasRoot *AObject) = 0;
    // The folder in which data files are looked up; ends with a path
    // delimiter when not empty.
    virtual QString DataDirectory() const = 0;
    virtual TSaveMetaDataLocation SaveMetaDataLocation() const = 0;
    // Whether the projection puts both points on the same device pixel.
    virtual bool SameDevicePoint(const TPointLL &A, const TPointLL &B) const = 0;

    TAtlasCanvas &GlobeCanvas() const { return *FGlobeCanvas; }
    TAtlasProjection &Projection() const { return *FProjection; }
    TAtlasPen &SelectedPen() const { return *FSelectedPen; }
    TAtlasBrush &SelectedBrush() const { return *FSelectedBrush; }
    TAtlasPen &TransparentPen() const { return *FTransparentPen; }
    TAtlasBrush &TransparentBrush() const { return *FTransparentBrush; }
    // The surface texture; empty unless a texture was loaded.
    TTextureData &BackgroundTextureMap() const { return *FBackgroundTextureMap; }
    TDevicePointBuffer &PointBuffer() { return FPointBuffer; }
    TDevicePointBuffer &ClipBuffer() { return FClipBuffer; }

    TAtlasOptionsSet GlobeOptions() const { return FGlobeOptions; }
    virtual void SetGlobeOptions(TAtlasOptionsSet AOptions) = 0;
    std::int32_t GraticuleLongitudeStep() const { return FiLongitudeStep; }
    std::int32_t GraticuleLatitudeStep() const { return FiLatitudeStep; }
    virtual std::int32_t MaxTextHeight() const = 0;
    virtual std::int32_t MinTextHeight() const = 0;
    const TRect &ViewRect() const { return FViewRect; }
    // A zoom request: the view is scaled so that the rectangle fills it.
    virtual void SetViewRect(const TRect &ARect) = 0;
    // Keeps the view's extent after the projection changed its scale.
    void StoreViewRect(const TRect &ARect) { FViewRect = ARect; }

    virtual std::int32_t ClientWidth() const = 0;
    virtual std::int32_t ClientHeight() const = 0;
    // True while the control is being set up from its stored form; events
    // stay silent then.
    virtual bool Loading() const = 0;

    virtual void RedrawLayers() = 0;
    virtual void UpdateScrollBars() = 0;
    virtual void LocateToLL(std::int32_t ALong, std::int32_t ALat) = 0;
    virtual void RenderLine(const TPointLL &AFromLL, const TPointLL &AToLL, std::int32_t ASteps, bool AUseGDIPlus) = 0;

    // The map's layers, bottom first, and its global presenters. A map that
    // is going away holds no layer store any more.
    TAtlasLayerStore &Layers() const { return *FLayerStore; }
    bool HasLayerStore() const { return FLayerStore != nullptr; }
    // Puts a new layer on top of the store, then tells the map.
    void LayerCreated(TAtlasLayer *ALayer);
    // Tells the map, then takes the layer out of the store.
    void LayerFreed(TAtlasLayer *ALayer);
    // Milliseconds between progressive screen updates of a long render; 0 none.
    std::int32_t PeriodicUpdateTime() const { return FPeriodicUpdateTime; }
    void SetPeriodicUpdateTime(std::int32_t AValue) { FPeriodicUpdateTime = AValue; }
    // Shows the partly rendered off-screen image during a long render.
    virtual void ShowProgressiveImage() {}
    // Repaints the window from the kept image without rendering the layers.
    virtual void InvalidateWindow() {}

    // Set while the running paint is to be abandoned; layers stop at their
    // next check.
    bool PaintAbort = false;
    // Asked by the layer loop at its checks; a map may set PaintAbort here.
    virtual bool PollPaintAbort() { return PaintAbort; }

    TAtlasNotifyEvent OnZoomed;
    TAtlasNotifyEvent OnPanned;
    // Raised each time an object source loads an object from its data.
    std::function<void(TCustomAtlas4 *ASender, TAtlasObject *AObject)> OnObjectCreate;
    // Draws objects that have no presenter.
    std::function<void(TCustomAtlas4 *ASender, TAtlasObject *AObject, TAtlasObjectStateSet AState)> OnObjectRender;

protected:
    TAtlasOptionsSet FGlobeOptions = goCache3DPoints | goDoubleBuffered;
    std::int32_t FiLatitudeStep = 15;
    std::int32_t FiLongitudeStep = 15;
    TRect FViewRect;
    std::int32_t FPeriodicUpdateTime = 0;

    // Frees every layer while the derived map can still answer; derived
    // destructors call it first.
    void DestroyLayerStore();

private:
    // First, so that it outlives every object the layers and sources free.
    TAtlasObjectCache FObjectCache;
    TDevicePointBuffer FPointBuffer;
    TDevicePointBuffer FClipBuffer;
    std::unique_ptr<TAtlasCanvas> FGlobeCanvas;
    std::unique_ptr<TAtlasPen> FSelectedPen;
    std::unique_ptr<TAtlasBrush> FSelectedBrush;
    std::unique_ptr<TAtlasPen> FTransparentPen;
    std::unique_ptr<TAtlasBrush> FTransparentBrush;
    std::unique_ptr<TTextureData> FBackgroundTextureMap;
    std::unique_ptr<TAtlasProjection> FProjection;
    std::unique_ptr<TAtlasLayerStore> FLayerStore;
};
