#pragma once

// The concrete presenters: symbols at every point of an object (shapes, a
// symbol-font character or a picture, with a second picture for objects
// inside an emission control area), and chains drawn as lines or filled
// areas, optionally anti-aliased with a translucent fill.

#include "AtlasPresenter.h"

#include <QImage>

enum class TPointPresenterType : std::uint8_t {
    ppNone,
    ppFontSymbol,
    ppImage,
    ppDot,
    ppCircle,
    ppSquare,
    ppDiamond,
    ppTriangleUp,
    ppTriangleDown,
    ppTriangleLeft,
    ppTriangleRight,
};

class TPointPresenter : public TAtlasPresenter
{
public:
    TPointPresenter(TCustomAtlas4 *AGlobe, std::int32_t AID);

    QString ClassName() const override { return QStringLiteral("TPointPresenter"); }
    QString PrintableClassName() const override { return QStringLiteral("TPointPresenter"); }

    TAtlasPen &PointPen() const { return *FPointPen; }
    TAtlasBrush &PointBrush() const { return *FPointBrush; }
    TAtlasFont &PointFont() const { return *FPointFont; }
    std::int16_t SymbolIndex() const { return FiSymbolIndex; }
    void SetSymbolIndex(std::int16_t AValue) { FiSymbolIndex = AValue; }
    TPointPresenterType PointType() const { return FPointType; }
    void SetPointType(TPointPresenterType AValue) { FPointType = AValue; }
    TAtlasUnitTypes PointUnit() const { return FPointUnit; }
    void SetPointUnit(TAtlasUnitTypes AValue);
    std::int32_t PointSize() const { return FiPointSize; }
    void SetPointSize(std::int32_t AValue);
    std::int32_t MaxPointSize() const { return FiMaxPointSize; }
    void SetMaxPointSize(std::int32_t AValue) { FiMaxPointSize = AValue; }

    // A picture given here stays the caller's; one loaded by name is the
    // presenter's own.
    const QImage *Image() const { return FPicture.Shown; }
    void SetImage(const QImage *AImage);
    QString ImageName() const { return FPicture.Name; }
    void SetImageName(const QString &AName);
    const QImage *ImageSECA() const { return FPictureSECA.Shown; }
    void SetImageSECA(const QImage *AImage);
    QString ImageSECAName() const { return FPictureSECA.Name; }
    void SetImageSECAName(const QString &AName);

    void Assign(const TAtlasPresenter &ASource) override;
    void WriteProperties(TAtlasStreamWriter &AWriter) const override;
    void ReadProperties(TAtlasStreamReader &AReader) override;
    void RenderObject(TCustomAtlas4 &AGlobe, TAtlasObject &AObject, TAtlasObjectStateSet AState) override;
    bool LLInObject(TCustomAtlas4 &AGlobe, const TPointLL &APoint, TAtlasObject &AObject,
                    std::int32_t ATolerance) override;

    // The ID of the first point presenter of the store that matches; nil
    // attributes are not compared. 0 when none matches.
    static std::int32_t FindMatch(const TAtlasPresenterStore &APresenters, const TAtlasPen *APen,
                                  const TAtlasBrush *ABrush, const TAtlasFont *AFont, const TAtlasFont *ATitleFont,
                                  TPointPresenterType APointType, TAtlasUnitTypes APointUnit, std::int32_t APointSize,
                                  const QString &AImageName);

    // The symbol's full width on the canvas, after the screen-pixel cap.
    std::int32_t DeviceSize(TAtlasCanvas &ACanvas) const;

protected:
    std::unique_ptr<TAtlasPresenter> CreateSibling(TCustomAtlas4 &AGlobe, std::int32_t AID) const override;

private:
    struct TOwnedPicture
    {
        const QImage *Shown = nullptr;
        std::unique_ptr<QImage> Loaded;
        QString Name;
    };
    void SetPicture(TOwnedPicture &APicture, const QImage *AImage);
    void SetPictureName(TOwnedPicture &APicture, const QString &AName);
    void RenderPoint(TAtlasCanvas &ACanvas, const TPointLL &APoint, const TAtlasObject &AObject, bool ASelected);
    void RenderFontSymbol(TAtlasCanvas &ACanvas, QPoint APoint, bool ASelected);

