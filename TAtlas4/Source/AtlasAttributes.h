#pragma once

// The pen, brush and font of the map engine. Each describes a drawing object
// in map terms (sizes in any unit, colours subject to the canvas's colour
// adjustment) and caches the device object it made for one canvas: built on
// first use, rebuilt when the canvas, its colour adjustment or, for sizes in
// map units, the zoom changes, and selected into the canvas on every render.

#include "AtlasBrushPatterns.h"
#include "AtlasColors.h"
#include "AtlasENVPersistent.h"
#include "AtlasSysUtils.h"
#include "FontStyles.h"

#include <QFont>
#include <QPen>
#include <QString>

#include <cstdint>
#include <memory>

class TAtlasCanvas;
class TAtlasStreamReader;
class TAtlasStreamWriter;

// The ordinal is the pen style of the original drawing interface.
enum class TPenStyle : std::uint8_t {
    psSolid,
    psDash,
    psDot,
    psDashDot,
    psDashDotDot,
    psClear,
    psInsideFrame,
    psUserStyle,
    psAlternate
};

// Ordinals 0..57; bsPattern1 (8) to bsPattern50 (57) are the 8 x 8 patterns.
enum class TAtlasBrushStyle : std::uint8_t {
    bsSolid,
    bsClear,
    bsHorizontal,
    bsVertical,
    bsFDiagonal,
    bsBDiagonal,
    bsCross,
    bsDiagCross,
    bsPattern1
};
inline constexpr int kLastBrushStyle = 57;
inline constexpr int kFirstPatternStyle = 8;
inline TAtlasBrushStyle BrushPattern(int ANumber)
{
    return static_cast<TAtlasBrushStyle>(kFirstPatternStyle - 1 + ANumber);
}

// A brush as the device holds it. Patterns take their colours from the
// canvas's text colour (0 bits) and background colour (1 bits) when drawn.
struct TAtlasDeviceBrush
{
    TAtlasBrushStyle Style = TAtlasBrushStyle::bsSolid;
    QColor Color = Qt::white;
    TBrushPattern Pattern{};
};

struct TAtlasDeviceFont
{
    QFont Font;
    // Tenths of a degree, counter-clockwise.
    std::int32_t Angle = 0;
};

// The stock objects a canvas falls back to: 0 the white brush, 7 the black
// pen, 13 the system font.
inline constexpr int kStockWhiteBrush = 0;
inline constexpr int kStockBlackPen = 7;
inline constexpr int kStockSystemFont = 13;

class TAtlasAttribute : public TAtlasENVPersistent
{
public:
    TAtlasAttribute() = default;
    ~TAtlasAttribute() override;
    TAtlasAttribute(const TAtlasAttribute &) = delete;
    TAtlasAttribute &operator=(const TAtlasAttribute &) = delete;

    // Nonzero while a device object exists; each object made gets a new number.
    std::uint64_t AttributeHandle() const { return FAttributeHandle; }
    TAtlasCanvas *GlobeCanvas() const { return FGlobeCanvas; }

    virtual void CreateHandle() = 0;
    // Drops the device object; where the canvas still has it selected, the
    // stock object of its kind takes its place.
    virtual void DestroyHandle();
    virtual bool Equals(const TAtlasAttribute &AAttribute) const = 0;
    virtual void RenderAttribute(TAtlasCanvas &ACanvas, bool ASelected);
    // Makes sure the attribute has a current device object for the canvas,
    // without selecting it.
    void PrepareHandle(TAtlasCanvas &ACanvas);
    virtual std::unique_ptr<TAtlasAttribute> Clone() const = 0;
    // The attribute's record in the engine's streams; older stream versions
    // are read in their own layout, and a value outside its enumeration is
    // refused.
    virtual void WriteProperties(TAtlasStreamWriter &AWriter) const = 0;
    virtual void ReadProperties(TAtlasStreamReader &AReader) = 0;

    // The canvas tells its attributes when it goes, so none keeps a dangling one.
    void CanvasDestroyed();

protected:
    std::uint64_t NewHandle();

    std::int32_t FiCanvasVersion = 0;
    std::uint64_t FAttributeHandle = 0;
    TAtlasCanvas *FGlobeCanvas = nullptr;
};

class TAtlasPen : public TAtlasAttribute
{
public:
    QString ClassName() const override { return QStringLiteral("TAtlasPen"); }

    // Attributes are read with the current values as defaults and stored
    // without rebuilding a device object that exists.
    void LoadEnvironment(const AtlasXML_Element *AElement) override;
    std::unique_ptr<AtlasXML_Element> SaveEnvironment() override;

    void Define(TColor AColor, TPenStyle AStyle, std::int32_t AWidth, TAtlasUnitTypes AUnit);
    void Assign(const TAtlasPen &ASource);
    std::unique_ptr<TAtlasAttribute> Clone() const override;
    bool Equals(const TAtlasAttribute &AAttribute) const override;
    void CreateHandle() override;
    void RenderAttribute(TAtlasCanvas &ACanvas, bool ASelected) override;
    void WriteProperties(TAtlasStreamWriter &AWriter) const override;
    void ReadProperties(TAtlasStreamReader &AReader) override;

