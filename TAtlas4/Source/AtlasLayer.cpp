/*
 * Draws a layer's objects, finds them under a point and keeps the ordered stack of layers. A layer
 * borrows its object source and follows it through notifications, while the store owns its layers.
 * RenderObjects walks the source by index, skips what cannot reach the window being redrawn,
 * updates the state and hands visible objects to RenderOneObject. A render of the whole canvas
 * fills FRenderIndex, which partial renders then use for skipping. Layers and objects are drawn
 * from first to last and hit-tested from last to first, so the topmost is found.
 */
#include "AtlasLayer.h"

#include "AtlasCanvas.h"
#include "AtlasPresenters.h"
#include "AtlasProjection.h"
#include "AtlasProjectionModel.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>

#include <algorithm>
#include <optional>

namespace {

// The abort flag, termination and progressive display are looked at only
// this often.
constexpr std::int32_t kRenderCheckInterval = 256;
constexpr TColor kTinyObjectColor = 0x808080;
// How far past its MER's device rectangle an object may draw: its pen and
// hatching, or, for a point and for an object with a title, its symbol and
// its text.
constexpr int kShapeOverhang = 16;
constexpr int kSymbolAndTitleOverhang = 320;

// The distance on the globe that covers two pixels, used as the limit for tiny objects and as the
// click tolerance. A scale factor of 0.01 pixels per unit gives 200; a factor of 5 gives 0.4,
// which rounds to 0, so callers must not divide by it unchecked.
std::int32_t TwoPixelsInGlobeUnits(const TAtlasProjection &AProjection)
{
    return RoundToInt(2.0L / AProjection.ScaleFactor());
}

// A line along a parallel or a meridian has a box of no height or width, and
// a point within the click tolerance of any line lies just outside its box.
// The box is widened no further than once round the globe and pole to pole.
TMER WidenedMER(const TMER &AMER, std::int32_t AMargin)
{
    // The width and latitude sums are done in 64 bits so that they cannot overflow before they are
    // limited. With a margin of 200, a box of height 0 at latitude 1000 comes to span 800 to 1200.
    const std::int64_t margin = AMargin;
    const std::int64_t width = std::min<std::int64_t>(AMER.iWidthX + 2 * margin, kFullTurn);
    const std::int64_t south = std::max<std::int64_t>(AMER.iLatY - margin, -kQuarterTurn);
    const std::int64_t north = std::min<std::int64_t>(std::int64_t{AMER.iLatY} + AMER.iHeightY + margin, kQuarterTurn);
    return MER(static_cast<std::int32_t>(AMER.iLongX - margin), static_cast<std::int32_t>(south),
               static_cast<std::int32_t>(width), static_cast<std::int32_t>(north - south));
}

} // namespace

TAtlasLayer::TAtlasLayer(TCustomAtlas4 *AGlobe) : FGlobe(AGlobe)
{
    if (FGlobe == nullptr)
        throw EAtlasException(QStringLiteral("TAtlasLayer.Create passed nil Parent"));
    // The store has to exist before Clear, which empties it.
    FPresenters = std::make_unique<TAtlasPresenterStore>(FGlobe);
    Clear();
    FGlobe->LayerCreated(this);
    FModified = false;
}

TAtlasLayer::~TAtlasLayer()
{
    FGlobe->LayerFreed(this);
    // The source may outlive the layer and must not go on notifying one that is gone.
    if (FObjects != nullptr)
        FObjects->UnSubscribe(this);
}

TAtlasObjectSource &TAtlasLayer::Objects()
{
    // A source is made on first use, so the reference is valid even for a layer that had none.
    // Code that only wants to look uses ObjectsIfAny and checks for null.
    if (FObjects == nullptr)
        SetObjects(new TAtlasObjectSource(FGlobe));
    return *FObjects;
}

// The map frees the sources it still lists when it goes, so a layer never
// frees the source it leaves.
void TAtlasLayer::SetObjects(TAtlasObjectSource *ASource)
{
    if (ASource == FObjects)
        return;
    if (FObjects != nullptr)
        FObjects->UnSubscribe(this);
    FObjects = ASource;
    if (FObjects != nullptr)
        FObjects->Subscribe(this);
    // The cached extent was that of the old source.
    LayerState &= ~lsValidMER;
    FGlobe->RedrawLayers();
}

