/*
 * Runs the map control's life cycle, notifications, properties, painting and object cache. Display
 * setters store a value and call RedrawLayers, which marks the off-screen image stale and
 * schedules a paint. PaintTo then brings that image up to date, either by shifting the kept
 * picture and rendering the uncovered strips or by rendering it whole, and copies it to the target
 * before drawing the animated layers. A paint that ends without abort or exception finishes with
 * the cache check, which unloads the least recently used objects once the capacity is passed.
 * Layers, sources and objects report through Notify, which also keeps the list of sources.
 */
#include "Atlas4.h"

#include "AtlasCanvas.h"
#include "AtlasLayer.h"
#include "AtlasProjection.h"
#include "AtlasProjectionModel.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

TAtlas4::TAtlas4(QWidget *AParent) : QWidget(AParent)
{
    // Qt need not clear the widget before a paint event, since PaintTo covers it with the
    // off-screen image; clearing would only add flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, move events arrive only while a mouse button is held.
    setMouseTracking(false);
    resize(150, 150);
    FGraticulePen = std::make_unique<TAtlasPen>();
    FGraticulePen->Define(clSilver, TPenStyle::psSolid, 0, TAtlasUnitTypes::Pixel);
    FGlobePen = std::make_unique<TAtlasPen>();
    FGlobeBrush = std::make_unique<TAtlasBrush>();
    FGlobeBrush->Define(FSurfaceColor, TAtlasBrushStyle::bsSolid);
    FGlobeFont = std::make_unique<TAtlasFont>();
    FGlobeFont->Define(QStringLiteral("Arial"), clBlack, 9, TAtlasUnitTypes::NauticalMile, 0, {});
    SetStreamVersion(0x405);
    GlobeCanvas().SizeBMP(width(), height(), GlobeCanvas().ScreenPixelsPerInch());
}

// Layers go first, while this control still answers their notifications;
// the sources still listed are the control's to free.
TAtlas4::~TAtlas4()
{
    DestroyLayerStore();
    bDestroying = true;
    while (!FObjectSources.empty()) {
        TAtlasObjectSource *source = FObjectSources.back();
        // Taken off the list before the delete, so a free notification sent during destruction
        // finds nothing to erase and the loop never reads a deleted pointer.
        FObjectSources.pop_back();
        delete source;
    }
}

// --- notifications ----------------------------------------------------------

void TAtlas4::Notify(TAtlasNotification ANotification, TAtlasRoot *AObject)
{
    // Without a layer store there is nothing to redraw, so only the list of sources is kept right
    // and no event is raised.
    if (!HasLayerStore()) {
        if (ANotification == TAtlasNotification::gnObjectSourceFree)
            std::erase(FObjectSources, static_cast<TAtlasObjectSource *>(AObject));
        return;
    }
    auto *layer = dynamic_cast<TAtlasLayer *>(AObject);
    auto *source = dynamic_cast<TAtlasObjectSource *>(AObject);
    auto *object = dynamic_cast<TAtlasObject *>(AObject);
    // A failed cast gives null, so a handler runs only when it is set and the object is of the
    // kind it expects.
    auto raise = [this](const auto &AHandler, auto *AArgument) {
        if (AHandler && AArgument != nullptr)
            AHandler(this, AArgument);
    };
    switch (ANotification) {
    case TAtlasNotification::gnLayerCreate:
        raise(OnLayerCreate, layer);
        break;
    case TAtlasNotification::gnLayerFree:
        raise(OnLayerFree, layer);
        break;
    case TAtlasNotification::gnObjectSourceCreate:
        FObjectSources.push_back(source);
        raise(OnObjectSourceCreate, source);
        break;
    case TAtlasNotification::gnObjectSourceActiveChange:
        raise(OnObjectSourceActiveChange, source);
        break;
    case TAtlasNotification::gnObjectSourceFree:
        // The event comes before the removal, so a handler still finds the source in
        // ObjectSources.
        if (!bDestroying)
            raise(OnObjectSourceFree, source);
        std::erase(FObjectSources, source);
        break;
    case TAtlasNotification::gnObjectFree:
        // The layers let go of the object before the handler runs, so the handler cannot meet it
        // again through them.
        Layers().ForgetObject(object);
        raise(OnObjectFree, object);
        break;
    case TAtlasNotification::gnObjectSelectChange:
        raise(OnObjectSelectChange, object);
        break;
    }
    RedrawLayers();
}

