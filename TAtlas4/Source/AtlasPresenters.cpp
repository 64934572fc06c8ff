/*
 * Draws map objects as symbols at their points, or as filled rings and open lines, with the pens,
 * brushes and fonts each presenter owns. The point presenter sets up pen and brush once per
 * object, then projects and draws each point, or the centroid when the object has none. The
 * polygon and polyline presenters first fix the object's closed state and then share RenderPoly,
 * which leaves the drawing of the chains to the canvas. Assign and the stream methods start with
 * the base class's part, and each reader takes fields in exactly the order its writer put them.
 */
#include "AtlasPresenters.h"

#include "AtlasCanvas.h"
#include "AtlasObjects.h"
#include "AtlasProjection.h"
#include "AtlasSymbolGlyphs.h"
#include "CustomAtlas4.h"

#include <cmath>
#include <typeinfo>

namespace {

// GDI draws a box (l, t, r, b) over pixels l..r-1 and t..b-1; an aliased
// cosmetic pen covers one pixel more than the rectangle's width.
QRect GdiBox(std::int32_t ALeft, std::int32_t ATop, std::int32_t ARight, std::int32_t ABottom)
{
    // For left 10 and right 20 the rectangle is 9 wide, and with its one-pixel outline it covers
    // pixels 10 to 19.
    return QRect(ALeft, ATop, ARight - ALeft - 1, ABottom - ATop - 1);
}

// A null wanted attribute matches anything, so callers can search by only the attributes they care
// about.
template <class TAttribute>
bool MatchesIfGiven(const TAttribute *AWanted, const TAttribute &AHave)
{
    return AWanted == nullptr || AHave.Equals(*AWanted);
}

} // namespace

TPointPresenter::TPointPresenter(TCustomAtlas4 *AGlobe, std::int32_t AID)
    : TAtlasPresenter(AGlobe, AID),
      FPointPen(std::make_unique<TAtlasPen>()),
      FPointBrush(std::make_unique<TAtlasBrush>()),
      FPointFont(std::make_unique<TAtlasFont>())
{
    SetName(QStringLiteral("Point Presenter"));
}

std::unique_ptr<TAtlasPresenter> TPointPresenter::CreateSibling(TCustomAtlas4 &AGlobe, std::int32_t AID) const
{
    return std::make_unique<TPointPresenter>(&AGlobe, AID);
}

void TPointPresenter::SetPointSize(std::int32_t AValue)
{
    if (AValue == FiPointSize)
        return;
    FiPointSize = AValue;
    // A font symbol is drawn at its font's size, not at FiPointSize, so the size is passed on.
    // This happens only while the type is ppFontSymbol, which is why Assign and ReadProperties set
    // the type before unit and size.
    if (FPointType == TPointPresenterType::ppFontSymbol)
        FPointFont->SetFontSize(AValue);
}

void TPointPresenter::SetPointUnit(TAtlasUnitTypes AValue)
{
    if (AValue == FPointUnit)
        return;
    FPointUnit = AValue;
    if (FPointType == TPointPresenterType::ppFontSymbol)
        FPointFont->SetFontUnit(AValue);
}

// The image is borrowed: the caller owns it and keeps it alive while it is shown here. The name is
// cleared because it belongs to the picture loaded before, so the stream gets an empty name for a
// borrowed image.
void TPointPresenter::SetPicture(TOwnedPicture &APicture, const QImage *AImage)
{
    APicture.Loaded.reset();
    APicture.Name.clear();
    APicture.Shown = AImage;
}

// A picture the caller gave stays untouched: the presenter loads into a
// picture of its own.
void TPointPresenter::SetPictureName(TOwnedPicture &APicture, const QString &AName)
{
    // An empty name means no change, not removal; a stream record without a picture name therefore
    // leaves the present picture alone.
    if (AName.isEmpty())
        return;
    const QString path = ParentGlobe().ResolveFilename(AName);
    // The resolved path is kept, not the name as given, and is what WriteProperties stores. When
    // nothing resolves, the picture is removed without an error.
    APicture.Name = path;
    if (path.isEmpty()) {
        APicture.Loaded.reset();
        APicture.Shown = nullptr;
        return;
    }
    // Loading goes into a local image first, so when it fails and throws, the picture shown until
    // now is still there, though the name already holds the new path.
    auto loaded = std::make_unique<QImage>();
    if (!loaded->load(path))
        throw EAtlasException(QStringLiteral("Cannot load the picture %1").arg(path));
    // Shown points into the image that Loaded owns, so the two are replaced together.
    APicture.Loaded = std::move(loaded);
    APicture.Shown = APicture.Loaded.get();
}