void TAtlasLayer::ObjectSourceDetached(TAtlasObjectSource *ASource)
{
    // Only the pointer is dropped, without unsubscribing; a source that is not the current one is
    // ignored.
    if (ASource == FObjects)
        FObjects = nullptr;
}

void TAtlasLayer::SetSwitch(bool &AField, bool AValue)
{
    // Setting the value a switch already has neither marks the layer as modified nor causes a
    // redraw.
    if (AField == AValue)
        return;
    AField = AValue;
    FModified = true;
    FGlobe->RedrawLayers();
}

void TAtlasLayer::SetZoomUnits(TAtlasUnitTypes AValue)
{
    if (AValue == FZoomUnits)
        return;
    // The limits go through globe units into the new unit, so they stand for the same altitudes to
    // within rounding. A limit of 0 stays 0 and still means that there is none.
    auto convert = [&](std::int32_t AZoom) {
        return RoundToInt(GlobeUnitsToUnits(UnitsToGlobeUnits(AZoom, FZoomUnits), AValue));
    };
    FiZoomMin = convert(FiZoomMin);
    FiZoomMax = convert(FiZoomMax);
    FZoomUnits = AValue;
    FModified = true;
}

QString TAtlasLayer::Name() const
{
    // A name of blanks counts as none, and the source's name or the class name stands in for it.
    const QString own = FsLayerName.trimmed();
    if (!own.isEmpty())
        return own;
    return FObjects != nullptr ? FObjects->Name() : ClassName();
}

void TAtlasLayer::SetName(const QString &AName)
{
    const QString trimmed = AName.trimmed();
    // The comparison is with the name the layer shows, so giving it the name it already borrows
    // from its source stores that name without marking a change.
    if (trimmed != Name())
        FModified = true;
    FsLayerName = trimmed;
}

std::int32_t TAtlasLayer::Index() const
{
    return FLayerStore != nullptr ? FLayerStore->IndexOf(this) : -1;
}

void TAtlasLayer::SetIndex(std::int32_t AIndex)
{
    if (FLayerStore != nullptr)
        FLayerStore->Move(Index(), AIndex);
}

TMER TAtlasLayer::LayerMER()
{
    // A width of zero counts as not yet known, so such an extent is asked for again on each call
    // even when the flag is set.
    if (!(LayerState & lsValidMER) || FLayerMER.iWidthX == 0) {
        FLayerMER = FObjects != nullptr ? FObjects->ObjectsMER() : TMER{};
        LayerState |= lsValidMER;
    }
    return FLayerMER;
}

void TAtlasLayer::Clear()
{
    LayerState &= ~lsValidMER;
    // The fields are set directly and not through SetSwitch, so one redraw at the end serves them
    // all.
    FbEnabled = true;
    FbVisible = true;
    FbAnimated = false;
    FbShowTitles = true;
    FiZoomMin = 0;
    FiZoomMax = 0;
    FZoomUnits = TAtlasUnitTypes::NauticalMile;
    FLayerColorAdjustPercent = 0;
    FLayerColorAdjustTarget = 0x808080;
    SetObjects(nullptr);
    FPresenters->Clear();
    FModified = false;
    FGlobe->RedrawLayers();
}

void TAtlasLayer::Notify(TObjectSourceNotification ANotification, TAtlasObject *AObject)
{
    switch (ANotification) {
    // Opening and closing the source switch the layer's visibility, whatever it was set to before.
    case TObjectSourceNotification::osnOpen:
        SetVisible(true);
        return;
    case TObjectSourceNotification::osnClose:
        SetVisible(false);
        return;
    case TObjectSourceNotification::osnAdd:
        LayerState &= ~lsValidMER;
        FGlobe->RedrawLayers();
        return;
    // The cached extent is kept here, so it may stay larger than the remaining objects need until
    // it is next computed.
    case TObjectSourceNotification::osnDelete:
        FGlobe->RedrawLayers();
        return;
    case TObjectSourceNotification::osnRedraw:
        // Animated layers are drawn in a pass of their own, so repainting the window is enough for
        // them.
        if (FbAnimated)
            FGlobe->InvalidateWindow();
        else
            FGlobe->RedrawLayers();
        return;
    case TObjectSourceNotification::osnSelectedChanged:
        FGlobe->Notify(TAtlasNotification::gnObjectSelectChange, AObject);
        return;
    case TObjectSourceNotification::osnCreate:
    case TObjectSourceNotification::osnFree:
        return;
    }
}

