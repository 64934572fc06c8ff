#pragma once

// A presenter decides how a map object looks: layers find it by the ID the
// object carries and let it draw the object and place its title. A presenter
// store is the list of presenters of a layer, an object source or the map;
// it numbers presenters and falls back to the map's global presenters.

#include "AtlasAttributes.h"
#include "AtlasRoot.h"
#include "AtlasStream.h"

#include <memory>
#include <vector>

class TAtlasObject;
class TCustomAtlas4;

enum class TTitleAlignment : std::uint8_t {
    taNone,
    taCenter,
    taLeft,
    taRight,
    taTopLeft,
    taTop,
    taTopRight,
    taBottomLeft,
    taBottom,
    taBottomRight,
};

class TAtlasPresenter : public TAtlasRoot
{
public:
    // The map must not be nil.
    TAtlasPresenter(TCustomAtlas4 *AGlobe, std::int32_t AID);
    ~TAtlasPresenter() override;
    TAtlasPresenter(const TAtlasPresenter &) = delete;
    TAtlasPresenter &operator=(const TAtlasPresenter &) = delete;

    QString ClassName() const override { return QStringLiteral("TAtlasPresenter"); }

    TCustomAtlas4 &ParentGlobe() const { return *FParentGlobe; }
    TAtlasFont &TitleFont() const { return *FTitleFont; }
    TTitleAlignment TitleAlignment() const { return FTitleAlignment; }
    void SetTitleAlignment(TTitleAlignment AValue) { FTitleAlignment = AValue; }
    std::int32_t TitleOffset() const { return FTitleOffset; }
    void SetTitleOffset(std::int32_t AValue) { FTitleOffset = AValue; }
    std::int32_t PresenterID() const { return FPresenterID; }
    void SetPresenterID(std::int32_t AValue) { FPresenterID = AValue; }
    QString Name() const { return FName; }
    void SetName(const QString &AValue) { FName = AValue; }
    bool Hidden() const { return FHidden; }
    void SetHidden(bool AValue) { FHidden = AValue; }
    bool TitleOutline() const { return FTitleOutline; }
    void SetTitleOutline(bool AValue) { FTitleOutline = AValue; }

    // Copies ID, title settings, font, name and Hidden, not TitleOutline.
    virtual void Assign(const TAtlasPresenter &ASource);
    // A presenter of the same class for that map with the same ID, assigned.
    std::unique_ptr<TAtlasPresenter> Clone(TCustomAtlas4 &AGlobe) const;

    virtual void WriteProperties(TAtlasStreamWriter &AWriter) const;
    virtual void ReadProperties(TAtlasStreamReader &AReader);
    virtual void RenderObject(TCustomAtlas4 &AGlobe, TAtlasObject &AObject, TAtlasObjectStateSet AState) = 0;
    // Offered each title first; a presenter that drew it sets ADone.
    virtual void RenderTitle(TCustomAtlas4 &AGlobe, TAtlasObject &AObject, bool &ADone);
    virtual bool LLInObject(TCustomAtlas4 &AGlobe, const TPointLL &APoint, TAtlasObject &AObject,
                            std::int32_t ATolerance);

protected:
    virtual std::unique_ptr<TAtlasPresenter> CreateSibling(TCustomAtlas4 &AGlobe, std::int32_t AID) const = 0;

private:
    TCustomAtlas4 *FParentGlobe = nullptr;
    std::unique_ptr<TAtlasFont> FTitleFont;
    TTitleAlignment FTitleAlignment = TTitleAlignment::taNone;
    std::int32_t FTitleOffset = 0;
    std::int32_t FPresenterID = 0;
    QString FName;
    bool FHidden = false;
    bool FTitleOutline = false;
};

class TAtlasPresenterStore
{
public:
    // The map must not be nil.
    explicit TAtlasPresenterStore(TCustomAtlas4 *AGlobe);
    ~TAtlasPresenterStore();
    TAtlasPresenterStore(const TAtlasPresenterStore &) = delete;
    TAtlasPresenterStore &operator=(const TAtlasPresenterStore &) = delete;

    TCustomAtlas4 &Globe() const { return *FGlobe; }
    bool Modified() const { return FModified; }
    void SetModified(bool AValue) { FModified = AValue; }
    std::int32_t Count() const { return static_cast<std::int32_t>(FPresenters.size()); }
    TAtlasPresenter &GetPresenter(std::int32_t AIndex) const;

    // Takes the presenter and returns its ID. A presenter whose ID the store
    // already holds stays with the caller (the store keeps its own); a
    // presenter with ID 0 is numbered after the largest ID here.
    std::int32_t Add(std::unique_ptr<TAtlasPresenter> &APresenter);
    std::int32_t Add(std::unique_ptr<TAtlasPresenter> &&APresenter);
    TAtlasPresenter *ByID(std::int32_t AID, bool AGlobal) const;
    // Hands the presenter back to the caller; nothing when it is not here.
    std::unique_ptr<TAtlasPresenter> Delete(TAtlasPresenter *APresenter);
    void Clear();
    // Clears, then adds a clone of each of the source's presenters.
    void Assign(const TAtlasPresenterStore &ASource);
    // Adds a clone without clearing.
    void Assign(const TAtlasPresenter &ASource);

private:
    TCustomAtlas4 *FGlobe = nullptr;
    std::vector<std::unique_ptr<TAtlasPresenter>> FPresenters;
    bool FModified = false;
};
