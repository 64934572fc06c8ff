/*
 * Turns the pens, brushes and fonts of a map into device objects for the canvas they are drawn on.
 * A nonzero handle says that the device object is built; 0 says that there is none.
 * RenderAttribute goes through PrepareHandle, which binds the attribute to the canvas, drops an
 * outdated handle and calls the CreateHandle of the pen, brush or font, after which the result is
 * selected into the canvas. Changing a property rebuilds or drops the handle. The same properties
 * are also written to and read from binary streams and XML environment elements.
 */
#include "AtlasAttributes.h"

#include "AtlasBrushPatterns.h"
#include "AtlasCanvas.h"
#include "AtlasProjection.h"
#include "AtlasStream.h"
#include "CustomAtlas4.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <typeinfo>

namespace {

// The alternate style is drawn as dots, and a style without a case of its own as a solid line.
Qt::PenStyle QtPenStyle(TPenStyle AStyle)
{
    switch (AStyle) {
    case TPenStyle::psDash:
        return Qt::DashLine;
    case TPenStyle::psDot:
        return Qt::DotLine;
    case TPenStyle::psDashDot:
        return Qt::DashDotLine;
    case TPenStyle::psDashDotDot:
        return Qt::DashDotDotLine;
    case TPenStyle::psClear:
        return Qt::NoPen;
    case TPenStyle::psAlternate:
        return Qt::DotLine;
    default:
        return Qt::SolidLine;
    }
}

// Pens take the colour as given; a system colour is not resolved for them.
QColor PenQColor(TColor AColor)
{
    // Red is in the lowest byte and blue in the third, so 0x0000FF is pure red. The highest byte
    // is ignored.
    return QColor(AColor & 0xFF, (AColor >> 8) & 0xFF, (AColor >> 16) & 0xFF);
}

// A byte of the record that must name a member of an enumeration.
template <class TEnum>
TEnum ReadEnumeration(TAtlasStreamReader &AReader, int ALast, const char *AWhat)
{
    // Taken as unsigned, the byte lies between 0 and 255, so the check against the last member is
    // enough: a stored 0xFF becomes 255 and not -1.
    const int value = static_cast<std::uint8_t>(AReader.ReadShortInt());
    if (value > ALast)
        throw EAtlasException(QStringLiteral("Invalid %1 %2 in stream").arg(QLatin1String(AWhat)).arg(value));
    return static_cast<TEnum>(value);
}

TAtlasUnitTypes ReadUnit(TAtlasStreamReader &AReader)
{
    return ReadEnumeration<TAtlasUnitTypes>(AReader, static_cast<int>(TAtlasUnitTypes::Pixel), "unit");
}

// Streams below the first version hold a pen's width as one byte and no unit; those below the
// second hold no background colour for a brush.
constexpr std::uint16_t kPenUnitVersion = 0x400;
constexpr std::uint16_t kBrushBackgroundVersion = 0x405;

} // namespace

// --- shared -----------------------------------------------------------------

TAtlasAttribute::~TAtlasAttribute()
{
    // The handle goes first, while the canvas is still known and can deselect it; detaching then
    // ends the canvas's link to this attribute.
    DestroyHandle();
    if (FGlobeCanvas)
        FGlobeCanvas->DetachAttribute(*this);
}

// Needs a canvas. The CreateHandle methods check for one before they come here.
std::uint64_t TAtlasAttribute::NewHandle()
{
    return FGlobeCanvas->NextHandle();
}

// Clears both the pointer and the handle, so that neither the destructor nor a later DestroyHandle
// calls into the canvas that is gone.
void TAtlasAttribute::CanvasDestroyed()
{
    FGlobeCanvas = nullptr;
    FAttributeHandle = 0;
}

// The original selected the stock pen, brush and font whatever was selected,
// so rebuilding one brush turned the pen just selected for the same object
// black; only this attribute's own object is replaced here.
void TAtlasAttribute::DestroyHandle()
{
    if (FAttributeHandle == 0)
        return;
    if (FGlobeCanvas)
        FGlobeCanvas->DeselectHandle(FAttributeHandle);
    FAttributeHandle = 0;
}