// Tests the visible switch and the altitude limits, not the extent. The minimum is exclusive and
// the maximum inclusive: with limits of 100 and 500, an altitude of exactly 100 is out and one of
// 500 is in. A limit of 0 is not applied.
bool TAtlasLayer::IsLayerMERVisible() const
{
    const std::int32_t altitude = FGlobe->Projection().Altitude();
    bool visible = FbVisible;
    if (visible && FiZoomMin > 0)
        visible = UnitsToGlobeUnits(FiZoomMin, FZoomUnits) < altitude;
    if (visible && FiZoomMax >= 1)
        visible = UnitsToGlobeUnits(FiZoomMax, FZoomUnits) >= altitude;
    return visible;
}

TAtlasPresenter *TAtlasLayer::FindPresenter(std::int32_t AID) const
{
    // The layer's own presenters come first, so a layer can draw a source's objects differently
    // from the source's own presenters.
    if (TAtlasPresenter *presenter = FPresenters->ByID(AID, true))
        return presenter;
    return FObjects != nullptr ? FObjects->Presenters().ByID(AID, false) : nullptr;
}

// Gives the object's state with visibility and size worked out for the current projection. A
// hidden object returns before its MER is tested, which RenderObjects relies on when it stores
// bounds.
TAtlasObjectStateSet TAtlasLayer::UpdateObjectState(std::int32_t AIndex)
{
    TAtlasObjectStateSet state = FObjects->GetState(AIndex);
    // For a new object the flags are taken from the object itself.
    if (state.testFlag(osNew))
        state = FObjects->GetObject(AIndex).ObjectState;
    if (state.testFlag(osHidden)) {
        state.setFlag(osVisible, false);
        return state;
    }
    const TMER mer = FObjects->GetMER(AIndex);
    if (!FGlobe->Projection().ProjectionModel().VisibleMER(mer, state)) {
        state.setFlag(osVisible, false);
        return state;
    }
    state.setFlag(osVisible, true);
    const std::int32_t t = TwoPixelsInGlobeUnits(FGlobe->Projection());
    // With t = 200, a box of 399 by 399 divides to 1 and is tiny, while a side of 400 gives 2 and
    // is not. A box with a zero side skips the test, so a point is not judged by its empty box.
    if (mer.iWidthX > 0 && mer.iHeightY > 0)
        state.setFlag(osTiny, t != 0 && mer.iWidthX / t <= 1 && mer.iHeightY / t <= 1);
    return state;
}

bool TAtlasLayer::RenderAbandoned() const
{
    // FbNoInterrupt lets a layer finish even after the paint was aborted.
    return !FbNoInterrupt && FGlobe->PaintAbort;
}

std::optional<TAtlasLayer::TRenderWindows> TAtlasLayer::RenderWindows() const
{
    const QRect &window = FGlobe->GlobeCanvas().RenderWindow();
    const TCustomProjectionModel &model = FGlobe->Projection().ProjectionModel();
    TRenderWindows windows;
    const auto inflated = [&](int AOverhang) { return window.adjusted(-AOverhang, -AOverhang, AOverhang, AOverhang); };
    // No result means that nothing may be skipped: either the whole canvas is being drawn or the
    // projection cannot express the rectangle as a window.
    if (window.isNull() || !model.DeviceRectWindow(inflated(kShapeOverhang), windows.Shapes)
        || !model.DeviceRectWindow(inflated(kSymbolAndTitleOverhang), windows.SymbolsAndTitles))
        return std::nullopt;
    // A window from x 100 to 200 is taken as 84 to 216 for shapes and as -220 to 520 for symbols
    // and titles, so objects just outside that draw into it are kept.
    windows.Shapes.Device = inflated(kShapeOverhang);
    windows.SymbolsAndTitles.Device = inflated(kSymbolAndTitleOverhang);
    return windows;
}

