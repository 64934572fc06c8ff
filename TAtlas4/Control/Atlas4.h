#pragma once

// The map control: a widget that owns one map's layers, projection and
// canvas (through TCustomAtlas4), keeps the static map in the canvas's
// off-screen image and paints from it, raises the map's events, keeps the
// memory of loaded objects under a capacity and shades the night side.
//
// One paint: when the kept image is stale, the background, the surface, the
// graticule behind, the static layers bottom first, the graticule in front
// and the render event go into the off-screen image; every paint then copies
// that image, draws the zoom rectangle and the animated layers, raises the
// paint event and runs the cache check.
//
// A drag with goInterruptable set stops a long render: the layer loop looks
// at the abort flag every 256 objects, and the control sets it there when the
// pointer has moved since the paint began, so that the next paint, which the
// abandoned one asks for, renders afresh from the new view.

#include "AtlasAttributes.h"
#include "AtlasKeptPicture.h"
#include "AtlasObjectSource.h"
#include "CustomAtlas4.h"

#include <QImage>
#include <QWidget>

#include <optional>
#include <vector>

class TAtlasLayer;

enum class TAtlasMouseButton : std::uint8_t { mzbLeft, mzbRight, mzbMiddle, mzbNone };
enum class TGraticuleDraw : std::uint8_t { gdNone, gdBehind, gdInFront };
enum class TScrollStyle : std::uint8_t { ssNone, ssHorizontal, ssVertical, ssBoth };
enum class TGreatCircle : std::uint8_t { gcShortest, gcLongest, gcCircle };
// What a click on a scroll bar asks for.
enum class TScrollCode : std::uint8_t { LineUp, LineDown, PageUp, PageDown, ThumbTrack, Other };

// A scroll bar's range, page and position in globe units.
struct TScrollInfo
{
    std::int32_t Min = 0;
    std::int32_t Max = 0;
    std::int32_t Page = 0;
    std::int32_t Position = 0;
    std::int32_t TrackPosition = 0;
    bool Enabled = false;
};

inline QString TAtlasVersion()
{
    return QStringLiteral("4.08");
}

class TAtlas4 : public QWidget, public TCustomAtlas4
{
public:
    explicit TAtlas4(QWidget *AParent = nullptr);
    ~TAtlas4() override;

    // --- TCustomAtlas4 ---
    std::int32_t NextMRU() override { return ++FCacheMRU; }
    std::int64_t CacheUsedDelta(std::int64_t ADelta) override;
    bool ProgressMessage(TProgressMessage AKind, const QString &AMessage) override;
    QString ResolveFilename(const QString &AFilename) override;
    void Notify(TAtlasNotification ANotification, TAtlasRoot *AObject) override;
    QString DataDirectory() const override { return FDataDirectory; }
    void SetDataDirectory(const QString &AFolder);
    TSaveMetaDataLocation SaveMetaDataLocation() const override { return FSaveMetaDataLocation; }
    void SetSaveMetaDataLocation(TSaveMetaDataLocation AValue) { FSaveMetaDataLocation = AValue; }
    bool SameDevicePoint(const TPointLL &A, const TPointLL &B) const override;
    void SetGlobeOptions(TAtlasOptionsSet AOptions) override;
    std::int32_t MaxTextHeight() const override;
    std::int32_t MinTextHeight() const override;
    void SetMaxTextHeight(std::int32_t AValue) { FiMaxTextHeight = AValue; }
    void SetMinTextHeight(std::int32_t AValue) { FiMinTextHeight = AValue; }
    void SetViewRect(const TRect &ARect) override;
    std::int32_t ClientWidth() const override { return width(); }
    std::int32_t ClientHeight() const override { return height(); }
    bool Loading() const override { return false; }
    void RedrawLayers() override;
    void UpdateScrollBars() override;
    void LocateToLL(std::int32_t ALong, std::int32_t ALat) override;
    void ShowProgressiveImage() override;
    void InvalidateWindow() override { update(); }
    bool PollPaintAbort() override;

