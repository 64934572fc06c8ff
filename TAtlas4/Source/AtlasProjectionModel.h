#pragma once

// The interface of a projection model and what every model shares: projecting
// whole point stores, deciding from an object's rectangle whether it can be
// seen and which canvas edges it crosses, and the flat outline and graticule.
// Models write their results into the map's point buffer at the caller's index.

#include "AtlasDevicePoints.h"
#include "AtlasProjection.h"
#include "AtlasRoot.h"
#include "AtlasSysUtils.h"

#include <QRect>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class TPointStore;

// Globe units; the longitudes counted from the central meridian, so that
// they may run past a half turn either way.
struct TMERWindow
{
    std::int64_t West = 0;
    std::int64_t East = 0;
    std::int64_t South = 0;
    std::int64_t North = 0;
    // The device rectangle the window was made for.
    QRect Device;
};

class TCustomProjectionModel : public TAtlasRoot
{
public:
    explicit TCustomProjectionModel(TAtlasProjection &AParent) : FProjection(AParent) {}
    TCustomProjectionModel(const TCustomProjectionModel &) = delete;
    TCustomProjectionModel &operator=(const TCustomProjectionModel &) = delete;

    TAtlasProjection &Projection() const { return FProjection; }

    // Projects a whole store from AIndex on; returns the index after the last
    // point written.
    virtual std::int32_t PointStoreToXY(TPointStore &APoints, std::int32_t AStart, bool AClosed) = 0;
    virtual bool LLToXY(std::int32_t ALong, std::int32_t ALat, std::int32_t AIndex) = 0;
    virtual bool PointLLToXY(const TPointLL &APointLL, std::int32_t AIndex) = 0;
    virtual bool XYToLL(std::int32_t AX, std::int32_t AY, std::int32_t AIndex) = 0;
    virtual TRect ExtentsLL() const = 0;
    virtual bool XYListVisible(std::int32_t ACount, std::uint8_t &AClipCode) = 0;
    // Whether anything of an object with this rectangle can be seen; sets the
    // clip and face bits of AState that the canvas draws by.
    virtual bool VisibleMER(const TMER &AMER, TAtlasObjectStateSet &AState) = 0;
    // The part of the globe a device rectangle shows, so that a render of
    // part of the canvas can pass over objects wholly outside it; false
    // (the default) for a model whose picture of a MER its corners do not
    // bound.
    virtual bool DeviceRectWindow(const QRect &ARect, TMERWindow &AWindow) const;
    // Whether an object with this MER lies wholly outside a window the model made.
    virtual bool MEROutsideWindow(const TMER &AMER, const TMERWindow &AWindow) const;
    // Where, as offsets from the origin, the points of the object whose MER
    // the last VisibleMER call tested can fall, which stays so while only the
    // origin moves: for a model whose windows cannot tell from the MER alone.
    // Empty when the object cannot be seen wherever the origin goes; none
    // (the default) when the model cannot tell.
    virtual std::optional<QRect> TestedMERBounds() const;
    virtual void PropertyChanged(TProjectionProperty AProperty) = 0;
    virtual void PaintSurface() = 0;
    virtual void PaintGraticule() = 0;
    // A new model of the same class for that projection, then Assign.
    virtual std::unique_ptr<TCustomProjectionModel> Clone(TAtlasProjection &AParent) const = 0;
    // Copies nothing at this level; models with derived state copy it.
    virtual void Assign(const TCustomProjectionModel &ASource);

protected:
    TDevicePointBuffer &Buffer() const;

private:
    TAtlasProjection &FProjection;
};

class TProjectionModel : public TCustomProjectionModel
{
public:
    explicit TProjectionModel(TAtlasProjection &AParent);

    // Drops points out of sight and points within one pixel of the last kept.
    std::int32_t PointStoreToXY(TPointStore &APoints, std::int32_t AStart, bool AClosed) override;
    bool LLToXY(std::int32_t ALong, std::int32_t ALat, std::int32_t AIndex) override;
    TRect ExtentsLL() const override;
    bool XYListVisible(std::int32_t ACount, std::uint8_t &AClipCode) override;
    bool VisibleMER(const TMER &AMER, TAtlasObjectStateSet &AState) override;
    void PaintGraticule() override;

protected:
    bool VisibleRectangle(std::int32_t AWest, std::int32_t ASouth, std::int32_t AEast, std::int32_t ANorth,
                          TAtlasObjectStateSet &AState);

    // What the last VisibleMER call looked at: its MER, whether it sampled
    // that whole MER in one rectangle (its samples then lie in the point
    // buffer), how many samples it took and how many of them were in sight.
    struct TTestedMER
    {
        TMER MER;
        bool OneRectangle = false;
        std::int32_t Samples = 0;
        std::int32_t Visible = 0;
    };
    const TTestedMER &TestedMER() const { return FTestedMER; }
    // The flat models' outline of the world, 108 points clipped at every edge.
    void PaintFlatOutline();

private:
    TTestedMER FTestedMER;
};