void TAtlasAttribute::RenderAttribute(TAtlasCanvas &ACanvas, bool)
{
    PrepareHandle(ACanvas);
}

// Makes the attribute ready for this canvas. An attribute that still has no handle afterwards,
// such as text that is too small, is tried again at the next render.
void TAtlasAttribute::PrepareHandle(TAtlasCanvas &ACanvas)
{
    if (&ACanvas != FGlobeCanvas) {
        // The old canvas must deselect the handle before the pointer is changed, since
        // DestroyHandle works on the current FGlobeCanvas.
        DestroyHandle();
        if (FGlobeCanvas)
            FGlobeCanvas->DetachAttribute(*this);
        FGlobeCanvas = &ACanvas;
        ACanvas.AttachAttribute(*this);
    }
    // A handle built for an earlier version of the same canvas is out of date. The version is
    // noted at the end even if no handle could be built.
    if (FAttributeHandle != 0 && FiCanvasVersion != ACanvas.CanvasVersion())
        DestroyHandle();
    if (FAttributeHandle == 0)
        CreateHandle();
    FiCanvasVersion = ACanvas.CanvasVersion();
}

// --- pen --------------------------------------------------------------------

void TAtlasPen::Define(TColor AColor, TPenStyle AStyle, std::int32_t AWidth, TAtlasUnitTypes AUnit)
{
    FPenColor = AColor;
    FPenStyle = AStyle;
    FPenWidth = AWidth;
    FPenUnit = AUnit;
    DestroyHandle();
}

// Goes through the setters, so a pen that has a handle rebuilds it for each property. A new pen,
// as in Clone, has none and just stores the values.
void TAtlasPen::Assign(const TAtlasPen &ASource)
{
    SetPenColor(ASource.FPenColor);
    SetPenStyle(ASource.FPenStyle);
    SetPenWidth(ASource.FPenWidth);
    SetPenUnit(ASource.FPenUnit);
}

std::unique_ptr<TAtlasAttribute> TAtlasPen::Clone() const
{
    auto copy = std::make_unique<TAtlasPen>();
    copy->Assign(*this);
    return copy;
}

bool TAtlasPen::Equals(const TAtlasAttribute &AAttribute) const
{
    const auto *pen = dynamic_cast<const TAtlasPen *>(&AAttribute);
    // Comparing typeid as well keeps a pen from being equal to an object of a derived class that
    // happens to have the same four values.
    return pen && typeid(*pen) == typeid(*this) && pen->FPenColor == FPenColor && pen->FPenStyle == FPenStyle
           && pen->FPenWidth == FPenWidth && pen->FPenUnit == FPenUnit;
}

// Rebuilds only what was built before. A pen that was not rendered yet stays without a handle
// until PrepareHandle needs one.
void TAtlasPen::Changed()
{
    if (FAttributeHandle != 0)
        CreateHandle();
}

void TAtlasPen::SetPenColor(TColor AValue)
{
    FPenColor = AValue;
    Changed();
}

void TAtlasPen::SetPenStyle(TPenStyle AValue)
{
    FPenStyle = AValue;
    Changed();
}

void TAtlasPen::SetPenWidth(std::int32_t AValue)
{
    FPenWidth = AValue;
    Changed();
}

void TAtlasPen::SetPenUnit(TAtlasUnitTypes AValue)
{
    FPenUnit = AValue;
    Changed();
}

void TAtlasPen::CreateHandle()
{
    DestroyHandle();
    if (!FGlobeCanvas)
        return;
    // The width is converted at the projection's present altitude, which is noted beside it so
    // that RenderAttribute can tell when the conversion is out of date.
    FDeviceWidth = FGlobeCanvas->ScaleUnitsToDevice(FPenWidth, FPenUnit);
    PenAltitude = FGlobeCanvas->Projection().Altitude();
    FDevicePen = QPen(QtPenStyle(FPenStyle));
    FDevicePen.setColor(PenQColor(FGlobeCanvas->RenderColor(FPenColor)));
    FDevicePen.setWidth(FDeviceWidth);
    FDevicePen.setCapStyle(Qt::RoundCap);
    FDevicePen.setJoinStyle(Qt::RoundJoin);
    FAttributeHandle = NewHandle();
}

