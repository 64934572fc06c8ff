#pragma once

// The drawing surface of one map: a QPainter over an off-screen image for
// double buffering, the unit scaling of sizes to device pixels, the colour
// adjustment applied to every attribute colour, and the drawing of map
// chains (split at the map edge, clipped at the canvas border) either aliased
// or anti-aliased with a translucent fill.
//
// A painter has no "currently selected" pen, brush or font, but the map relies
// on what stays selected between calls (an attribute that cannot be made
// leaves the previous one in use), so the canvas keeps that selection itself
// and hands it to the painter when it draws.

#include "AtlasAttributes.h"
#include "AtlasBrushPatterns.h"
#include "AtlasColors.h"
#include "AtlasSysUtils.h"

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_set>

class TAtlasProjection;
class TChainStore;
class TPointStore;
class TTextureData;

// A triangle of map points.
using TTriangleLL = std::array<TPointLL, 3>;
class TCustomAtlas4;

inline constexpr TAtlasObjectStateSet kClipEdges = osClipLeft | osClipTop | osClipRight | osClipBottom;

// What is selected into the canvas, with the handle of the attribute it came
// from (0 for the stock objects).
struct TAtlasSelection
{
    QPen Pen = QPen(Qt::black, 0);
    std::uint64_t PenHandle = 0;
    TAtlasDeviceBrush Brush;
    std::uint64_t BrushHandle = 0;
    TAtlasDeviceFont Font;
    std::uint64_t FontHandle = 0;
    bool TransparentBackground = false;
    QColor BackgroundColor = Qt::white;
    QColor TextColor = Qt::black;
};

class TAtlasCanvas
{
public:
    explicit TAtlasCanvas(TCustomAtlas4 &AParentGlobe);
    ~TAtlasCanvas();
    TAtlasCanvas(const TAtlasCanvas &) = delete;
    TAtlasCanvas &operator=(const TAtlasCanvas &) = delete;

    void Assign(const TAtlasCanvas &ASource);
    std::unique_ptr<TAtlasCanvas> Clone() const;

    TCustomAtlas4 &Globe() const { return FGlobe; }
    TAtlasProjection &Projection() const;

    std::int32_t CanvasWidth() const { return FiCanvasWidth; }
    std::int32_t CanvasHeight() const { return FiCanvasHeight; }
    std::int32_t CanvasPixelsPerInch() const { return FiCanvasPixelsPerInch; }
    void SetCanvasWidth(std::int32_t AValue) { FiCanvasWidth = AValue; }
    void SetCanvasHeight(std::int32_t AValue) { FiCanvasHeight = AValue; }
    void SetCanvasPixelsPerInch(std::int32_t AValue) { FiCanvasPixelsPerInch = AValue; }
    std::int32_t ScreenPixelsPerInch() const { return FiScreenPixelsPerInch; }
    std::int32_t CanvasVersion() const { return FiCanvasVersion; }
    std::int32_t ColorAdjustPercent() const { return FColorAdjustPercent; }
    TColor ColorAdjustTarget() const { return FColorAdjustTarget; }
    void SetColorAdjustPercent(std::int32_t AValue);
    void SetColorAdjustTarget(TColor AValue);

    TAtlasPen &DefPen() const { return *FDefPen; }
    TAtlasBrush &DefBrush() const { return *FDefBrush; }
    TAtlasFont &DefFont() const { return *FDefFont; }
    TAtlasFont &DefTitleFont() const { return *FDefTitleFont; }

    // The off-screen bitmap, 24-bit colour, and the painter drawn into.
    const QImage &BufferBMP() const { return FBufferBMP; }
    // The same image for code that writes its pixels straight.
    QImage &BufferImage() { return FBufferBMP; }
    QPainter *DC() const { return FDC; }
    void SetDC(QPainter *APainter);

    // While only part of the canvas is drawn afresh, the rest kept from the
    // last render, the device rectangle being drawn; null for the whole canvas.
    const QRect &RenderWindow() const { return FRenderWindow; }
    void SetRenderWindow(const QRect &AWindow) { FRenderWindow = AWindow; }

    // Off-screen bitmap and double buffering.
    void SizeBMP(std::int32_t AWidth, std::int32_t AHeight, std::int32_t APixelsPerInch);
    // Starts drawing into the off-screen bitmap.
    void SelectBMP();
    // Stops drawing into it; APainter (may be null) becomes the painter drawn into.
    void ReleaseBMP(QPainter *APainter);
    // Hands the whole selection to the painter again.
    void RefreshDC();
    bool ResizeProjection(std::int32_t AWidth, std::int32_t AHeight);

    // Units.
    std::int32_t FontRenderHeight(std::int32_t AFontSize, TAtlasUnitTypes AUnits) const;
    std::int32_t GlobeUnitsFrom(long double AValue, TAtlasUnitTypes AUnits) const;
    std::int32_t ScaleUnitsToDevice(std::int32_t AValue, TAtlasUnitTypes AUnits) const;
    TColor RenderColor(TColor AColor) const;