    // --- properties ---
    void SetGraticuleLongitudeStep(std::int32_t AValue);
    void SetGraticuleLatitudeStep(std::int32_t AValue);
    TGraticuleDraw GraticuleDrawMode() const { return FGraticuleDraw; }
    void SetGraticuleDrawMode(TGraticuleDraw AValue);
    TAtlasPen &GraticulePen() const { return *FGraticulePen; }
    TColor Color() const { return FBackgroundColor; }
    void SetColor(TColor AColor);
    TColor SurfaceColor() const { return FSurfaceColor; }
    void SetSurfaceColor(TColor AColor);
    const QImage &BackgroundImage() const { return FBackgroundImage; }
    void SetBackgroundImage(const QImage &AImage);
    std::int32_t CacheCapacity() const { return FCacheCapacity; }
    void SetCacheCapacity(std::int32_t AKilobytes) { FCacheCapacity = AKilobytes; }
    std::int64_t CacheMemoryUsed() { return ObjectCache().UsedBytes(); }
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle AValue) { FScrollBars = AValue; }
    const TScrollInfo &HorizontalScroll() const { return FHorizontal; }
    const TScrollInfo &VerticalScroll() const { return FVertical; }
    TAtlasMouseButton MouseZoomButton = TAtlasMouseButton::mzbRight;
    TAtlasMouseButton MouseSelectButton = TAtlasMouseButton::mzbLeft;
    TAtlasMouseButton MouseRotateButton = TAtlasMouseButton::mzbLeft;
    const std::vector<TAtlasObjectSource *> &ObjectSources() const { return FObjectSources; }
    bool RedrawPending() const { return FbRedrawLayers; }
    bool Zooming() const { return FbZooming; }
    QRect ZoomRect() const { return FZoomRect; }

    // --- rendering ---
    // The paint pipeline onto any painter of the control's size; the
    // widget's own paint hands it the window.
    void PaintTo(QPainter &ATarget);
    virtual void RenderBackground();
    virtual void RenderGraticule();
    virtual void RenderLayers();
    // A new image of the whole map at the control's size, the animated
    // layers included; the live view and the kept image stay as they are.
    QImage GetBitmap();

    // --- cache ---
    std::int64_t UpdateTotalMemoryInUse();
    std::int64_t ReduceCacheMemory(std::int64_t ATargetSize);

    // --- view ---
    void GetPOZ(TAtlasPOZ &APOZ) const;
    void SetPOZ(const TAtlasPOZ &APOZ);
    void LocateToObject(TAtlasObject *AObject);
    void PanViewXY(std::int32_t AX, std::int32_t AY);
    void Scroll(Qt::Orientation AOrientation, TScrollCode ACode, std::int32_t ATrackPosition = 0);
    std::int32_t GlobeUnitsFrom(long double AValue, TAtlasUnitTypes AUnits) const;
    long double GlobeUnitsTo(std::int32_t AValue, TAtlasUnitTypes AUnits) const;
    void Clear();

    // --- drawing operations, with the canvas's current pen, brush and font ---
    void RenderPolygon(const std::vector<TPointLL> &APoints);
    void RenderPolyLine(const std::vector<TPointLL> &APoints);
    void RenderLine(const TPointLL &AFromLL, const TPointLL &AToLL, std::int32_t ASteps, bool AUseGDIPlus) override;
    void RenderGreatCircleLine(const TPointLL &AFromLL, const TPointLL &AToLL, TGreatCircle ACircleType,
                               bool AUseGDIPlus);
    void RenderCircle(const TPointLL &APointLL, std::int32_t ARadius, std::int32_t ASteps);
    void RenderTextOut(std::int32_t ALong, std::int32_t ALat, const QString &AText, TAtlasUnitTypes AFontUnit);
    // Shades the night side into the off-screen image; returns the sub-solar point.
    TPointLL RenderDIBShadow(double AGMTDateTime, TColor AColorNight, TColor AColorTwilight, std::int32_t ADensity);
    // The same with solid colours set pixel by pixel.
    TPointLL RenderShadow(double AGMTDateTime, TColor AColorNight, TColor AColorTwilight, std::int32_t ADensity);

    // --- events ---
    std::function<void(TAtlas4 *, TAtlasLayer *)> OnLayerCreate, OnLayerFree;
    std::function<void(TAtlas4 *, TAtlasObjectSource *)> OnObjectSourceCreate, OnObjectSourceActiveChange,
        OnObjectSourceFree;
    std::function<void(TAtlas4 *, TAtlasObject *)> OnObjectFree, OnObjectSelectChange, OnObjectClick;
    std::function<void(TAtlas4 *)> OnRender, OnPaint, OnPaintGraticule, OnReduceCacheMemory;
    std::function<void(TAtlas4 *, TProgressMessage, const QString &, bool &)> OnProgress;
    std::function<void(TAtlas4 *, QString &, bool &)> OnFileNotFound;
    std::function<void(TAtlas4 *, QString &)> OnDirectoryNotFound;

    virtual void DoOnZoomed(TAtlas4 *ASender);
    virtual void DoOnObjectClick(TAtlas4 *ASender, TAtlasObject *AObject);
    virtual void DoOnRender(TAtlas4 *ASender);