void TAtlasPen::RenderAttribute(TAtlasCanvas &ACanvas, bool ASelected)
{
    TAtlasAttribute::RenderAttribute(ACanvas, ASelected);
    // A width in pixels is the same at each altitude. In other units it has to be converted again
    // once the altitude differs from the noted one.
    if (FPenUnit != TAtlasUnitTypes::Pixel && ACanvas.Projection().Altitude() != PenAltitude)
        CreateHandle();
    if (FAttributeHandle == 0)
        return;
    // The map's selection pen is made for this canvas when it has no object
    // here yet; the original selected its missing handle, and selected
    // objects then kept their own colours.
    TAtlasPen &source = ASelected ? ACanvas.Globe().SelectedPen() : *this;
    if (ASelected)
        source.PrepareHandle(ACanvas);
    if (source.FAttributeHandle != 0)
        ACanvas.SelectPen(source.FAttributeHandle, source.FDevicePen);
    ACanvas.SetTransparentBackground(true);
}

// ReadProperties takes the fields in this order, so a change here must be made there too, with a
// version check for older streams.
void TAtlasPen::WriteProperties(TAtlasStreamWriter &AWriter) const
{
    AWriter.WriteInteger(FPenColor);
    AWriter.WriteShortInt(static_cast<int>(FPenStyle));
    AWriter.WriteInteger(FPenWidth);
    AWriter.WriteShortInt(static_cast<int>(FPenUnit));
}

// Reads the whole record into locals before it sets a property, so an invalid style or unit throws
// with the pen unchanged.
void TAtlasPen::ReadProperties(TAtlasStreamReader &AReader)
{
    const TColor color = AReader.ReadInteger();
    const auto style = ReadEnumeration<TPenStyle>(AReader, static_cast<int>(TPenStyle::psAlternate), "pen style");
    std::int32_t width = 0;
    TAtlasUnitTypes unit = TAtlasUnitTypes::Pixel;
    if (StreamVersion() < kPenUnitVersion) {
        // In the old form the width is an unsigned byte, so a stored 200 is read as 200 and not as
        // -56. The unit remains pixels.
        width = static_cast<std::uint8_t>(AReader.ReadShortInt());
    } else {
        width = AReader.ReadInteger();
        unit = ReadUnit(AReader);
    }
    SetPenColor(color);
    SetPenStyle(style);
    SetPenWidth(width);
    SetPenUnit(unit);
}

// --- brush ------------------------------------------------------------------

void TAtlasBrush::Define(TColor AColor, TAtlasBrushStyle AStyle)
{
    FBrushColor = AColor;
    FBrushStyle = AStyle;
    FBrushBkColor = AColor;
    DestroyHandle();
}

// Background and colour are copied separately, so a brush with two colours keeps both.
void TAtlasBrush::Assign(const TAtlasBrush &ASource)
{
    SetBrushColor(ASource.FBrushColor);
    SetBrushBkColor(ASource.FBrushBkColor);
    SetBrushStyle(ASource.FBrushStyle);
}

std::unique_ptr<TAtlasAttribute> TAtlasBrush::Clone() const
{
    auto copy = std::make_unique<TAtlasBrush>();
    copy->Assign(*this);
    return copy;
}

bool TAtlasBrush::Equals(const TAtlasAttribute &AAttribute) const
{
    const auto *brush = dynamic_cast<const TAtlasBrush *>(&AAttribute);
    return brush && typeid(*brush) == typeid(*this) && brush->FBrushColor == FBrushColor
           && brush->FBrushBkColor == FBrushBkColor && brush->FBrushStyle == FBrushStyle;
}

// As with the pen, a brush without a handle waits for its next render.
void TAtlasBrush::Changed()
{
    if (FAttributeHandle != 0)
        CreateHandle();
}

void TAtlasBrush::SetBrushColor(TColor AValue)
{
    FBrushColor = AValue;
    Changed();
}

void TAtlasBrush::SetBrushStyle(TAtlasBrushStyle AValue)
{
    FBrushStyle = AValue;
    Changed();
}