    std::unique_ptr<TAtlasPen> FPointPen;
    std::unique_ptr<TAtlasBrush> FPointBrush;
    std::unique_ptr<TAtlasFont> FPointFont;
    std::int16_t FiSymbolIndex = 0;
    TPointPresenterType FPointType = TPointPresenterType::ppCircle;
    TAtlasUnitTypes FPointUnit = TAtlasUnitTypes::Pixel;
    std::int32_t FiPointSize = 6;
    std::int32_t FiMaxPointSize = 0;
    TOwnedPicture FPicture;
    TOwnedPicture FPictureSECA;
};

class TPolyPresenter : public TAtlasPresenter
{
public:
    TPolyPresenter(TCustomAtlas4 *AGlobe, std::int32_t AID);

    QString ClassName() const override { return QStringLiteral("TPolyPresenter"); }
    QString PrintableClassName() const override { return QStringLiteral("TPolyPresenter"); }

    TAtlasPen &PolyPen() const { return *FPolyPen; }
    TAtlasBrush &PolyBrush() const { return *FPolyBrush; }
    bool UseGDIPlus() const { return FUseGDIPlus; }
    void SetUseGDIPlus(bool AValue) { FUseGDIPlus = AValue; }

    void Assign(const TAtlasPresenter &ASource) override;
    void WriteProperties(TAtlasStreamWriter &AWriter) const override;
    void ReadProperties(TAtlasStreamReader &AReader) override;
    void RenderObject(TCustomAtlas4 &AGlobe, TAtlasObject &AObject, TAtlasObjectStateSet AState) override;

    // The ID of the first presenter of the store that is a TClass (or
    // derives from it) with equal attributes; nil ones are not compared.
    template <class TClass>
    static std::int32_t FindMatch(const TAtlasPresenterStore &APresenters, const TAtlasPen *APen,
                                  const TAtlasBrush *ABrush, const TAtlasFont *ATitleFont)
    {
        for (std::int32_t i = 0; i < APresenters.Count(); ++i) {
            const auto *poly = dynamic_cast<const TClass *>(&APresenters.GetPresenter(i));
            if (poly != nullptr && poly->Matches(APen, ABrush, ATitleFont))
                return poly->PresenterID();
        }
        return 0;
    }
    bool Matches(const TAtlasPen *APen, const TAtlasBrush *ABrush, const TAtlasFont *ATitleFont) const;

protected:
    std::unique_ptr<TAtlasPresenter> CreateSibling(TCustomAtlas4 &AGlobe, std::int32_t AID) const override;
    void RenderPoly(TCustomAtlas4 &AGlobe, TAtlasObject &AObject, TAtlasObjectStateSet AState);

private:
    std::unique_ptr<TAtlasPen> FPolyPen;
    std::unique_ptr<TAtlasBrush> FPolyBrush;
    bool FUseGDIPlus = false;
};

class TPolygonPresenter : public TPolyPresenter
{
public:
    TPolygonPresenter(TCustomAtlas4 *AGlobe, std::int32_t AID);
    QString ClassName() const override { return QStringLiteral("TPolygonPresenter"); }
    QString PrintableClassName() const override { return QStringLiteral("TPolygonPresenter"); }
    // Marks the object closed and fills it.
    void RenderObject(TCustomAtlas4 &AGlobe, TAtlasObject &AObject, TAtlasObjectStateSet AState) override;

protected:
    std::unique_ptr<TAtlasPresenter> CreateSibling(TCustomAtlas4 &AGlobe, std::int32_t AID) const override;
};

class TPolylinePresenter : public TPolyPresenter
{
public:
    TPolylinePresenter(TCustomAtlas4 *AGlobe, std::int32_t AID);
    QString ClassName() const override { return QStringLiteral("TPolylinePresenter"); }
    QString PrintableClassName() const override { return QStringLiteral("TPolylinePresenter"); }
    // Marks the object open and draws its outline only.
    void RenderObject(TCustomAtlas4 &AGlobe, TAtlasObject &AObject, TAtlasObjectStateSet AState) override;
    void WriteProperties(TAtlasStreamWriter &AWriter) const override;
    void ReadProperties(TAtlasStreamReader &AReader) override;

protected:
    std::unique_ptr<TAtlasPresenter> CreateSibling(TCustomAtlas4 &AGlobe, std::int32_t AID) const override;
};

// Enters the four presenters in the class registry, made for a map and an ID.
void RegisterAtlasPresenterClasses();