void TPointPresenter::SetImage(const QImage *AImage)
{
    SetPicture(FPicture, AImage);
}
void TPointPresenter::SetImageName(const QString &AName)
{
    SetPictureName(FPicture, AName);
}
void TPointPresenter::SetImageSECA(const QImage *AImage)
{
    SetPicture(FPictureSECA, AImage);
}
void TPointPresenter::SetImageSECAName(const QString &AName)
{
    SetPictureName(FPictureSECA, AName);
}

void TPointPresenter::Assign(const TAtlasPresenter &ASource)
{
    TAtlasPresenter::Assign(ASource);
    // A source of another presenter class gives only the base settings, and the point settings
    // here stay as they are.
    const auto *source = dynamic_cast<const TPointPresenter *>(&ASource);
    if (source == nullptr)
        return;
    SetPointType(source->FPointType);
    SetPointUnit(source->FPointUnit);
    SetPointSize(source->FiPointSize);
    SetSymbolIndex(source->FiSymbolIndex);
    SetImageName(source->ImageName());
    SetImageSECAName(source->ImageSECAName());
    FiMaxPointSize = source->FiMaxPointSize;
    FPointPen->Assign(*source->FPointPen);
    FPointBrush->Assign(*source->FPointBrush);
    FPointFont->Assign(*source->FPointFont);
}

// A maximum size is marked by a negated point size, which a size of 0
// cannot carry: such a presenter is stored with size 1 so that its cap
// survives.
void TPointPresenter::WriteProperties(TAtlasStreamWriter &AWriter) const
{
    TAtlasPresenter::WriteProperties(AWriter);
    AWriter.WriteShortInt(static_cast<int>(FPointType));
    AWriter.WriteShortInt(static_cast<int>(FPointUnit));
    if (FiMaxPointSize > 0) {
        // With size 12 and maximum 20 the stream holds -12, 20; with size 0 it holds -1, 20;
        // without a maximum it holds just 12. An uncapped size must therefore not be negative, or
        // the reader would expect a second integer.
        AWriter.WriteInteger(-std::max(FiPointSize, 1));
        AWriter.WriteInteger(FiMaxPointSize);
    } else {
        AWriter.WriteInteger(FiPointSize);
    }
    AWriter.WriteSmallInt(FiSymbolIndex);
    AWriter.WriteShortString(FPicture.Name);
    FPointPen->WriteProperties(AWriter);
    FPointBrush->WriteProperties(AWriter);
    FPointFont->WriteProperties(AWriter);
}

void TPointPresenter::ReadProperties(TAtlasStreamReader &AReader)
{
    TAtlasPresenter::ReadProperties(AReader);
    // As with the title alignment, the unsigned cast turns negative bytes into large values, so
    // the upper bound alone rejects everything outside the enumeration.
    const auto type = static_cast<std::uint8_t>(AReader.ReadShortInt());
    if (type > static_cast<std::uint8_t>(TPointPresenterType::ppTriangleRight))
        throw EAtlasException(QStringLiteral("Bad point presenter type %1").arg(type));
    FPointType = static_cast<TPointPresenterType>(type);
    const auto unit = static_cast<std::uint8_t>(AReader.ReadShortInt());
    if (unit > static_cast<std::uint8_t>(TAtlasUnitTypes::Pixel))
        throw EAtlasException(QStringLiteral("Bad point unit %1").arg(unit));
    SetPointUnit(static_cast<TAtlasUnitTypes>(unit));
    // The sign tells whether a maximum follows: -12 gives size 12 and one more integer to read,
    // while 12 gives size 12 and a maximum of 0, meaning no cap. Reading the extra integer in the
    // wrong case would shift every field after it.
    const std::int32_t size = AReader.ReadInteger();
    SetPointSize(size < 0 ? -size : size);
    FiMaxPointSize = size < 0 ? AReader.ReadInteger() : 0;
    FiSymbolIndex = AReader.ReadSmallInt();
    SetImageName(AReader.ReadShortString());
    FPointPen->ReadProperties(AReader);
    FPointBrush->ReadProperties(AReader);
    FPointFont->ReadProperties(AReader);
}

