#pragma once

// The program's map control. On top of the engine's control it keeps a
// property object for one map's options, finds layers and presenters by the
// names through which the program's map code meets, empties layers, and
// remembers where the user left the view: altitude and centre are written to
// the user's settings store when the control goes away, under the key that
// the view gives it, and read back by the main window the next time.

#include "Atlas4.h"
#include "mtGlobeDistanceOptions.h"
#include "mtGlobeNavigationOptions.h"
#include "mtGlobeSHWOptions.h"
#include "mtGlobeTyphoonOptions.h"
#include "mtTypesForGlobe.h"

#include <QString>

#include <functional>
#include <memory>

class TAtlasLayer;
class TAtlasObject;
class TAtlasPresenter;
class TGeoDataObject;
class TmtGlobe;
// Area overlays.
class TmtGlobeSECA;
class TmtGlobeLoadLineZone;
class TmtGlobePiracy;
class TmtGlobeJWC;
class TmtGlobeJWCSAFE;
class TmtGlobeINL;
class TmtGlobeINLInUSA;
class TmtGlobeIWL;
class TmtGlobeIWLInUSA;
class TmtGlobeHRA;
class TmtGlobeERZ;
class TmtGlobeWOA;
class TmtGlobePolarCode;

// Settings of one map that its views set; the control creates and frees it,
// and it creates and frees the map's option objects.
class TmtGlobeProperties
{
public:
    explicit TmtGlobeProperties(TmtGlobe &AOwner);
    // Frees the option objects in the order they were made.
    ~TmtGlobeProperties();
    TmtGlobeProperties(const TmtGlobeProperties &) = delete;
    TmtGlobeProperties &operator=(const TmtGlobeProperties &) = delete;

    TmtGlobe &Owner() const { return FOwner; }
    TdtDistanceUnit DistanceUnit() const { return FDistanceUnit; }
    void SetDistanceUnit(TdtDistanceUnit AValue) { FDistanceUnit = AValue; }
    // The key under the current user's root where the view state is kept;
    // empty keeps nothing.
    QString REG_KEY_Product() const { return FREG_KEY_Product; }
    void SetREG_KEY_Product(const QString &AValue) { FREG_KEY_Product = AValue; }
    bool AdminMode() const { return FAdminMode; }
    void SetAdminMode(bool AValue) { FAdminMode = AValue; }

    TmtGlobeDistanceOptions &DistanceOptions() const { return *FDistanceOptions; }
    TmtGlobeNavigationOptions &NavigationOptions() const { return *FNavigationOptions; }
    TmtGlobeTyphoonOptions &TyphoonOptions() const { return *FTyphoonOptions; }
    TmtGlobeSHWOptions &SHWOptions() const { return *FSHWOptions; }

    // Area overlays.
    TmtGlobeSECA &SECA() const { return *FSECA; }
    TmtGlobeLoadLineZone &LoadLineZone() const { return *FLoadLineZone; }
    TmtGlobePiracy &Piracy() const { return *FPiracy; }
    TmtGlobeJWC &JWC() const { return *FJWC; }
    TmtGlobeJWCSAFE &JWCSAFE() const { return *FJWCSAFE; }
    TmtGlobeINL &INL() const { return *FINL; }
    TmtGlobeINLInUSA &INLInUSA() const { return *FINLInUSA; }
    TmtGlobeIWL &IWL() const { return *FIWL; }
    TmtGlobeIWLInUSA &IWLInUSA() const { return *FIWLInUSA; }
    TmtGlobeHRA &HRA() const { return *FHRA; }
    TmtGlobeERZ &ERZ() const { return *FERZ; }
    TmtGlobeWOA &WOA() const { return *FWOA; }
    TmtGlobePolarCode &PolarCode() const { return *FPolarCode; }

private:
    TmtGlobe &FOwner;
    std::unique_ptr<TmtGlobeDistanceOptions> FDistanceOptions;
    std::unique_ptr<TmtGlobeNavigationOptions> FNavigationOptions;
    std::unique_ptr<TmtGlobeTyphoonOptions> FTyphoonOptions;
    std::unique_ptr<TmtGlobeSHWOptions> FSHWOptions;
    // Area overlays.
    std::unique_ptr<TmtGlobeSECA> FSECA;
    std::unique_ptr<TmtGlobeLoadLineZone> FLoadLineZone;
    std::unique_ptr<TmtGlobePiracy> FPiracy;
    std::unique_ptr<TmtGlobeJWC> FJWC;
    std::unique_ptr<TmtGlobeJWCSAFE> FJWCSAFE;
    std::unique_ptr<TmtGlobeINL> FINL;
    std::unique_ptr<TmtGlobeINLInUSA> FINLInUSA;
    std::unique_ptr<TmtGlobeIWL> FIWL;
    std::unique_ptr<TmtGlobeIWLInUSA> FIWLInUSA;
    std::unique_ptr<TmtGlobeHRA> FHRA;
    std::unique_ptr<TmtGlobeERZ> FERZ;
    std::unique_ptr<TmtGlobeWOA> FWOA;
    std::unique_ptr<TmtGlobePolarCode> FPolarCode;
    TdtDistanceUnit FDistanceUnit = TdtDistanceUnit::NM;
    QString FREG_KEY_Product;
    bool FAdminMode = false;
};

class TmtGlobe : public TAtlas4
{
public:
    explicit TmtGlobe(QWidget *AParent = nullptr);
    // Writes the view state first, while the projection still holds it.
    ~TmtGlobe() override;
    TmtGlobe(const TmtGlobe &) = delete;
    TmtGlobe &operator=(const TmtGlobe &) = delete;

    TmtGlobeProperties &Properties() const { return *FProperties; }

    // Adds a layer on top unless one of that name exists, which keeps its flags.
    void AddGlobeLayer(const QString &ALayerName, bool AVisibleLayer, bool AVisibleShowTitle);
    // The layer store's lookup (case ignored, lowest match); nil when absent.
    TAtlasLayer *GetLayer(const QString &ALayerName) const;
    void VisibleLayer(const QString &ALayerName, bool AVisible);
    // Exact name; the first in a layer, and of several layers the top-most.
    TAtlasPresenter *GetPresenter(const QString &APresenterName) const;
    // Frees the layer's presenters and objects; the layer itself stays.
    virtual void ClearLayer(const QString &ALayerName);
    // Makes the auxiliary polygon presenter "Temp" on layer "Country" once;
    // that layer must exist.
    virtual void CreateTempPresenter();
    void RearrangeLayer() {}

    // Appends to chain 0 of the object the start, the points every 10 map
    // distance units along the rhumb line, and the end; nothing for nil.
    void DrawRhumbLine(TGeoDataObject *GeoObject, const TPointLL &FromLL, const TPointLL &ToLL);
    // The level-of-detail rules of the area labels: "ERZAreaText" as the
    // ERZ switch, "HRAAreaText" below 160,000 and "WOAAreaText" below 55,000
    // with their switches, the local ECA labels below 40,000 and China's
    // below 110,000 with theirs.
    void SetGlbeViewForAltitude();

    // Raised by a click on the piracy icon.
    std::function<void(TmtGlobe *, TAtlasObject *)> OnPiracyIconClick;

    TGeoPointEx GetCenterPoint() const;
    TAtlasUnitTypes GetDistanceGlobeUnitTypes() const;
    std::uint32_t GetAltitude() const;

protected:
    std::int32_t FSHWFrameIndex = 0;

private:
    void WriteViewState() const;

    std::unique_ptr<TmtGlobeProperties> FProperties;
};