bool TAtlasLayer::DrawsPastItsMER(std::int32_t AIndex, const TMER &AMER) const
{
    const TAtlasPresenter *presenter = FindPresenter(FObjects->GetPresenterID(AIndex));
    // The title's text is not looked at, so an object without one still gets the wider margin if
    // its presenter shows titles.
    const bool titled = FbShowTitles && presenter != nullptr && presenter->TitleAlignment() != TTitleAlignment::taNone;
    return titled || (AMER.iWidthX == 0 && AMER.iHeightY == 0);
}

bool TAtlasLayer::OutsideRenderWindow(std::int32_t AIndex, const std::optional<TRenderWindows> &AWindows) const
{
    // An index whose size differs from the source's count does not describe these objects, so
    // nothing is skipped.
    if (!AWindows || FRenderIndex.size() != static_cast<std::size_t>(FObjects->Count()))
        return false;
    const TRenderIndexEntry &entry = FRenderIndex[static_cast<std::size_t>(AIndex)];
    const TMERWindow &window = entry.PastMER ? AWindows->SymbolsAndTitles : AWindows->Shapes;
    // The bounds are kept relative to the projection's centre, which is added before they are
    // compared with the device rectangle.
    if (entry.Bounds)
        return !entry.Bounds->translated(FGlobe->Projection().CenterXY()).intersects(window.Device);
    // An object without bounds, such as one that was hidden in the last full render, is judged by
    // its MER.
    return FGlobe->Projection().ProjectionModel().MEROutsideWindow(entry.MER, window);
}

void TAtlasLayer::RenderObjects()
{
    if (FObjects == nullptr || RenderAbandoned() || !IsLayerMERVisible())
        return;
    TAtlasCanvas &canvas = FGlobe->GlobeCanvas();
    TAtlasProjection &projection = FGlobe->Projection();
    // One render draws one side of the globe, and only objects whose state carries that side's
    // flag.
    const TAtlasObjectState face = projection.RenderBackFace() ? osBackFace : osFace;
    canvas.SetColorAdjustPercent(FLayerColorAdjustPercent);
    canvas.SetColorAdjustTarget(FLayerColorAdjustTarget);
    canvas.RefreshDC();
    const std::int32_t altitude = projection.Altitude();
    const std::int32_t periodic = FGlobe->PeriodicUpdateTime();
    QElapsedTimer sinceUpdate;
    sinceUpdate.start();
    bool allValid = true;
    const std::optional<TRenderWindows> windows = RenderWindows();
    const bool wholeCanvas = canvas.RenderWindow().isNull();
    // Only a whole-canvas render visits each object, so only then can the index be rebuilt.
    // Partial renders just read it.
    if (wholeCanvas)
        FRenderIndex.resize(static_cast<std::size_t>(FObjects->Count()));
    for (std::int32_t i = 0; i < FObjects->Count(); ++i) {
        if (wholeCanvas) {
            const TMER mer = FObjects->GetMER(i);
            FRenderIndex[static_cast<std::size_t>(i)] = {mer, DrawsPastItsMER(i, mer), std::nullopt};
        }
        // In a whole-canvas render there are no windows, so this lets each object through.
        if (!OutsideRenderWindow(i, windows)) {
            // TestedMERBounds refers to the MER tested last, so it has to be read after this call
            // and before another object is tested.
            const TAtlasObjectStateSet state = UpdateObjectState(i);
            // Only an object that is not hidden had its MER tested.
            if (wholeCanvas && !state.testFlag(osHidden))
                FRenderIndex[static_cast<std::size_t>(i)].Bounds = projection.ProjectionModel().TestedMERBounds();
            if (!state.testFlag(osValidMER))
                allValid = false;
            if (state.testFlag(osVisible) && state.testFlag(face))
                RenderOneObject(i, state, altitude);
        }
        // The checks below run at objects 0, 256, 512 and so on, whether or not the object was
        // drawn.
        if (i % kRenderCheckInterval != 0)
            continue;
        // Program shutdown stops even a layer that must not be interrupted.
        if (QCoreApplication::closingDown()
            || (!FbNoInterrupt && (FGlobe->GlobeOptions() & goInterruptable) && FGlobe->PollPaintAbort()))
            return;
        // A period of 0 turns progressive display off.
        if (periodic >= 1 && sinceUpdate.elapsed() > periodic) {
            FGlobe->ShowProgressiveImage();
            sinceUpdate.restart();
        }
    }
    // If an object had no valid MER, the cached extent cannot be relied on, so it is dropped and
    // LayerMER is called just to compute it again.
    if (!allValid) {
        LayerState &= ~lsValidMER;
        LayerMER();
    }
}