std::int32_t TPointPresenter::DeviceSize(TAtlasCanvas &ACanvas) const
{
    std::int32_t size = ACanvas.ScaleUnitsToDevice(FiPointSize, FPointUnit);
    // The maximum counts pixels at screen resolution and is scaled to the canvas: a maximum of 20
    // with 96 screen and 600 canvas pixels per inch becomes 125 device pixels. The smaller of the
    // two sizes wins.
    if (FiMaxPointSize != 0)
        size = atlas::IntMin(size, RoundToInt(static_cast<long double>(FiMaxPointSize) * ACanvas.CanvasPixelsPerInch()
                                              / ACanvas.ScreenPixelsPerInch()));
    return size;
}

void TPointPresenter::RenderObject(TCustomAtlas4 &AGlobe, TAtlasObject &AObject, TAtlasObjectStateSet)
{
    TAtlasCanvas &canvas = AGlobe.GlobeCanvas();
    // Selection comes from the object's own state here; the state argument is unused, unlike in
    // RenderPoly.
    const bool selected = AObject.ObjectState.testFlag(osSelected);
    FPointPen->RenderAttribute(canvas, selected);
    FPointBrush->RenderAttribute(canvas, selected);
    // The cast to a reference throws std::bad_cast for an object that is not a TGeoDataObject, so
    // this presenter must not be given other kinds.
    auto &geod = dynamic_cast<TGeoDataObject &>(AObject);
    bool anyPoint = false;
    TChainStore &chains = geod.Chains();
    for (std::int32_t c = 0; c < chains.Count(); ++c) {
        // PeekChain returns null for an empty slot, where GetChain would create a store and so
        // change the object merely by drawing it.
        const TPointStore *chain = chains.PeekChain(c);
        for (std::int32_t p = 0; chain != nullptr && p < chain->Count(); ++p) {
            anyPoint = true;
            RenderPoint(canvas, chain->GetLL(p), AObject, selected);
        }
    }
    // An object without a single stored point still gets one symbol, at its centroid.
    if (!anyPoint)
        RenderPoint(canvas, geod.GetCentroid(), AObject, selected);
}

void TPointPresenter::RenderPoint(TAtlasCanvas &ACanvas, const TPointLL &APoint, const TAtlasObject &AObject,
                                  bool ASelected)
{
    QPoint xy;
    // A point the projection cannot place is skipped, and the caller goes on with the next one.
    if (!ACanvas.Projection().PointLLToXY(APoint, xy) || FPointType == TPointPresenterType::ppNone)
        return;
    // Font symbols leave before the size is worked out, because their extent comes from the font
    // metrics.
    if (FPointType == TPointPresenterType::ppFontSymbol) {
        RenderFontSymbol(ACanvas, xy, ASelected);
        return;
    }
    QPainter *dc = ACanvas.PreparedDC();
    if (dc == nullptr)
        return;
    // Half the size, rounded down: a size of 9 gives 4, so the shapes span 8 pixels around the
    // point.
    const std::int32_t h = DeviceSize(ACanvas) / 2;
    const std::int32_t x = xy.x();
    const std::int32_t y = xy.y();
    // The count is fixed at three, so every list passed in must hold exactly three points.
    auto polygon = [&](std::initializer_list<QPoint> APoints) { dc->drawPolygon(APoints.begin(), 3); };
    switch (FPointType) {
    case TPointPresenterType::ppImage: {
        // The SECA picture has no fallback: an object in a SECA draws nothing when that picture is
        // missing. The width test also guards the division below.
        const QImage *picture = AObject.isInSECA() ? FPictureSECA.Shown : FPicture.Shown;
        if (picture == nullptr || picture->width() == 0)
            return;
        // The width is fixed at 2h and the height follows the picture's proportions: a 32 by 16
        // picture with h = 10 gives k = 5 and is drawn 20 by 10.
        const std::int32_t k = RoundToInt(static_cast<long double>(picture->height()) * h / picture->width());
        dc->drawImage(QRect(x - h, y - k, 2 * h, 2 * k), *picture);
        return;
    }
    case TPointPresenterType::ppDot:
        // A dot ignores the point size: setting a colour gives a solid pen of width 1. Save and
        // restore bring back the presenter's pen for whatever is drawn next.
        dc->save();
        dc->setPen(ToQColor(FPointPen->PenColor()));
        dc->drawPoint(x, y);
        dc->restore();
        return;
    case TPointPresenterType::ppCircle:
        dc->drawEllipse(GdiBox(x - h, y - h, x + h, y + h));
        return;
    case TPointPresenterType::ppSquare:
        dc->drawRect(GdiBox(x - h, y - h, x + h, y + h));
        return;
    case TPointPresenterType::ppDiamond: {
        const QPoint points[] = {{x, y - h}, {x + h, y}, {x, y + h}, {x - h, y}};
        dc->drawPolygon(points, 4);
        return;
    }
    case TPointPresenterType::ppTriangleUp:
        polygon({{x + h, y + h}, {x, y - h}, {x - h, y + h}});
        return;
    case TPointPresenterType::ppTriangleDown:
        polygon({{x - h, y - h}, {x, y + h}, {x + h, y - h}});
        return;
    case TPointPresenterType::ppTriangleLeft:
        polygon({{x + h, y + h}, {x - h, y}, {x + h, y - h}});
        return;
    case TPointPresenterType::ppTriangleRight:
        polygon({{x - h, y - h}, {x + h, y}, {x - h, y + h}});
        return;
    // Both types have returned before the switch; they are listed so that it names each
    // enumerator.
    case TPointPresenterType::ppNone:
    case TPointPresenterType::ppFontSymbol:
        return;
    }
}

