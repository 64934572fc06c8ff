#pragma once

// The two concrete kinds of map object. A geo data object carries vector
// geometry in a chain store: a polygon (closed), a polyline (open), a
// multi-part shape or, without chains, a single point at its centroid. A
// bitmap object places a 256-colour bitmap with its north-west corner at the
// centroid and a fixed size in globe units per pixel.
//
// Both are registered by class name so that files can name them.

#include "AtlasObject.h"
#include "AtlasPointStore.h"
#include "AtlasTexture.h"

class TGeoDataObject : public TAtlasObject
{
public:
    explicit TGeoDataObject(TAtlasObjectSource *AParent);

    QString ClassName() const override { return QStringLiteral("TGeoDataObject"); }
    QString PrintableClassName() const override { return QStringLiteral("TGeoDataObject"); }

    TChainStore &Chains() { return FChains; }
    const TChainStore &Chains() const { return FChains; }

    void Assign(TAtlasObjectData &ASource) override;
    std::int64_t ObjectInstanceSize() const override;
    // Derived from the chains the first time it is asked for.
    TPointLL GetCentroid() override;
    // Moves the whole geometry with the centroid.
    void SetCentroid(const TPointLL &ACentroid) override;
    TMER GetObjectMER() override;
    void RedrawObject() override;
    // The canvas's default pen (and brush when closed): the chains, or a
    // small circle at the centroid when there are none.
    void Render(TCustomAtlas4 &AGlobe, TAtlasObjectStateSet AState) override;
    bool LLInObject(const TPointLL &APoint, std::int32_t ATolerance) override;
    void WriteProperties(TAtlasStreamWriter &AWriter) override;
    void ReadProperties(TAtlasStreamReader &AReader) override;

protected:
    explicit TGeoDataObject(TDeferParent);
    TAtlasObject *CreateSibling(TAtlasObjectSource *AParent) const override;

private:
    void ReadChains(TAtlasStreamReader &AReader);

    TChainStore FChains;
};

inline constexpr std::int32_t kDefaultGlobeUnitsPerPixel = kGlobeUnitsPerMinute;

class TBitmapObject : public TAtlasObject
{
public:
    explicit TBitmapObject(TAtlasObjectSource *AParent);

    QString ClassName() const override { return QStringLiteral("TBitmapObject"); }
    QString PrintableClassName() const override { return QStringLiteral("TBitmapObject"); }

    const TTextureData &TextureData() const { return FTextureMap; }
    QString BMPFilename() const { return FsBMPFilename; }
    // Resolves the name through the map of the object's source and loads the
    // image; a name that does not resolve leaves the image as it was.
    void SetBMPFilename(const QString &AFileName);
    std::int32_t GlobeUnitsPerPixel() const { return FiGUPerXPixel; }
    void SetGlobeUnitsPerPixel(std::int32_t AValue);
    std::int32_t GlobeUnitsPerXPixel() const { return FiGUPerXPixel; }
    void SetGlobeUnitsPerXPixel(std::int32_t AValue);
    std::int32_t GlobeUnitsPerYPixel() const { return FiGUPerYPixel; }
    void SetGlobeUnitsPerYPixel(std::int32_t AValue);
    std::int32_t TransparentIndex() const { return FiTransparentIndex; }
    // Colours are $00BBGGRR values.
    std::uint32_t TransparentColor() const;
    void SetTransparentColor(std::uint32_t AColor);

    void Assign(TAtlasObjectData &ASource) override;
    std::int64_t ObjectInstanceSize() const override;
    TMER GetObjectMER() override;
    // The texture, whatever the presenter.
    void Render(TCustomAtlas4 &AGlobe, TAtlasObjectStateSet AState) override;
    bool LLInObject(const TPointLL &APoint, std::int32_t ATolerance) override;
    void WriteProperties(TAtlasStreamWriter &AWriter) override;
    void ReadProperties(TAtlasStreamReader &AReader) override;

protected:
    explicit TBitmapObject(TDeferParent);
    TAtlasObject *CreateSibling(TAtlasObjectSource *AParent) const override;

private:
    TTextureData FTextureMap;
    QString FsBMPFilename;
    std::int32_t FiGUPerXPixel = kDefaultGlobeUnitsPerPixel;
    std::int32_t FiGUPerYPixel = kDefaultGlobeUnitsPerPixel;
    std::int32_t FiTransparentIndex = -1;
};

// Enters both classes in the class registry as map objects made in a source
// (also done once when the program loads).
void RegisterAtlasObjectClasses();