void TAtlasLayer::RenderOneObject(std::int32_t AIndex, TAtlasObjectStateSet AState, std::int32_t AAltitude)
{
    // A tiny object becomes one grey dot at the corner of its MER. Its zoom limits, presenter and
    // title are passed over, and GetObject is not needed.
    if (AState.testFlag(osTiny)) {
        const TMER mer = FObjects->GetMER(AIndex);
        QPoint xy;
        if (!FGlobe->Projection().PointLLToXY(PointLL(mer.iLongX, mer.iLatY), xy))
            return;
        if (QPainter *dc = FGlobe->GlobeCanvas().PreparedDC()) {
            dc->save();
            dc->setPen(ToQColor(kTinyObjectColor));
            dc->drawPoint(xy);
            dc->restore();
        }
        return;
    }
    TAtlasObject &object = FObjects->GetObject(AIndex);
    // Equal limits mean that none apply. Otherwise the rule is that of the layer, exclusive below
    // and inclusive above, but the limits are compared with the altitude without conversion.
    const bool zoomPasses =
        object.ZoomMin() == object.ZoomMax() || (object.ZoomMin() < AAltitude && AAltitude <= object.ZoomMax());
    if (!zoomPasses)
        return;
    TAtlasPresenter *presenter = FindPresenter(object.PresenterID());
    if (presenter != nullptr && presenter->Hidden())
        return;
    // The presenter takes precedence, then the globe's OnObjectRender handler; the object draws
    // itself only when there is neither.
    if (presenter != nullptr)
        presenter->RenderObject(*FGlobe, object, AState);
    else if (FGlobe->OnObjectRender)
        FGlobe->OnObjectRender(FGlobe, &object, AState);
    else
        object.Render(*FGlobe, AState);
    if (presenter != nullptr && FbShowTitles)
        RenderTitle(object, *presenter);
}