void TAtlas4::RedrawLayers()
{
    // Two flags with different reach: this one says the off-screen image is stale, FbLayersChanged
    // that more than the origin changed. While FbMovingView is set only the first is raised, which
    // lets MoveKeptLayers shift the old picture instead of rendering it whole. The update call
    // only schedules a paint, so several requests in a row end in one.
    FbRedrawLayers = true;
    if (!FbMovingView)
        FbLayersChanged = true;
    update();
}

void TAtlas4::Clear()
{
    Layers().Clear();
}

// --- properties -------------------------------------------------------------

void TAtlas4::SetGlobeOptions(TAtlasOptionsSet AOptions)
{
    // The background image is dropped only when the option goes from set to clear; setting it, or
    // leaving it clear, keeps the image.
    const bool wasTransparent = FGlobeOptions & goTransparentBackground;
    if (wasTransparent && !(AOptions & goTransparentBackground))
        FBackgroundImage = QImage();
    FGlobeOptions = AOptions;
    UpdateScrollBars();
    RedrawLayers();
}

void TAtlas4::SetGraticuleLongitudeStep(std::int32_t AValue)
{
    // Accepts 0 to 179, and the latitude step 0 to 89; any other value leaves the old step in
    // place without a redraw.
    if (AValue < 0 || AValue >= 180)
        return;
    FiLongitudeStep = AValue;
    RedrawLayers();
}

void TAtlas4::SetGraticuleLatitudeStep(std::int32_t AValue)
{
    if (AValue < 0 || AValue >= 90)
        return;
    FiLatitudeStep = AValue;
    RedrawLayers();
}

void TAtlas4::SetGraticuleDrawMode(TGraticuleDraw AValue)
{
    if (AValue == FGraticuleDraw)
        return;
    FGraticuleDraw = AValue;
    RedrawLayers();
}

void TAtlas4::SetColor(TColor AColor)
{
    FBackgroundColor = AColor;
    RedrawLayers();
}

void TAtlas4::SetSurfaceColor(TColor AColor)
{
    FSurfaceColor = AColor;
    // Only the brush is set here; the globe's pen takes FSurfaceColor each time RenderBackground
    // runs.
    FGlobeBrush->Define(AColor, TAtlasBrushStyle::bsSolid);
    RedrawLayers();
}

void TAtlas4::SetBackgroundImage(const QImage &AImage)
{
    // A deep copy, so the control does not depend on a pixel buffer that the caller may have
    // wrapped in the image. While an image is set, every pan renders the map whole, as
    // MoveKeptLayers refuses to shift it.
    FBackgroundImage = AImage.copy();
    RedrawLayers();
}

std::int32_t TAtlas4::MaxTextHeight() const
{
    // The limit is held in screen pixels and scaled to the canvas: a limit of 5 on a canvas with
    // twice the screen's pixels per inch becomes 10.
    return MulDiv(FiMaxTextHeight, GlobeCanvas().CanvasPixelsPerInch(), GlobeCanvas().ScreenPixelsPerInch());
}

std::int32_t TAtlas4::MinTextHeight() const
{
    return MulDiv(FiMinTextHeight, GlobeCanvas().CanvasPixelsPerInch(), GlobeCanvas().ScreenPixelsPerInch());
}

void TAtlas4::SetDataDirectory(const QString &AFolder)
{
    QString folder = AFolder.trimmed();
    // ResolveInFolder joins folder and file name as plain strings, so the stored folder must end
    // in a separator unless it is empty.
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('/');
    // The handler gets the folder by reference and may replace it; what it leaves there is stored
    // as it is, so a replacement needs its own closing separator.
    if (!folder.isEmpty() && !QFileInfo(folder).isDir() && OnDirectoryNotFound)
        OnDirectoryNotFound(this, folder);
    FDataDirectory = folder;
}