void TAtlasBrush::SetBrushBkColor(TColor AValue)
{
    FBrushBkColor = AValue;
    Changed();
}

// A pattern whose bitmap cannot be loaded leaves the brush without a handle.
void TAtlasBrush::CreateHandle()
{
    DestroyHandle();
    if (!FGlobeCanvas)
        return;
    const int ordinal = static_cast<int>(FBrushStyle);
    // Starts from an empty device brush, so that no pattern remains from an earlier style.
    FDeviceBrush = TAtlasDeviceBrush{};
    // From this ordinal on, the style is a bitmap looked up by number, so that style 12, if it is
    // a pattern, loads BRUSH_12.
    if (ordinal >= kFirstPatternStyle) {
        const std::optional<TBrushPattern> pattern = LoadBrushPattern(QStringLiteral("BRUSH_%1").arg(ordinal));
        // Leaving before NewHandle keeps the handle at 0, and RenderAttribute then selects
        // nothing.
        if (!pattern)
            return;
        FDeviceBrush.Pattern = *pattern;
    }
    FDeviceBrush.Style = FBrushStyle;
    FDeviceBrush.Color = ToQColor(FGlobeCanvas->RenderColor(FBrushColor));
    FAttributeHandle = NewHandle();
}

void TAtlasBrush::RenderAttribute(TAtlasCanvas &ACanvas, bool ASelected)
{
    TAtlasAttribute::RenderAttribute(ACanvas, ASelected);
    // This comes before the test for selection, so a brush that could not be built does not select
    // the map's selection brush either.
    if (FAttributeHandle == 0)
        return;
    if (ASelected) {
        TAtlasBrush &selected = ACanvas.Globe().SelectedBrush();
        // The selection brush has its own handle and may not have been made for this canvas yet.
        selected.PrepareHandle(ACanvas);
        if (selected.FAttributeHandle != 0)
            ACanvas.SelectBrush(selected.FAttributeHandle, selected.FDeviceBrush);
        return;
    }
    // Equal colours mean that there is no separate background, so the gaps of a pattern are left
    // transparent; otherwise they take the background colour.
    if (FBrushBkColor == FBrushColor) {
        ACanvas.SetTransparentBackground(true);
    } else {
        ACanvas.SetTransparentBackground(false);
        ACanvas.SetBackgroundColor(ToQColor(ACanvas.RenderColor(FBrushBkColor)));
    }
    // Styles without a pattern are always transparent, whatever was set above. A pattern gets its
    // foreground through the text colour.
    if (static_cast<int>(FBrushStyle) < kFirstPatternStyle)
        ACanvas.SetTransparentBackground(true);
    else
        ACanvas.SetTextColor(ToQColor(ACanvas.RenderColor(FBrushColor)));
    ACanvas.SelectBrush(FAttributeHandle, FDeviceBrush);
}

void TAtlasBrush::WriteProperties(TAtlasStreamWriter &AWriter) const
{
    AWriter.WriteInteger(FBrushColor);
    AWriter.WriteInteger(FBrushBkColor);
    AWriter.WriteShortInt(static_cast<int>(FBrushStyle));
}

void TAtlasBrush::ReadProperties(TAtlasStreamReader &AReader)
{
    const TColor color = AReader.ReadInteger();
    // The colour must be read first, since it stands in for the background in streams older than
    // 0x405. A newer stream holds the background right after it.
    const TColor background = StreamVersion() < kBrushBackgroundVersion ? color : AReader.ReadInteger();
    const auto style = ReadEnumeration<TAtlasBrushStyle>(AReader, kLastBrushStyle, "brush style");
    SetBrushColor(color);
    SetBrushBkColor(background);
    SetBrushStyle(style);
}

// --- font -------------------------------------------------------------------

void TAtlasFont::Define(const QString &AName, TColor AColor, std::int32_t ASize, TAtlasUnitTypes AUnit,
                        std::int32_t AAngle, TFontStyles AStyle)
{
    FFontName = AName;
    FFontColor = AColor;
    FFontSize = ASize;
    FFontUnit = AUnit;
    FFontAngle = AAngle;
    FStyle = static_cast<std::uint8_t>(AStyle.toInt());
    DestroyHandle();
}