void TAtlasLayer::RenderTitle(TAtlasObject &AObject, TAtlasPresenter &APresenter)
{
    const TTitleAlignment alignment = APresenter.TitleAlignment();
    if (alignment == TTitleAlignment::taNone || AObject.Title().isEmpty())
        return;
    bool done = false;
    // A presenter that draws the title itself sets done, and the standard drawing below is left
    // out.
    APresenter.RenderTitle(*FGlobe, AObject, done);
    if (done)
        return;
    TAtlasCanvas &canvas = FGlobe->GlobeCanvas();
    TAtlasFont &font = APresenter.TitleFont();
    // Text lower than the globe's minimum height is left out, and that minimum is never taken as
    // less than 2.
    if (canvas.FontRenderHeight(font.FontSize(), font.FontUnit()) < atlas::IntMax(2, FGlobe->MinTextHeight()))
        return;
    std::int32_t offset = APresenter.TitleOffset();
    // An offset in a map unit grows and shrinks with the scale; one in pixels is used as it is.
    if (font.FontUnit() != TAtlasUnitTypes::Pixel)
        offset = RoundToInt(UnitsToGlobeUnits(offset, font.FontUnit()) * FGlobe->Projection().ScaleFactor());
    // The title's font has to be set before the metrics are taken from the device below.
    font.RenderAttribute(canvas, AObject.Selected());
    const TPointLL centroid = AObject.GetCentroid();
    QPoint at;
    if (!FGlobe->Projection().LLToDeviceXY(centroid.iLongX, centroid.iLatY, at))
        return;
    using TA = TTitleAlignment;
    const bool left = alignment == TA::taLeft || alignment == TA::taTopLeft || alignment == TA::taBottomLeft;
    const bool right = alignment == TA::taRight || alignment == TA::taTopRight || alignment == TA::taBottomRight;
    const bool top = alignment == TA::taTopLeft || alignment == TA::taTop || alignment == TA::taTopRight;
    const bool bottom = alignment == TA::taBottomLeft || alignment == TA::taBottom || alignment == TA::taBottomRight;
    // Device y grows downwards, so a title above its point moves by a negative offset.
    at += QPoint(left ? -offset : right ? offset : 0, top ? -offset : bottom ? offset : 0);
    QPainter *dc = canvas.PreparedDC();
    if (dc == nullptr)
        return;
    const QFontMetrics metrics(dc->font());
    // A title of several lines is aligned as one block, each line on its
    // own: the program puts a label under its mark by starting it with a
    // line break.
    const QStringList lines = AObject.Title().remove(u'\r').split(u'\n');
    const std::int32_t spacing = metrics.lineSpacing();
    // Three lines with a spacing of 12 put the last baseline 24 below the first. A title on top
    // starts higher by that much, so that its last line still ends above the point.
    const std::int32_t below = static_cast<std::int32_t>(lines.size() - 1) * spacing;
    // Left means the text ends at the point; top means it sits above it.
    const std::int32_t firstY = top ? at.y() - metrics.descent() - below : bottom ? at.y() + metrics.ascent() : at.y();
    // Both shifts apply to the whole block, so the outline and the text proper share one layout.
    const auto drawLines = [&](std::int32_t ADx, std::int32_t ADy) {
        std::int32_t y = firstY + ADy;
        for (const QString &line : lines) {
            const std::int32_t width = metrics.horizontalAdvance(line);
            const std::int32_t x = left ? at.x() - width : right ? at.x() : at.x() - width / 2;
            dc->drawText(x + ADx, y, line);
            y += spacing;
        }
    };
    dc->save();
    // The outline is the same text in white at the nine shifts from -1 to 1 pixel each way. The
    // coloured text must follow it, or the white would cover it.
    if (APresenter.TitleOutline()) {
        dc->setPen(Qt::white);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                drawLines(dx, dy);
    }
    dc->setPen(canvas.Selection().TextColor);
    drawLines(0, 0);
    dc->restore();
}

TAtlasObject *TAtlasLayer::ObjectAtLL(const TPointLL &APoint)
{
    if (FObjects == nullptr || !IsLayerMERVisible())
        return nullptr;
    const std::int32_t tolerance = TwoPixelsInGlobeUnits(FGlobe->Projection());
    // Later objects are drawn over earlier ones, so the search starts at the end.
    for (std::int32_t i = FObjects->Count() - 1; i >= 0; --i) {
        const TMER mer = FObjects->GetMER(i);
        // The box test spares GetObject for objects that are far away. An empty MER says nothing
        // about where the object is, so such an object goes on to the exact test.
        if (!MERIsEmpty(mer) && !LLInMER(APoint, WidenedMER(mer, tolerance)))
            continue;
        TAtlasObject &object = FObjects->GetObject(i);
        TAtlasPresenter *presenter = FindPresenter(object.PresenterID());
        const bool hit = presenter != nullptr ? presenter->LLInObject(*FGlobe, APoint, object, tolerance)
                                              : object.LLInObject(APoint, tolerance);
        if (hit)
            return &object;
    }
    return nullptr;
}

TAtlasObject *TAtlasLayer::ObjectAtXY(std::int32_t AX, std::int32_t AY)
{
    TPointLL point;
    if (!FGlobe->Projection().DeviceXYToLL(AX, AY, point))
        return nullptr;
    return ObjectAtLL(point);
}

TAtlasObject *TAtlasLayer::ObjectByTitle(const QString &ATitle, TAtlasObject *AAfter)
{
    if (FObjects == nullptr)
        return nullptr;
    std::int32_t start = 0;
    // Passing the last find as AAfter steps through objects of the same title. It must belong to
    // this layer's source; a layer with another source answers null.
    if (AAfter != nullptr) {
        if (AAfter->Parent() != FObjects)
            return nullptr;
        start = AAfter->Index() + 1;
    }
    for (std::int32_t i = start; i < FObjects->Count(); ++i) {
        TAtlasObject &object = FObjects->GetObject(i);
        if (object.Title().compare(ATitle, Qt::CaseInsensitive) == 0)
            return &object;
    }
    return nullptr;
}