// The character, or the glyph registered for it, is placed so that its centre
// falls on the point whatever the font's angle.
void TPointPresenter::RenderFontSymbol(TAtlasCanvas &ACanvas, QPoint APoint, bool ASelected)
{
    // The font has to be set up before the metrics are taken, since they are read from the
    // painter's current font.
    FPointFont->RenderAttribute(ACanvas, ASelected);
    QPainter *dc = ACanvas.PreparedDC();
    if (dc == nullptr)
        return;
    // The font angle counts tenths of a degree counter-clockwise, while QPainter turns clockwise
    // for positive angles because y grows downwards. Hence the minus sign: 900 becomes a rotation
    // of -90 degrees.
    const long double a = -(FPointFont->FontAngle() / 10) * kPi / 180.0L;
    const QFontMetrics metrics(dc->font());
    if (const QPainterPath *glyph = AtlasSymbolGlyph(FPointFont->FontName(), FiSymbolIndex)) {
        const qreal size = metrics.height();
        dc->save();
        dc->setRenderHint(QPainter::Antialiasing);
        // QPainter applies the last transformation to the coordinates first. Read from the bottom
        // up, the glyph's point (0.5, 0.5) moves to the origin, is scaled to the font height,
        // turned, and then placed on the map point. Another order would swing the glyph around a
        // corner instead of its centre.
        dc->translate(APoint);
        dc->rotate(static_cast<double>(a * 180.0L / kPi));
        dc->scale(size, size);
        dc->translate(-0.5, -0.5);
        dc->fillPath(*glyph, ACanvas.Selection().TextColor);
        dc->restore();
        return;
    }
    // The symbol index is used directly as a UTF-16 code unit, so 65 draws a capital A.
    const QString symbol(QChar(static_cast<char16_t>(FiSymbolIndex)));
    const std::int32_t hw = metrics.horizontalAdvance(symbol) / 2;
    const std::int32_t ht = metrics.height() / 2;
    // The centre of the unturned character cell is (hw, ht) from its top left corner. Turning that
    // offset by the angle and subtracting it gives the corner that puts the centre on the point.
    // With hw 6, ht 10 and no angle, the corner lies 6 left of the point and 10 above it.
    const std::int32_t x = APoint.x() - static_cast<std::int32_t>(hw * std::cos(a) - ht * std::sin(a));
    const std::int32_t y = APoint.y() - static_cast<std::int32_t>(hw * std::sin(a) + ht * std::cos(a));
    dc->save();
    dc->setPen(ACanvas.Selection().TextColor);
    dc->translate(x, y);
    dc->rotate(static_cast<double>(a * 180.0L / kPi));
    // drawText expects the baseline, so the ascent moves the text down from the top of the cell.
    dc->drawText(0, metrics.ascent(), symbol);
    dc->restore();
}

