#pragma once

// A map for the engine's tests and benchmarks: it answers every operation of
// the map, counts the redraws and scroll bar updates, and draws straight
// lines in longitude and latitude the way the map control does for the
// graticule. Object sources find no files and keep no metadata here.

#include "AtlasCanvas.h"
#include "AtlasPointStore.h"
#include "AtlasProjection.h"
#include "AtlasProjectionModel.h"
#include "CustomAtlas4.h"

#include <vector>

class TTestAtlasMap : public TCustomAtlas4
{
public:
    // A canvas of the given size with the off-screen bitmap made and the
    // origin in its middle, as a new projection has it.
    TTestAtlasMap(std::int32_t AWidth = 150, std::int32_t AHeight = 150)
    {
        GlobeCanvas().SizeBMP(AWidth, AHeight, GlobeCanvas().ScreenPixelsPerInch());
        Projection().SetXOrigin(AWidth / 2);
        Projection().SetYOrigin(AHeight / 2);
    }

    std::int32_t NextMRU() override { return ++FMRU; }
    std::int64_t CacheUsedDelta(std::int64_t ADelta) override { return FCacheUsed += ADelta; }
    bool ProgressMessage(TProgressMessage, const QString &) override { return false; }
    QString ResolveFilename(const QString &) override { return QString(); }
    void Notify(TAtlasNotification, TAtlasRoot *) override {}
    QString DataDirectory() const override { return QString(); }
    TSaveMetaDataLocation SaveMetaDataLocation() const override { return TSaveMetaDataLocation::smdDiscard; }
    bool SameDevicePoint(const TPointLL &A, const TPointLL &B) const override
    {
        QPoint a, b;
        Projection().PointLLToXY(A, a);
        Projection().PointLLToXY(B, b);
        return a == b;
    }

    void SetGlobeOptions(TAtlasOptionsSet AOptions) override { FGlobeOptions = AOptions; }
    std::int32_t MaxTextHeight() const override { return FMaxTextHeight; }
    std::int32_t MinTextHeight() const override { return FMinTextHeight; }
    void SetViewRect(const TRect &ARect) override { FViewRect = ARect; }
    std::int32_t ClientWidth() const override { return GlobeCanvas().CanvasWidth(); }
    std::int32_t ClientHeight() const override { return GlobeCanvas().CanvasHeight(); }
    bool Loading() const override { return false; }
    void RedrawLayers() override { ++Redraws; }
    void UpdateScrollBars() override { ++ScrollBarUpdates; }
    void LocateToLL(std::int32_t ALong, std::int32_t ALat) override { Located.push_back(PointLL(ALong, ALat)); }

    void RenderLine(const TPointLL &AFromLL, const TPointLL &AToLL, std::int32_t ASteps, bool AUseGDIPlus) override
    {
        TChainStore line;
        TPointStore &chain = line.GetChain(0);
        const long double dLong = static_cast<long double>(AToLL.iLongX) - AFromLL.iLongX;
        const long double dLat = static_cast<long double>(AToLL.iLatY) - AFromLL.iLatY;
        for (std::int32_t i = 0; i <= ASteps; ++i)
            chain.Add(PointLL(AFromLL.iLongX + RoundToInt(dLong * i / ASteps),
                              AFromLL.iLatY + RoundToInt(dLat * i / ASteps)));
        GlobeCanvas().RenderChainStore(line, kClipEdges, 1, AUseGDIPlus, 128);
    }

    void SetTextHeights(std::int32_t AMin, std::int32_t AMax)
    {
        FMinTextHeight = AMin;
        FMaxTextHeight = AMax;
    }

    int Redraws = 0;
    int ScrollBarUpdates = 0;
    std::vector<TPointLL> Located;

private:
    std::int32_t FMRU = 0;
    std::int64_t FCacheUsed = 0;
    std::int32_t FMinTextHeight = 5;
    std::int32_t FMaxTextHeight = 0;
};