TAtlasObject *TAtlasLayer::ObjectByID(std::int32_t AID)
{
    for (std::int32_t i = 0; FObjects != nullptr && i < FObjects->Count(); ++i) {
        TAtlasObject &object = FObjects->GetObject(i);
        if (object.ID() == AID)
            return &object;
    }
    return nullptr;
}

std::int32_t TAtlasLayer::SelectedCount()
{
    std::int32_t count = 0;
    // The flags come from GetState, so the objects themselves are not asked for.
    for (std::int32_t i = 0; FObjects != nullptr && i < FObjects->Count(); ++i)
        count += FObjects->GetState(i).testFlag(osSelected) ? 1 : 0;
    return count;
}

// --- store -----------------------------------------------------------------

TAtlasLayerStore::TAtlasLayerStore(TCustomAtlas4 &AGlobe)
    : FGlobe(AGlobe), FGlobalPresenters(std::make_unique<TAtlasPresenterStore>(&AGlobe))
{
    FGlobalPresenters->Add(std::make_unique<TPointPresenter>(&AGlobe, -1));
    FGlobalPresenters->Add(std::make_unique<TPolyPresenter>(&AGlobe, -2));
}

TAtlasLayerStore::~TAtlasLayerStore()
{
    Clear();
}

TAtlasLayer &TAtlasLayerStore::GetLayer(std::int32_t AIndex) const
{
    if (AIndex < 0 || AIndex >= Count())
        throw EAtlasException(QStringLiteral("TAtlas4.GetLayer: Bad layer index %1").arg(AIndex));
    return *FLayers[static_cast<std::size_t>(AIndex)];
}

void TAtlasLayerStore::SetCount(std::int32_t ACount)
{
    // The count can only shrink, from the top of the stack down; a negative count empties the
    // store.
    while (Count() > std::max(ACount, 0)) {
        // The layer leaves the list before it is deleted, because its destructor reports to the
        // globe and must not be found here any more.
        TAtlasLayer *top = FLayers.back().release();
        FLayers.pop_back();
        delete top;
    }
}

void TAtlasLayerStore::Add(TAtlasLayer *ALayer)
{
    // The store takes ownership, so a layer already in the list is ignored; a second entry would
    // free it twice.
    if (ALayer == nullptr || IndexOf(ALayer) >= 0)
        return;
    ALayer->SetParentLayerStore(this);
    FLayers.emplace_back(ALayer);
    FGlobe.RedrawLayers();
}

void TAtlasLayerStore::Remove(TAtlasLayer *ALayer)
{
    const std::int32_t index = IndexOf(ALayer);
    if (index < 0)
        return;
    (void)FLayers[static_cast<std::size_t>(index)].release();
    // The pointer was released above, so erasing the entry does not delete the layer, and the
    // caller owns it from now on.
    FLayers.erase(FLayers.begin() + index);
    ALayer->SetParentLayerStore(nullptr);
    FGlobe.RedrawLayers();
}

void TAtlasLayerStore::Delete(TAtlasLayer *ALayer)
{
    // Remove does nothing for a layer that is not in this store, but the layer is deleted all the
    // same.
    Remove(ALayer);
    delete ALayer;
}

void TAtlasLayerStore::Move(std::int32_t AFrom, std::int32_t ATo)
{
    if (AFrom < 0 || AFrom >= Count())
        return;
    // ATo is the position after the move, since the layer is taken out before it is put back.
    // Moving 0 to 2 in A, B, C gives B, C, A.
    ATo = std::clamp(ATo, 0, Count() - 1);
    std::unique_ptr<TAtlasLayer> moving = std::move(FLayers[static_cast<std::size_t>(AFrom)]);
    FLayers.erase(FLayers.begin() + AFrom);
    FLayers.insert(FLayers.begin() + ATo, std::move(moving));
    FGlobe.RedrawLayers();
}

std::int32_t TAtlasLayerStore::IndexOf(const TAtlasLayer *ALayer) const
{
    for (std::int32_t i = 0; i < Count(); ++i)
        if (FLayers[static_cast<std::size_t>(i)].get() == ALayer)
            return i;
    return -1;
}