bool TAtlas4::SameDevicePoint(const TPointLL &A, const TPointLL &B) const
{
    // Compared after projection, so two places that share a pixel at one scale may differ at a
    // larger one.
    QPoint a, b;
    Projection().PointLLToXY(A, a);
    Projection().PointLLToXY(B, b);
    return a == b;
}

// --- files and progress -----------------------------------------------------

QString TAtlas4::ResolveInFolder(const QString &AFilename) const
{
    // Three tries in order: the name as given, the name under the data folder, and the bare file
    // name in that folder. With the folder /data/ the name maps/a.dat is sought as maps/a.dat,
    // /data/maps/a.dat and /data/a.dat. An empty string means that none is a file.
    if (QFileInfo(AFilename).isFile())
        return AFilename;
    QString folder = FDataDirectory.trimmed();
    if (folder.isEmpty())
        folder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    const QString inFolder = folder + AFilename;
    if (QFileInfo(inFolder).isFile())
        return inFolder;
    // Backslashes become slashes first, so that fileName() cuts off the path on every platform;
    // the replacement works on a copy because it changes the string in place.
    const QString bare = folder + QFileInfo(QString(AFilename).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
    return QFileInfo(bare).isFile() ? bare : QString();
}

// The handler may offer another name, which is resolved in the same way; a
// handler that keeps offering names it cannot find ends when it stops.
QString TAtlas4::ResolveFilename(const QString &AFilename)
{
    QString name = AFilename;
    for (;;) {
        const QString found = ResolveInFolder(name);
        if (!found.isEmpty() || !OnFileNotFound)
            return found;
        // Reset on each round, so a handler must ask for every further try; one that leaves it
        // alone ends the search with an empty string.
        bool tryAgain = false;
        OnFileNotFound(this, name, tryAgain);
        if (!tryAgain)
            return QString();
    }
}

bool TAtlas4::ProgressMessage(TProgressMessage AKind, const QString &AMessage)
{
    // Without a handler the answer is false, so the work goes on.
    bool abort = false;
    if (OnProgress)
        OnProgress(this, AKind, AMessage, abort);
    return abort;
}

// --- rendering --------------------------------------------------------------

void TAtlas4::RaiseWithFreshDC(const std::function<void(TAtlas4 *)> &AHandler)
{
    if (!AHandler)
        return;
    GlobeCanvas().RefreshDC();
    AHandler(this);
    GlobeCanvas().RefreshDC();
}

void TAtlas4::DoOnRender(TAtlas4 *)
{
    RaiseWithFreshDC(OnRender);
}

void TAtlas4::DoOnZoomed(TAtlas4 *)
{
    if (OnZoomed)
        OnZoomed(this);
}

void TAtlas4::DoOnObjectClick(TAtlas4 *, TAtlasObject *AObject)
{
    if (!OnObjectClick)
        return;
    GlobeCanvas().RefreshDC();
    OnObjectClick(this, AObject);
    GlobeCanvas().RefreshDC();
}

void TAtlas4::RenderBackground()
{
    TAtlasCanvas &canvas = GlobeCanvas();
    QPainter *dc = canvas.DC();
    if (dc == nullptr)
        return;
    const std::int32_t w = canvas.CanvasWidth();
    const std::int32_t h = canvas.CanvasHeight();
    if (FBackgroundImage.isNull() || FBackgroundImage.width() == 0 || FBackgroundImage.height() == 0) {
        dc->fillRect(0, 0, w, h, ToQColor(FBackgroundColor));
    } else {
        const std::int32_t iw = FBackgroundImage.width();
        const std::int32_t ih = FBackgroundImage.height();
        // Tiles start at the top left corner and run past the far edges: with a width of 150 and
        // an image 64 wide they stand at 0, 64 and 128, and the last one is cut by the canvas.
        for (std::int32_t x = 0; x <= (w / iw) * iw; x += iw)
            for (std::int32_t y = 0; y <= (h / ih) * ih; y += ih)
                dc->drawImage(x, y, FBackgroundImage);
    }
    // A transparent globe gets no surface fill, so only the background lies beneath the far side
    // that RenderLayers draws.
    if (FGlobeOptions & goTransparentGlobe)
        return;
    FGlobePen->Define(FSurfaceColor, TPenStyle::psSolid, 0, TAtlasUnitTypes::Pixel);
    FGlobePen->RenderAttribute(canvas, false);
    FGlobeBrush->RenderAttribute(canvas, false);
    Projection().ProjectionModel().PaintSurface();
}

void TAtlas4::RenderGraticule()
{
    // On the back-face pass a transparent pen takes the place of the graticule pen.
    TAtlasCanvas &canvas = GlobeCanvas();
    (Projection().RenderBackFace() ? TransparentPen() : *FGraticulePen).RenderAttribute(canvas, false);
    canvas.SetTransparentBackground(true);
    // A handler replaces the built-in graticule entirely; its presence also makes MoveKeptLayers
    // refuse to shift the picture.
    if (OnPaintGraticule) {
        RaiseWithFreshDC(OnPaintGraticule);
        return;
    }
    Projection().ProjectionModel().PaintGraticule();
}

void TAtlas4::RenderLayers()
{
    // The far side is drawn first so that the near side covers it. The back-face flag must be
    // cleared before the second pass, or the near side would not be drawn.
    if (FGlobeOptions & goTransparentGlobe) {
        Projection().SetRenderBackFace(true);
        Layers().Render(false);
        if (FGraticuleDraw != TGraticuleDraw::gdNone)
            RenderGraticule();
        Projection().SetRenderBackFace(false);
    }
    if (FGraticuleDraw == TGraticuleDraw::gdBehind)
        RenderGraticule();
    Layers().Render(false);
    if (FGraticuleDraw == TGraticuleDraw::gdInFront)
        RenderGraticule();
}

// The render event draws over the layers after they are kept: what it draws
// may stay put on the screen while the map moves.
void TAtlas4::RenderStatic()
{
    TAtlasCanvas &canvas = GlobeCanvas();
    // This must come before anything selects the image for painting, as the shift writes straight
    // into it.
    const std::optional<std::vector<QRect>> strips = MoveKeptLayers();
    if (!strips) {
        FKeptLayers.Forget();
        canvas.SelectBMP();
        canvas.RefreshDC();
        RenderBackground();
        RenderLayers();
    }
    // An abandoned image is only partly drawn, so it must not serve as the source of a later
    // shift.
    if (PaintAbort) {
        FKeptLayers.Forget();
        return;
    }
    // After a shift only the strips hold new pixels, so only they are passed on, together with the
    // origin the picture now belongs to.
    if (strips)
        FKeptLayers.KeepStrips(canvas.BufferBMP(), *strips, Projection().CenterXY());
    else
        FKeptLayers.Keep(canvas.BufferBMP(), Projection().CenterXY());
    DoOnRender(this);
}

std::optional<std::vector<QRect>> TAtlas4::MoveKeptLayers()
{
    TAtlasCanvas &canvas = GlobeCanvas();
    // How far the centre has moved since the picture was kept: from (75, 75) to (85, 75) the shift
    // is (10, 0), which leaves a column 10 pixels wide to render.
    const QPoint shift = Projection().CenterXY() - FKeptLayers.Origin();
    // Background tiles are fixed to the canvas corner and do not travel with the map, and a
    // graticule handler may draw anything, so neither can be shifted.
    const bool keptBackground = FBackgroundImage.isNull() && !OnPaintGraticule;
    // Filled by the call below but not read; what counts is whether the model can give such a
    // window at all.
    TMERWindow window;
    if (FbLayersChanged || !keptBackground
        || !Projection().ProjectionModel().DeviceRectWindow(canvas.BufferBMP().rect(), window)
        || !FKeptLayers.CanMove(canvas.BufferBMP().size(), shift))
        return std::nullopt;
    // Moved before the painter starts on the image, which it must not share.
    std::vector<QRect> strips = FKeptLayers.MoveInto(canvas.BufferImage(), shift);
    canvas.SelectBMP();
    RenderLayersIn(strips);
    return strips;
}

void TAtlas4::RenderLayersIn(const std::vector<QRect> &AStrips)
{
    TAtlasCanvas &canvas = GlobeCanvas();
    QPainter *dc = canvas.DC();
    for (const QRect &strip : AStrips) {
        if (PaintAbort)
            break;
        canvas.RefreshDC();
        // The clip protects the shifted pixels outside the strip from being drawn twice, while the
        // render window lets lines that miss the strip be skipped early.
        dc->setClipRect(strip);
        canvas.SetRenderWindow(strip);
        try {
            RenderBackground();
            RenderLayers();
        } catch (...) {
            // Both limits are lifted on the way out too, or later drawing would stay confined to
            // this strip.
            canvas.SetRenderWindow(QRect());
            dc->setClipping(false);
            throw;
        }
        canvas.SetRenderWindow(QRect());
        dc->setClipping(false);
    }
}

bool TAtlas4::PointerMovedDuringPaint() const
{
    return (FbZooming || FbRotating) && QCursor::pos() != FPointerAtPaint;
}

bool TAtlas4::PollPaintAbort()
{
    // Once raised, the flag stays up until the next PaintTo clears it, so later checks in the same
    // paint agree.
    if ((FGlobeOptions & goInterruptable) && PointerMovedDuringPaint())
        PaintAbort = true;
    return PaintAbort;
}

// The closing steps run even when rendering raised: the image is shown, the
// flags are cleared and the exception goes on to the caller.
void TAtlas4::PaintTo(QPainter &ATarget)
{
    // A handler that causes another paint during this one gets no nested rendering into the same
    // canvas.
    if (bPainting)
        return;
    bPainting = true;
    PaintAbort = false;
    FPointerAtPaint = QCursor::pos();
    TAtlasCanvas &canvas = GlobeCanvas();
    std::exception_ptr failure;
    try {
        // Without goDoubleBuffered the image is rendered again at every paint, even when nothing
        // has asked for it.
        if (FbRedrawLayers || !(FGlobeOptions & goDoubleBuffered))
            RenderStatic();
    } catch (...) {
        FKeptLayers.Forget();
        failure = std::current_exception();
    }
    // From here the canvas draws on the target, so the animated layers and the paint event never
    // enter the off-screen image.
    canvas.ReleaseBMP(&ATarget);
    ATarget.drawImage(0, 0, canvas.BufferBMP());
    if (FbZooming) {
        ATarget.save();
        // Exclusive-or with white inverts what lies beneath, so the frame shows on light and dark
        // maps: 2040FF turns into DFBF00.
        ATarget.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        ATarget.setPen(QPen(Qt::white, 1, Qt::DotLine));
        ATarget.setBrush(Qt::NoBrush);
        ATarget.drawRect(FZoomRect.normalized());
        ATarget.restore();
    }
    canvas.RefreshDC();
    try {
        Layers().Render(true);
        if (!PaintAbort)
            RaiseWithFreshDC(OnPaint);
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    canvas.ReleaseBMP(nullptr);
    // The flags are cleared before the abort check below, because its RedrawLayers raises them
    // again; the other way round the follow-up paint would find nothing to render.
    FbRedrawLayers = false;
    FbLayersChanged = false;
    bPainting = false;
    // The cache is trimmed after the layers are drawn, and only when the paint ran to its end.
    if (!PaintAbort && !failure)
        UpdateTotalMemoryInUse();
    if (PaintAbort)
        RedrawLayers();
    if (failure)
        std::rethrow_exception(failure);
}

void TAtlas4::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    try {
        PaintTo(painter);
    } catch (const std::exception &error) {
        // Qt does not support exceptions that leave an event handler, so the error is logged here
        // and goes no further.
        qCritical("The map could not be drawn: %s", error.what());
    }
}

// A full render of the current view; it leaves the kept image holding the
// same picture, so the cache stays valid.
QImage TAtlas4::GetBitmap()
{
    QImage image(GlobeCanvas().CanvasWidth(), GlobeCanvas().CanvasHeight(), QImage::Format_RGB32);
    const TAtlasOptionsSet options = FGlobeOptions;
    // The whole picture is wanted, so pointer movement must not cut this render short; the
    // caller's options return on both ways out.
    FGlobeOptions &= ~goInterruptable;
    FbRedrawLayers = true;
    QPainter painter(&image);
    try {
        PaintTo(painter);
    } catch (...) {
        FGlobeOptions = options;
        throw;
    }
    FGlobeOptions = options;
    return image;
}

void TAtlas4::ShowProgressiveImage()
{
    if (parentWidget() == nullptr && !isVisible())
        return;
    // repaint() draws at once, where update() would wait for the event loop and show nothing
    // during a long load.
    repaint();
}

void TAtlas4::resizeEvent(QResizeEvent *AEvent)
{
    QWidget::resizeEvent(AEvent);
    // The off-screen image takes the new size first, so that the redraw fills the whole widget.
    GlobeCanvas().SizeBMP(width(), height(), GlobeCanvas().ScreenPixelsPerInch());
    RedrawLayers();
}

void TAtlas4::changeEvent(QEvent *AEvent)
{
    QWidget::changeEvent(AEvent);
    if (AEvent->type() == QEvent::PaletteChange)
        RedrawLayers();
}

// --- object cache -----------------------------------------------------------

// The cache's list counts every object in it; a positive delta is an object
// about to join it, for which the capacity must make room. Objects that
// cannot be unloaded (held whole, or from a source without cache) are not
// counted: were they, trimming could never get below the target and every
// further load would unload everything loaded.
std::int64_t TAtlas4::CacheUsedDelta(std::int64_t ADelta)
{
    const std::int64_t incoming = std::max<std::int64_t>(ADelta, 0);
    const std::int64_t capacity = std::int64_t{FCacheCapacity} * 1024;
    // A capacity of zero or less turns trimming off.
    if (FCacheCapacity > 0 && ObjectCache().UsedBytes() + incoming > capacity) {
        // The handler runs first and may free memory itself; the trimming after it measures the
        // use again.
        if (OnReduceCacheMemory)
            OnReduceCacheMemory(this);
        // Trims to three quarters of the capacity less the newcomer, so that the next load does
        // not trim again at once. At 10240 KB, or 10485760 bytes, a newcomer of 1000000 bytes
        // gives a target of 6864320.
        ReduceCacheMemory(capacity - MulDiv(capacity, 25, 100) - incoming);
    }
    return ObjectCache().UsedBytes() + incoming;
}

std::int64_t TAtlas4::UpdateTotalMemoryInUse()
{
    return CacheUsedDelta(0);
}

// Least recently used first; the selection never keeps an object that is
// unloaded here.
std::int64_t TAtlas4::ReduceCacheMemory(std::int64_t ATargetSize)
{
    TAtlasObjectCache &cache = ObjectCache();
    // Stops strictly below the target or when the list is empty, so a target of zero or less
    // unloads everything in the list.
    while (cache.Oldest() != nullptr && cache.UsedBytes() >= ATargetSize) {
        TAtlasObject &object = *cache.Oldest();
        // Removed before anything else, so the loop moves on even when the object has no source.
        cache.Remove(object);
        TAtlasObjectSource *source = object.Parent();
        if (source == nullptr)
            continue;
        // The light data is copied from the object while it is still whole, and the layers forget
        // it before the swap. After SetObjectData the reference must not be used again.
        auto light = std::make_unique<TAtlasObjectData>();
        light->Assign(object);
        if (HasLayerStore())
            Layers().ForgetObject(&object);
        source->SetObjectData(object.Index(), std::move(light));
    }
    return cache.UsedBytes();
}