// The hit area is a square around the centroid, as large as the symbol; the tolerance is unused
// and the object's separate points are not tested.
bool TPointPresenter::LLInObject(TCustomAtlas4 &AGlobe, const TPointLL &APoint, TAtlasObject &AObject, std::int32_t)
{
    const TPointLL c = AObject.GetCentroid();
    std::int32_t s = AGlobe.GlobeCanvas().GlobeUnitsFrom(FiPointSize, FPointUnit);
    // The maximum is in pixels, so dividing by the scale factor turns it into globe units like s:
    // at 0.01 pixels per unit a maximum of 20 becomes 2000 units.
    if (FiMaxPointSize != 0)
        s = atlas::IntMin(s, RoundToInt(FiMaxPointSize / AGlobe.Projection().ScaleFactor()));
    // The box reaches r to each side: s = 2000 gives r = 1000 and a box 2000 units wide and high.
    const std::int32_t r = s / 2;
    return LLInMER(APoint, MER(c.iLongX - r, c.iLatY - r, 2 * r, 2 * r));
}

// Returns the ID of the first presenter in store order that fits, or 0 for none. Pen, brush and
// fonts may be null to match any, while type, unit, size and image name must be equal. Symbol
// index and maximum size take no part in the comparison.
std::int32_t TPointPresenter::FindMatch(const TAtlasPresenterStore &APresenters, const TAtlasPen *APen,
                                        const TAtlasBrush *ABrush, const TAtlasFont *AFont,
                                        const TAtlasFont *ATitleFont, TPointPresenterType APointType,
                                        TAtlasUnitTypes APointUnit, std::int32_t APointSize, const QString &AImageName)
{
    for (std::int32_t i = 0; i < APresenters.Count(); ++i) {
        const auto *point = dynamic_cast<const TPointPresenter *>(&APresenters.GetPresenter(i));
        if (point != nullptr && MatchesIfGiven(APen, *point->FPointPen) && MatchesIfGiven(ABrush, *point->FPointBrush)
            && MatchesIfGiven(AFont, *point->FPointFont) && MatchesIfGiven(ATitleFont, point->TitleFont())
            && point->FPointType == APointType && point->FPointUnit == APointUnit && point->FiPointSize == APointSize
            && point->ImageName() == AImageName)
            return point->PresenterID();
    }
    return 0;
}

// --- poly presenters --------------------------------------------------------

TPolyPresenter::TPolyPresenter(TCustomAtlas4 *AGlobe, std::int32_t AID)
    : TAtlasPresenter(AGlobe, AID), FPolyPen(std::make_unique<TAtlasPen>()), FPolyBrush(std::make_unique<TAtlasBrush>())
{
    SetName(QStringLiteral("Poly Presenter"));
}

std::unique_ptr<TAtlasPresenter> TPolyPresenter::CreateSibling(TCustomAtlas4 &AGlobe, std::int32_t AID) const
{
    return std::make_unique<TPolyPresenter>(&AGlobe, AID);
}

void TPolyPresenter::Assign(const TAtlasPresenter &ASource)
{
    TAtlasPresenter::Assign(ASource);
    // The cast also accepts the polygon and polyline classes, so pen and brush can be copied
    // between all three.
    if (const auto *source = dynamic_cast<const TPolyPresenter *>(&ASource)) {
        FPolyPen->Assign(*source->FPolyPen);
        FPolyBrush->Assign(*source->FPolyBrush);
    }
}

void TPolyPresenter::WriteProperties(TAtlasStreamWriter &AWriter) const
{
    TAtlasPresenter::WriteProperties(AWriter);
    FPolyPen->WriteProperties(AWriter);
    FPolyBrush->WriteProperties(AWriter);
}

void TPolyPresenter::ReadProperties(TAtlasStreamReader &AReader)
{
    TAtlasPresenter::ReadProperties(AReader);
    FPolyPen->ReadProperties(AReader);
    FPolyBrush->ReadProperties(AReader);
}

bool TPolyPresenter::Matches(const TAtlasPen *APen, const TAtlasBrush *ABrush, const TAtlasFont *ATitleFont) const
{
    return MatchesIfGiven(APen, *FPolyPen) && MatchesIfGiven(ABrush, *FPolyBrush)
           && MatchesIfGiven(ATitleFont, TitleFont());
}

// Takes the closed state as the object and the caller have it, where the two derived classes
// impose their own.
void TPolyPresenter::RenderObject(TCustomAtlas4 &AGlobe, TAtlasObject &AObject, TAtlasObjectStateSet AState)
{
    RenderPoly(AGlobe, AObject, AState);
}