    // Polygons and polylines of device points in the map's point buffer.
    std::int32_t ClipPoly(std::int32_t ACount, TAtlasObjectStateSet AState, std::int32_t APenWidth);
    void DrawClippedPoly(std::int32_t APoints, TAtlasObjectStateSet AState, std::int32_t APenWidth);
    void DrawClippedPolyByGDIPlus(std::int32_t APoints, TAtlasObjectStateSet AState, std::int32_t APenWidth,
                                  std::uint8_t ABrushAlpha);
    void RenderChainStore(TChainStore &AChains, TAtlasObjectStateSet AState, std::int32_t APenWidth, bool AUseGDIPlus,
                          std::uint8_t ABrushAlpha);
    void DrawVectorMatrixLine(const TV3D &AVector, const TMatrix &AMatrix, std::int32_t AHeight, std::int32_t ASteps,
                              bool AUseGDIPlus);

    // The surface texture (the map offers one; the program sets none): the
    // texture's extent cut into pieces under one degree, each drawn as two
    // triangles into the off-screen bitmap.
    void RenderTextureMap(const TTextureData &ATextureMap);
    void RenderTextureTriangle(const TTriangleLL &AWorldTri, const TTextureData &ATextureMap);

    // The selection, as the attributes change it.
    const TAtlasSelection &Selection() const { return FSelection; }
    void SelectPen(std::uint64_t AHandle, const QPen &APen);
    void SelectBrush(std::uint64_t AHandle, const TAtlasDeviceBrush &ABrush);
    void SelectFont(std::uint64_t AHandle, const TAtlasDeviceFont &AFont);
    void SelectStockObject(int AStockObject);
    // Replaces whatever of the selection came from that handle by the stock object.
    void DeselectHandle(std::uint64_t AHandle);
    void SetTransparentBackground(bool ATransparent);
    void SetBackgroundColor(const QColor &AColor);
    void SetTextColor(const QColor &AColor);
    // The brush the painter fills with for the current selection.
    QBrush DeviceBrush() const;
    // The painter with the whole selection handed to it, aliased; null when
    // the canvas has nothing to draw on.
    QPainter *PreparedDC();

    // Attribute bookkeeping: handles are numbered per canvas, and an attribute
    // that rendered here is told when the canvas goes.
    std::uint64_t NextHandle() { return ++FLastHandle; }
    void AttachAttribute(TAtlasAttribute &AAttribute) { FAttributes.insert(&AAttribute); }
    void DetachAttribute(TAtlasAttribute &AAttribute) { FAttributes.erase(&AAttribute); }

private:
    void ApplySelection(bool AAntialiased);
    void DrawPointBuffer(std::int32_t ACount, bool AClosed);
    // The outline of the first ACount points of the point buffer in a dashed
    // pen, unclipped: the dashes follow the line from its own first point.
    void DrawDashedOutline(std::int32_t ACount, bool AClosed, const QPen &APen);
    void DrawPoints(std::int32_t ACount, TAtlasObjectStateSet AState, std::int32_t APenWidth, bool AUseGDIPlus,
                    std::uint8_t ABrushAlpha);
    void RenderClosedPieces(TChainStore &APieces, std::int32_t AEdge, TAtlasObjectStateSet AState,
                            std::int32_t APenWidth, bool AUseGDIPlus, std::uint8_t ABrushAlpha);
    void RenderTexturePiece(const TPointLL &AFirst, const TPointLL &AOpposite, const TTextureData &ATextureMap);
    void RenderOpenPiece(const TPointStore &APiece, TAtlasObjectStateSet AState, std::int32_t APenWidth,
                         bool AUseGDIPlus, std::uint8_t ABrushAlpha);

    TCustomAtlas4 &FGlobe;
    QPainter *FDC = nullptr;
    std::unique_ptr<QPainter> FBufferPainter;
    QImage FBufferBMP;
    QRect FRenderWindow;
    std::int32_t FiCanvasWidth = 150;
    std::int32_t FiCanvasHeight = 150;
    std::int32_t FiCanvasPixelsPerInch = 96;
    std::int32_t FiScreenPixelsPerInch = 96;
    std::int32_t FiCanvasVersion = 0;
    std::int32_t FColorAdjustPercent = 0;
    TColor FColorAdjustTarget = clSilver;
    std::unique_ptr<TAtlasPen> FDefPen;
    std::unique_ptr<TAtlasBrush> FDefBrush;
    std::unique_ptr<TAtlasFont> FDefFont;
    std::unique_ptr<TAtlasFont> FDefTitleFont;
    TAtlasSelection FSelection;
    bool FSelectionApplied = false;
    std::uint64_t FLastHandle = 0;
    std::unordered_set<TAtlasAttribute *> FAttributes;
};