// Font setters drop the handle and build nothing, so copying six properties costs at most one
// rebuild, at the next render.
void TAtlasFont::Assign(const TAtlasFont &ASource)
{
    SetFontName(ASource.FFontName);
    SetFontColor(ASource.FFontColor);
    SetFontStyle(ASource.FontStyle());
    SetFontUnit(ASource.FFontUnit);
    SetFontSize(ASource.FFontSize);
    SetFontAngle(ASource.FFontAngle);
}

std::unique_ptr<TAtlasAttribute> TAtlasFont::Clone() const
{
    auto copy = std::make_unique<TAtlasFont>();
    copy->Assign(*this);
    return copy;
}

// The font name is compared without regard to case, so "Serif" equals "serif"; the other
// properties must match exactly.
bool TAtlasFont::Equals(const TAtlasAttribute &AAttribute) const
{
    const auto *font = dynamic_cast<const TAtlasFont *>(&AAttribute);
    return font && typeid(*font) == typeid(*this) && font->FFontName.compare(FFontName, Qt::CaseInsensitive) == 0
           && font->FFontColor == FFontColor && font->FStyle == FStyle && font->FFontUnit == FFontUnit
           && font->FFontSize == FFontSize && font->FFontAngle == FFontAngle;
}

// Unlike the pen and brush setters, this one and the other font setters leave the rebuilding to
// the next PrepareHandle.
void TAtlasFont::SetFontUnit(TAtlasUnitTypes AValue)
{
    FFontUnit = AValue;
    DestroyHandle();
}

void TAtlasFont::SetFontColor(TColor AValue)
{
    FFontColor = AValue;
    DestroyHandle();
}

void TAtlasFont::SetFontSize(std::int32_t AValue)
{
    FFontSize = AValue;
    DestroyHandle();
}

void TAtlasFont::SetFontAngle(std::int32_t AValue)
{
    FFontAngle = AValue;
    DestroyHandle();
}

void TAtlasFont::SetFontStyle(TFontStyles AValue)
{
    FStyle = static_cast<std::uint8_t>(AValue.toInt());
    DestroyHandle();
}

void TAtlasFont::SetFontName(const QString &AValue)
{
    FFontName = AValue;
    DestroyHandle();
}

// Text lower than the map's minimum is not drawn at this zoom: no handle.
void TAtlasFont::CreateHandle()
{
    DestroyHandle();
    if (!FGlobeCanvas)
        return;
    // Noted before the early return below. When text is too small, RenderAttribute therefore finds
    // the altitude unchanged and does not try a second time in the same call.
    FontAltitude = FGlobeCanvas->Projection().Altitude();
    std::int32_t height = FGlobeCanvas->FontRenderHeight(FFontSize, FFontUnit);
    const TCustomAtlas4 &globe = FGlobeCanvas->Globe();
    if (height < globe.MinTextHeight())
        return;
    // A maximum of 0 means no upper limit. With a minimum of 4 and a maximum of 40, a height of 3
    // gives no handle, and 60 is drawn at 40.
    if (globe.MaxTextHeight() > 0 && height > globe.MaxTextHeight())
        height = globe.MaxTextHeight();
    FDeviceHeight = height;
    FDeviceFont.Font = QFont();
    FDeviceFont.Font.setFamily(FFontName);
    // Qt accepts only pixel sizes above 0, and a minimum text height of 0 would let a height of 0
    // through.
    FDeviceFont.Font.setPixelSize(std::max(1, height));
    FDeviceFont.Font.setWeight(FStyle & fsBold ? QFont::Bold : QFont::Normal);
    FDeviceFont.Font.setItalic(FStyle & fsItalic);
    FDeviceFont.Font.setUnderline(FStyle & fsUnderline);
    FDeviceFont.Font.setStrikeOut(FStyle & fsStrikeOut);
    FDeviceFont.Angle = FFontAngle;
    FAttributeHandle = NewHandle();
}