void TPolyPresenter::RenderPoly(TCustomAtlas4 &AGlobe, TAtlasObject &AObject, TAtlasObjectStateSet AState)
{
    // An object of another kind is quietly left undrawn, whereas the point presenter throws.
    auto *geod = dynamic_cast<TGeoDataObject *>(&AObject);
    if (geod == nullptr)
        return;
    TAtlasCanvas &canvas = AGlobe.GlobeCanvas();
    const bool selected = AState.testFlag(osSelected);
    FPolyPen->RenderAttribute(canvas, selected);
    // Only a closed object has an inside to fill, so an open one leaves the canvas brush as it
    // was.
    if (geod->Closed())
        FPolyBrush->RenderAttribute(canvas, selected);
    // The pen width is in the pen's own unit and is converted for this canvas on each call, as the
    // scale can differ between draws.
    const std::int32_t width = canvas.ScaleUnitsToDevice(FPolyPen->PenWidth(), FPolyPen->PenUnit());
    canvas.RenderChainStore(geod->Chains(), AState, width, FUseGDIPlus, FPolyBrush->BrushAlpha);
}

TPolygonPresenter::TPolygonPresenter(TCustomAtlas4 *AGlobe, std::int32_t AID) : TPolyPresenter(AGlobe, AID)
{
    SetName(QStringLiteral("Polygon Presenter"));
}

std::unique_ptr<TAtlasPresenter> TPolygonPresenter::CreateSibling(TCustomAtlas4 &AGlobe, std::int32_t AID) const
{
    return std::make_unique<TPolygonPresenter>(&AGlobe, AID);
}

void TPolygonPresenter::RenderObject(TCustomAtlas4 &AGlobe, TAtlasObject &AObject, TAtlasObjectStateSet AState)
{
    // RenderPoly asks the object whether to set up the brush, and the canvas receives the state
    // flags. Both must say closed before the call, or outline and fill would disagree. The change
    // stays on the object after drawing.
    AObject.SetClosed(true);
    RenderPoly(AGlobe, AObject, AState | osClosed);
}

TPolylinePresenter::TPolylinePresenter(TCustomAtlas4 *AGlobe, std::int32_t AID) : TPolyPresenter(AGlobe, AID)
{
    SetName(QStringLiteral("Poly Presenter"));
}

std::unique_ptr<TAtlasPresenter> TPolylinePresenter::CreateSibling(TCustomAtlas4 &AGlobe, std::int32_t AID) const
{
    return std::make_unique<TPolylinePresenter>(&AGlobe, AID);
}

void TPolylinePresenter::RenderObject(TCustomAtlas4 &AGlobe, TAtlasObject &AObject, TAtlasObjectStateSet AState)
{
    // The counterpart of the polygon's set-up: the object and the flags are both made open, even
    // if the caller passed osClosed.
    AObject.SetClosed(false);
    AState.setFlag(osClosed, false);
    RenderPoly(AGlobe, AObject, AState);
}

// A polyline has no fill: its record carries the pen only.
void TPolylinePresenter::WriteProperties(TAtlasStreamWriter &AWriter) const
{
    TAtlasPresenter::WriteProperties(AWriter);
    PolyPen().WriteProperties(AWriter);
}

void TPolylinePresenter::ReadProperties(TAtlasStreamReader &AReader)
{
    // TPolyPresenter's reader is bypassed on purpose: it would go on to read a brush this record
    // does not hold and consume the bytes of whatever follows.
    TAtlasPresenter::ReadProperties(AReader);
    PolyPen().ReadProperties(AReader);
}

// Ties each class to the name given for it. The template arguments list the constructor's
// parameters, so a presenter class added here needs a constructor taking the map and the ID.
void RegisterAtlasPresenterClasses()
{
    RegisterGlobeClass<TPointPresenter, TAtlasPresenter, TCustomAtlas4 *, std::int32_t>(
        QStringLiteral("TPointPresenter"));
    RegisterGlobeClass<TPolyPresenter, TAtlasPresenter, TCustomAtlas4 *, std::int32_t>(
        QStringLiteral("TPolyPresenter"));
    RegisterGlobeClass<TPolygonPresenter, TAtlasPresenter, TCustomAtlas4 *, std::int32_t>(
        QStringLiteral("TPolygonPresenter"));
    RegisterGlobeClass<TPolylinePresenter, TAtlasPresenter, TCustomAtlas4 *, std::int32_t>(
        QStringLiteral("TPolylinePresenter"));
}