    TColor PenColor() const { return FPenColor; }
    TPenStyle PenStyle() const { return FPenStyle; }
    std::int32_t PenWidth() const { return FPenWidth; }
    TAtlasUnitTypes PenUnit() const { return FPenUnit; }
    void SetPenColor(TColor AValue);
    void SetPenStyle(TPenStyle AValue);
    void SetPenWidth(std::int32_t AValue);
    void SetPenUnit(TAtlasUnitTypes AValue);
    // The width in device pixels of the object last made.
    std::int32_t DeviceWidth() const { return FDeviceWidth; }

    std::int32_t PenAltitude = 0;

private:
    void Changed();

    TColor FPenColor = clBlack;
    TPenStyle FPenStyle = TPenStyle::psSolid;
    std::int32_t FPenWidth = 0;
    TAtlasUnitTypes FPenUnit = TAtlasUnitTypes::Pixel;
    std::int32_t FDeviceWidth = 0;
    QPen FDevicePen;
};

class TAtlasBrush : public TAtlasAttribute
{
public:
    QString ClassName() const override { return QStringLiteral("TAtlasBrush"); }

    void LoadEnvironment(const AtlasXML_Element *AElement) override;
    std::unique_ptr<AtlasXML_Element> SaveEnvironment() override;

    // The background colour becomes the colour too.
    void Define(TColor AColor, TAtlasBrushStyle AStyle);
    // Copies colour, background colour and style; the alpha stays.
    void Assign(const TAtlasBrush &ASource);
    std::unique_ptr<TAtlasAttribute> Clone() const override;
    bool Equals(const TAtlasAttribute &AAttribute) const override;
    void CreateHandle() override;
    void RenderAttribute(TAtlasCanvas &ACanvas, bool ASelected) override;
    void WriteProperties(TAtlasStreamWriter &AWriter) const override;
    void ReadProperties(TAtlasStreamReader &AReader) override;

    TColor BrushColor() const { return FBrushColor; }
    TAtlasBrushStyle BrushStyle() const { return FBrushStyle; }
    TColor BrushBkColor() const { return FBrushBkColor; }
    void SetBrushColor(TColor AValue);
    void SetBrushStyle(TAtlasBrushStyle AValue);
    void SetBrushBkColor(TColor AValue);

    // Opacity of anti-aliased fills; a plain field, not copied, compared or stored.
    std::uint8_t BrushAlpha = 128;

private:
    void Changed();

    TColor FBrushColor = clBlack;
    TAtlasBrushStyle FBrushStyle = TAtlasBrushStyle::bsSolid;
    TColor FBrushBkColor = clBlack;
    TAtlasDeviceBrush FDeviceBrush;
};

class TAtlasFont : public TAtlasAttribute
{
public:
    QString ClassName() const override { return QStringLiteral("TAtlasFont"); }

    void LoadEnvironment(const AtlasXML_Element *AElement) override;
    std::unique_ptr<AtlasXML_Element> SaveEnvironment() override;

    void Define(const QString &AName, TColor AColor, std::int32_t ASize, TAtlasUnitTypes AUnit, std::int32_t AAngle,
                TFontStyles AStyle);
    void Assign(const TAtlasFont &ASource);
    std::unique_ptr<TAtlasAttribute> Clone() const override;
    bool Equals(const TAtlasAttribute &AAttribute) const override;
    void CreateHandle() override;
    void RenderAttribute(TAtlasCanvas &ACanvas, bool ASelected) override;
    void WriteProperties(TAtlasStreamWriter &AWriter) const override;
    void ReadProperties(TAtlasStreamReader &AReader) override;

    TAtlasUnitTypes FontUnit() const { return FFontUnit; }
    TColor FontColor() const { return FFontColor; }
    std::int32_t FontSize() const { return FFontSize; }
    std::int32_t FontAngle() const { return FFontAngle; }
    TFontStyles FontStyle() const { return TFontStyles::fromInt(FStyle); }
    QString FontName() const { return FFontName; }
    void SetFontUnit(TAtlasUnitTypes AValue);
    void SetFontColor(TColor AValue);
    void SetFontSize(std::int32_t AValue);
    void SetFontAngle(std::int32_t AValue);
    void SetFontStyle(TFontStyles AValue);
    void SetFontName(const QString &AValue);
    // The character height in device pixels of the object last made.
    std::int32_t DeviceHeight() const { return FDeviceHeight; }

    std::int32_t FontAltitude = 0;

private:
    TAtlasUnitTypes FFontUnit = TAtlasUnitTypes::Degree;
    TColor FFontColor = clBlack;
    std::int32_t FFontSize = 0;
    std::int32_t FFontAngle = 0;
    std::uint8_t FStyle = 0;
    QString FFontName;
    std::int32_t FDeviceHeight = 0;
    TAtlasDeviceFont FDeviceFont;
};
