#pragma once

// The concrete projection models: the globe seen from afar (orthographic view
// of a rotatable sphere), the flat longitude/latitude map, the Mercator map
// and a flat map turned by the Z rotation.
//
// Notation: SF the scale factor (pixels per globe unit), (XO, YO) the device
// origin, CM the central meridian in globe units, k = pi / 972,000,000 the
// radians per globe unit and R = 309,397,209.37... the globe units per radian.

#include "AtlasProjectionModel.h"

class TSphericalPrj : public TProjectionModel
{
public:
    explicit TSphericalPrj(TAtlasProjection &AParent);

    QString ClassName() const override { return QStringLiteral("TSphericalPrj"); }
    void Assign(const TCustomProjectionModel &ASource) override;
    std::unique_ptr<TCustomProjectionModel> Clone(TAtlasProjection &AParent) const override;

    // Orthographic: (sx, sy, d) = T (X, Y, Z) with T the rotation times SF;
    // the point faces the viewer when d <= 0, or when it lies behind the
    // globe but above the ground and outside the disc (it rises beyond the rim).
    bool PointLLToXY(const TPointLL &APointLL, std::int32_t AIndex) override;
    // From the store's 3D positions; on a closed chain the hidden points move
    // onto the rim so a polygon's hidden part follows the horizon, on an open
    // one they are dropped.
    std::int32_t PointStoreToXY(TPointStore &APoints, std::int32_t AStart, bool AClosed) override;
    // The near side of the sphere under the pixel; false outside the disc.
    bool XYToLL(std::int32_t AX, std::int32_t AY, std::int32_t AIndex) override;
    TRect ExtentsLL() const override;
    void PropertyChanged(TProjectionProperty AProperty) override;
    void PaintSurface() override;
    // The sphere tells what a strip can show from each object's tested
    // samples, not from its MER: every window is the device rectangle alone.
    bool DeviceRectWindow(const QRect &ARect, TMERWindow &AWindow) const override;
    // Within the bounds of the samples, widened by how far an edge can bow
    // out between two of them; the whole disc where samples do not bound the
    // object (partly out of sight, wider than half the globe, across 180
    // degrees, or a transparent globe drawing its far side).
    std::optional<QRect> TestedMERBounds() const override;

    // The 3D form of one point as the sphere projects it: (sx, sy) unrounded
    // device offsets from the origin and d the depth, toward the viewer negative.
    void Transform(const TPoint3D &APoint, long double &ASX, long double &ASY, long double &AD) const;
    long double GlobeRadius() const { return FGlobeRadius; }

private:
    void CoverWithTexture(const TV3D &A, const TV3D &B, const TV3D &C, int ADepth);

    TMatrix FTransform{};
    TMatrix FInvTransform{};
    long double FGlobeRadius = 0.0L;
    long double FGlobeRadiusSquared = 0.0L;
};

class TCartesianPrj : public TProjectionModel
{
public:
    explicit TCartesianPrj(TAtlasProjection &AParent);

    QString ClassName() const override { return QStringLiteral("TCartesianPrj"); }
    std::unique_ptr<TCustomProjectionModel> Clone(TAtlasProjection &AParent) const override;

    // x = XO + Round(wrap(long - CM) SF), y = YO - Round(lat SF).
    bool PointLLToXY(const TPointLL &APointLL, std::int32_t AIndex) override;
    bool XYToLL(std::int32_t AX, std::int32_t AY, std::int32_t AIndex) override;
    // x grows with the longitude from the central meridian, y falls with
    // the latitude.
    bool DeviceRectWindow(const QRect &ARect, TMERWindow &AWindow) const override;
    bool MEROutsideWindow(const TMER &AMER, const TMERWindow &AWindow) const override;
    void PropertyChanged(TProjectionProperty AProperty) override;
    void PaintSurface() override;

protected:
    bool InsideExtents(std::int64_t ALong, std::int64_t ALat) const;
    // The latitude at a device row, not limited to the map.
    virtual long double LatitudeAtY(long double AY) const;

private:
    long double LastXrotation = 0.0L;
    long double LastYrotation = 0.0L;
};

class TMercatorPrj : public TCartesianPrj
{
public:
    using TCartesianPrj::TCartesianPrj;

    QString ClassName() const override { return QStringLiteral("TMercatorPrj"); }
    std::unique_ptr<TCustomProjectionModel> Clone(TAtlasProjection &AParent) const override;

    // y = R ln tan(pi/4 + lat k / 2), the latitude kept one unit short of the poles.
    bool PointLLToXY(const TPointLL &APointLL, std::int32_t AIndex) override;
    // lat = R (2 arctan(exp(-t k)) - pi/2) with t = (y - YO) / SF.
    bool XYToLL(std::int32_t AX, std::int32_t AY, std::int32_t AIndex) override;

protected:
    long double LatitudeAtY(long double AY) const override;
};

class TTestCartesianPrj : public TCartesianPrj
{
public:
    using TCartesianPrj::TCartesianPrj;

    QString ClassName() const override { return QStringLiteral("TTestCartesianPrj"); }
    std::unique_ptr<TCustomProjectionModel> Clone(TAtlasProjection &AParent) const override;
    // The Z rotation turns the MER's corners.
    bool DeviceRectWindow(const QRect &, TMERWindow &) const override { return false; }

    bool PointLLToXY(const TPointLL &APointLL, std::int32_t AIndex) override;
    bool XYToLL(std::int32_t AX, std::int32_t AY, std::int32_t AIndex) override;
    void PropertyChanged(TProjectionProperty AProperty) override;

private:
    long double ZSin = 0.0L;
    long double ZCos = 0.0L;
};

// Enters the four models in the engine's class registry, each created for a
// projection; files and settings name a model by its class name.
void RegisterProjectionModels();