protected:
    void paintEvent(QPaintEvent *AEvent) override;
    void resizeEvent(QResizeEvent *AEvent) override;
    void mousePressEvent(QMouseEvent *AEvent) override;
    void mouseMoveEvent(QMouseEvent *AEvent) override;
    void mouseReleaseEvent(QMouseEvent *AEvent) override;
    void changeEvent(QEvent *AEvent) override;

private:
    void RenderStatic();
    // Moves the kept picture of the layers when only the projection origin
    // moved since it was rendered, and renders the strips it uncovers, which
    // it returns; none when the layers must be rendered whole.
    std::optional<std::vector<QRect>> MoveKeptLayers();
    // Runs a step whose redraw requests only move the view.
    void WhileMovingView(const std::function<void()> &AStep);
    void RenderLayersIn(const std::vector<QRect> &AStrips);
    // While only a strip of the canvas is drawn: the strip widened by the
    // pen, and whether a line with this MER, or the line whose MER
    // VisibleMER has just tested, can leave no pixel in it.
    QRect LineRenderWindow() const;
    bool LineOutsideRenderWindow(const TMER &AMER) const;
    bool TestedLineOutsideRenderWindow() const;
    void RaiseWithFreshDC(const std::function<void(TAtlas4 *)> &AHandler);
    bool PointerMovedDuringPaint() const;
    bool ButtonIs(Qt::MouseButton AButton, TAtlasMouseButton AWanted) const;
    void RenderPointChain(const std::vector<TPointLL> &APoints, bool AClosed);
    TPointLL Shade(double AGMTDateTime, TColor AColorNight, TColor AColorTwilight, std::int32_t ADensity, bool ABlend);
    void UpdateVerticalScroll(bool &AStopped);
    void UpdateHorizontalScroll();
    QString ResolveInFolder(const QString &AFilename) const;

    QImage FBackgroundImage;
    std::unique_ptr<TAtlasBrush> FGlobeBrush;
    std::unique_ptr<TAtlasPen> FGlobePen;
    std::unique_ptr<TAtlasFont> FGlobeFont;
    std::unique_ptr<TAtlasPen> FGraticulePen;
    TSaveMetaDataLocation FSaveMetaDataLocation = TSaveMetaDataLocation::smdInDataDirectory;
    TColor FSurfaceColor = 0xFFFF00;
    TColor FBackgroundColor = clBlack;
    TGraticuleDraw FGraticuleDraw = TGraticuleDraw::gdBehind;
    TScrollStyle FScrollBars = TScrollStyle::ssBoth;
    TScrollInfo FHorizontal;
    TScrollInfo FVertical;
    bool FbRotating = false;
    bool FbZooming = false;
    QRect FZoomRect;
    TPointLL ptRotate;
    std::vector<TAtlasObjectSource *> FObjectSources;
    QString FDataDirectory;
    std::int32_t FCacheMRU = 0;
    std::int32_t FCacheCapacity = 10240;
    std::int32_t FiMaxTextHeight = 0;
    std::int32_t FiMinTextHeight = 5;
    bool FbRedrawLayers = true;
    // Something other than the origin changed since the layers were kept;
    // set by every redraw request except those of a pan.
    bool FbLayersChanged = true;
    bool FbMovingView = false;
    TAtlasKeptPicture FKeptLayers;
    bool bPainting = false;
    bool bDestroying = false;
    QPoint FPointerAtPaint;
};