void TAtlasFont::RenderAttribute(TAtlasCanvas &ACanvas, bool ASelected)
{
    TAtlasAttribute::RenderAttribute(ACanvas, ASelected);
    // Sizes in pixels do not depend on the altitude. A size in another unit is measured again,
    // which may also take the handle away when the text has become too small.
    if (FFontUnit != TAtlasUnitTypes::Pixel && ACanvas.Projection().Altitude() != FontAltitude) {
        DestroyHandle();
        CreateHandle();
    }
    if (FAttributeHandle == 0)
        return;
    ACanvas.SelectFont(FAttributeHandle, FDeviceFont);
    // A selected object's text takes the colour of the selection pen, so that it matches the
    // outlines, and the font itself stays the same.
    const TColor color = ASelected ? ACanvas.Globe().SelectedPen().PenColor() : ACanvas.RenderColor(FFontColor);
    ACanvas.SetTextColor(ToQColor(color));
    ACanvas.SetTransparentBackground(true);
}

// The order of the fields is the format that ReadProperties expects.
void TAtlasFont::WriteProperties(TAtlasStreamWriter &AWriter) const
{
    AWriter.WriteInteger(FFontColor);
    AWriter.WriteShortInt(static_cast<int>(FFontUnit));
    AWriter.WriteSmallInt(FFontSize);
    AWriter.WriteSmallInt(FFontAngle);
    AWriter.WriteShortInt(FStyle);
    AWriter.WriteShortString(FFontName);
}

// Size, angle and name go through their writers; colour, unit and style are
// stored as they are.
void TAtlasFont::ReadProperties(TAtlasStreamReader &AReader)
{
    FFontColor = AReader.ReadInteger();
    FFontUnit = ReadUnit(AReader);
    // The setters drop the handle, which also covers the colour and unit stored just before;
    // SetFontName does the same for the style.
    SetFontSize(AReader.ReadSmallInt());
    SetFontAngle(AReader.ReadSmallInt());
    FStyle = static_cast<std::uint8_t>(AReader.ReadShortInt());
    SetFontName(AReader.ReadShortString());
}

namespace {

// An ordinal read from the environment must name a member of its enumeration.
template <class TEnum>
TEnum EnvironmentOrdinal(const AtlasXML_Element &AElement, const char *AName, TEnum ADefault, int ALast)
{
    // The range is checked on the 64-bit value before the cast. Otherwise 4294967296 would be cut
    // to 0 and pass for the first member.
    const std::int64_t value = AElement.IntAttributeByName(QLatin1String(AName), static_cast<int>(ADefault));
    if (value < 0 || value > ALast)
        throw EAtlasException(
            QStringLiteral("Environment value %1 of %2 is out of range").arg(value).arg(QLatin1String(AName)));
    return static_cast<TEnum>(value);
}

// The default is passed as text and converted back, so an element without a unit keeps the present
// one.
TAtlasUnitTypes EnvironmentUnit(const AtlasXML_Element &AElement, TAtlasUnitTypes ADefault)
{
    return StrToUnits(AElement.AttributeByName(QStringLiteral("Unit"), UnitsToStr(ADefault)));
}

// Works like EnvironmentUnit: a missing attribute gives back the default after a trip through its
// text form.
TColor EnvironmentColor(const AtlasXML_Element &AElement, const char *AName, TColor ADefault)
{
    return StringToColor(AElement.AttributeByName(QLatin1String(AName), ColorToString(ADefault)));
}

// A value such as 3000000000 is refused with an exception instead of wrapping to a negative
// number.
std::int32_t EnvironmentInt32(const AtlasXML_Element &AElement, const char *AName, std::int32_t ADefault)
{
    const std::int64_t value = AElement.IntAttributeByName(QLatin1String(AName), ADefault);
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        throw EAtlasException(
            QStringLiteral("Environment value %1 of %2 is out of range").arg(value).arg(QLatin1String(AName)));
    return static_cast<std::int32_t>(value);
}

} // namespace