std::int32_t TAtlasLayerStore::IndexByName(const QString &AName) const
{
    for (std::int32_t i = 0; i < Count(); ++i)
        if (FLayers[static_cast<std::size_t>(i)]->Name().compare(AName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

TAtlasLayer *TAtlasLayerStore::LayerByName(const QString &AName) const
{
    const std::int32_t index = IndexByName(AName);
    return index < 0 ? nullptr : FLayers[static_cast<std::size_t>(index)].get();
}

TMER TAtlasLayerStore::LayerStoreMER() const
{
    TMER result{};
    for (const auto &layer : FLayers)
        result = MERUnion(result, layer->LayerMER());
    return result;
}

// Makes AObject the only selected object: flags are cleared in each layer, however they were set,
// and null leaves nothing selected. Passing the object already held returns at once, even if
// others are selected too.
void TAtlasLayerStore::SetSelectedObject(TAtlasObject *AObject)
{
    if (AObject == FSelectedObject)
        return;
    FSelectedObject = AObject;
    for (const auto &layer : FLayers) {
        TAtlasObjectSource *source = layer->ObjectsIfAny();
        for (std::int32_t i = 0; source != nullptr && i < source->Count(); ++i)
            if (source->GetState(i).testFlag(osSelected))
                source->GetObject(i).SetSelected(false);
    }
    if (AObject != nullptr)
        AObject->SetSelected(true);
}

// AIndex counts selected objects across the layers, lowest layer first, and goes down by one at
// each. With 2 the third one is returned; a negative index or one past the last gives null.
TAtlasObject *TAtlasLayerStore::GetSelected(std::int32_t AIndex) const
{
    for (const auto &layer : FLayers) {
        TAtlasObjectSource *source = layer->ObjectsIfAny();
        for (std::int32_t i = 0; source != nullptr && i < source->Count(); ++i)
            if (source->GetState(i).testFlag(osSelected) && AIndex-- == 0)
                return &source->GetObject(i);
    }
    return nullptr;
}

std::int32_t TAtlasLayerStore::SelectedCount() const
{
    std::int32_t count = 0;
    for (const auto &layer : FLayers)
        count += layer->SelectedCount();
    return count;
}

// Has to be called before an object goes away, or FSelectedObject would point at freed memory.
// Selection flags are not touched.
void TAtlasLayerStore::ForgetObject(const TAtlasObject *AObject)
{
    if (AObject == FSelectedObject)
        FSelectedObject = nullptr;
}

TAtlasObject *TAtlasLayerStore::ObjectAtLL(const TPointLL &APoint) const
{
    for (auto layer = FLayers.rbegin(); layer != FLayers.rend(); ++layer)
        if (TAtlasObject *found = (*layer)->ObjectAtLL(APoint))
            return found;
    return nullptr;
}

TAtlasObject *TAtlasLayerStore::ObjectAtXY(std::int32_t AX, std::int32_t AY) const
{
    // Disabled layers are passed over here, which ObjectAtLL does not do.
    for (auto layer = FLayers.rbegin(); layer != FLayers.rend(); ++layer)
        if ((*layer)->Enabled() && (*layer)->Visible())
            if (TAtlasObject *found = (*layer)->ObjectAtXY(AX, AY))
                return found;
    return nullptr;
}

TAtlasObject *TAtlasLayerStore::ObjectByTitle(const QString &ATitle, TAtlasObject *AAfter) const
{
    // With AAfter given, only a layer whose source holds that object can answer, so the search
    // does not move on to other sources.
    for (const auto &layer : FLayers)
        if (TAtlasObject *found = layer->ObjectByTitle(ATitle, AAfter))
            return found;
    return nullptr;
}

TAtlasObject *TAtlasLayerStore::ObjectByID(std::int32_t AID) const
{
    for (const auto &layer : FLayers)
        if (TAtlasObject *found = layer->ObjectByID(AID))
            return found;
    return nullptr;
}

void TAtlasLayerStore::Render(bool AAnimated) const
{
    // The lowest index is drawn first, so higher layers cover lower ones. Drawing the whole stack
    // takes one call for each value of AAnimated.
    for (std::size_t i = 0; i < FLayers.size(); ++i)
        if (FLayers[i]->Animated() == AAnimated)
            FLayers[i]->RenderObjects();
}