// Without an element the pen keeps its properties, and a missing attribute keeps its own. Values
// are first read into locals, so an exception from one of them leaves the pen as it was.
void TAtlasPen::LoadEnvironment(const AtlasXML_Element *AElement)
{
    if (AElement == nullptr)
        return;
    const TColor color = EnvironmentColor(*AElement, "Color", FPenColor);
    const TPenStyle style = EnvironmentOrdinal(*AElement, "Style", FPenStyle, static_cast<int>(TPenStyle::psAlternate));
    const std::int32_t width = EnvironmentInt32(*AElement, "Width", FPenWidth);
    const TAtlasUnitTypes unit = EnvironmentUnit(*AElement, FPenUnit);
    FPenColor = color;
    FPenStyle = style;
    FPenWidth = width;
    FPenUnit = unit;
}

// Uses the attribute names and number forms that LoadEnvironment reads. The caller owns the
// element.
std::unique_ptr<AtlasXML_Element> TAtlasPen::SaveEnvironment()
{
    auto element = std::make_unique<AtlasXML_Element>();
    element->AddAttribute(QStringLiteral("Color"), ColorToString(FPenColor));
    element->AddIntAttribute(QStringLiteral("Style"), static_cast<int>(FPenStyle));
    element->AddIntAttribute(QStringLiteral("Width"), FPenWidth);
    element->AddAttribute(QStringLiteral("Unit"), UnitsToStr(FPenUnit));
    return element;
}

void TAtlasBrush::LoadEnvironment(const AtlasXML_Element *AElement)
{
    if (AElement == nullptr)
        return;
    const TColor color = EnvironmentColor(*AElement, "Color", FBrushColor);
    // The default is the colour just read, not the present background. An element that holds only
    // Color therefore gives a brush with equal colours, which is drawn without a background.
    const TColor background = EnvironmentColor(*AElement, "BkColor", color);
    const TAtlasBrushStyle style = EnvironmentOrdinal(*AElement, "Style", FBrushStyle, kLastBrushStyle);
    FBrushColor = color;
    FBrushBkColor = background;
    FBrushStyle = style;
}

// Writes the background even when it equals the colour, so loading does not have to fall back on
// its default.
std::unique_ptr<AtlasXML_Element> TAtlasBrush::SaveEnvironment()
{
    auto element = std::make_unique<AtlasXML_Element>();
    element->AddAttribute(QStringLiteral("Color"), ColorToString(FBrushColor));
    element->AddAttribute(QStringLiteral("BkColor"), ColorToString(FBrushBkColor));
    element->AddIntAttribute(QStringLiteral("Style"), static_cast<int>(FBrushStyle));
    return element;
}

void TAtlasFont::LoadEnvironment(const AtlasXML_Element *AElement)
{
    if (AElement == nullptr)
        return;
    const QString name = AElement->AttributeByName(QStringLiteral("Name"), FFontName);
    const TColor color = EnvironmentColor(*AElement, "Color", FFontColor);
    // The style is a set of flags and not one member of an enumeration, so each value from 0 to
    // 255 is accepted, bold and italic together for instance.
    const std::uint8_t style = EnvironmentOrdinal(*AElement, "Style", FStyle, 0xFF);
    const std::int32_t size = EnvironmentInt32(*AElement, "Size", FFontSize);
    const std::int32_t angle = EnvironmentInt32(*AElement, "Angle", FFontAngle);
    const TAtlasUnitTypes unit = EnvironmentUnit(*AElement, FFontUnit);
    FFontName = name;
    FFontColor = color;
    FStyle = style;
    FFontSize = size;
    FFontAngle = angle;
    FFontUnit = unit;
}

// The style flags are saved as one number, the same byte that LoadEnvironment checks against 0xFF.
std::unique_ptr<AtlasXML_Element> TAtlasFont::SaveEnvironment()
{
    auto element = std::make_unique<AtlasXML_Element>();
    element->AddAttribute(QStringLiteral("Name"), FFontName);
    element->AddAttribute(QStringLiteral("Color"), ColorToString(FFontColor));
    element->AddIntAttribute(QStringLiteral("Style"), FStyle);
    element->AddIntAttribute(QStringLiteral("Size"), FFontSize);
    element->AddIntAttribute(QStringLiteral("Angle"), FFontAngle);
    element->AddAttribute(QStringLiteral("Unit"), UnitsToStr(FFontUnit));
    return element;
}
