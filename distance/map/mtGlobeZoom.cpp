// Zoom operations of the program's map control and the level-of-detail
// rules that every zoom re-applies.

#include "AtlasLayer.h"
#include "AtlasObjects.h"
#include "AtlasPresenters.h"
#include "AtlasProjection.h"
#include "AtlasSysUtils.h"
#include "GlobeUtils.h"
#include "mtGlobe.h"
#include "mtGlobeCountryName.h"
#include "mtFakeLayer.h"
#include "mtGlobeDetailLevels.h"
#include "mtGlobePort.h"
#include "mtGlobeRiskAreas.h"
#include "mtGlobeSECA.h"
#include "mtGlobeTheSeas.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr long double ZoomFactor = 1.2L;
// Full extent ends just inside the whole world, so its edges are not cut.
constexpr long double FullExtentInset = 1.002L;
// Width and height of the rectangle round a route of one point, in globe units.
constexpr std::int32_t SinglePointPad = 10;

// Runs the after-zoom step when the zoom is left, by an exception too.
class TAfterZoom
{
public:
    explicit TAfterZoom(TmtGlobe &AGlobe) : FGlobe(AGlobe) {}
    // An exception leaving a destructor would end the program, so a failing after-zoom step is
    // swallowed here. Declared at the top of a method, the guard acts last, when scale and
    // altitude have their final values.
    ~TAfterZoom()
    {
        try {
            FGlobe.ZoomedEvent();
        } catch (const std::exception &) {
            // The zoom's own exception, if any, is the one the caller sees.
        }
    }
    TAfterZoom(const TAfterZoom &) = delete;
    TAfterZoom &operator=(const TAfterZoom &) = delete;

private:
    TmtGlobe &FGlobe;
};

// Keeps the snapshot overlay over the map while a fit passes through views
// that the user should not see.
class TSnapshotWhileFitting
{
public:
    // Showing and hiding are tied to the object's lifetime, so a fit that throws half-way still
    // takes the overlay down.
    explicit TSnapshotWhileFitting(TmtGlobe &AGlobe) : FGlobe(AGlobe) { FGlobe.FakeLayer().ShowFakeLayer(&FGlobe); }
    ~TSnapshotWhileFitting() { FGlobe.FakeLayer().HideFakeLayer(); }
    TSnapshotWhileFitting(const TSnapshotWhileFitting &) = delete;
    TSnapshotWhileFitting &operator=(const TSnapshotWhileFitting &) = delete;

private:
    TmtGlobe &FGlobe;
};

void SetVisibleWhenDifferent(TAtlasLayer *ALayer, bool AVisible)
{
    if (ALayer && ALayer->Visible() != AVisible)
        ALayer->SetVisible(AVisible);
}

// Bounding box of the route in globe units, with no regard to the 180-degree meridian: points at
// 170 and -170 degrees give a box across 0. ZoomToRoutes corrects the centre for that.
struct TRouteExtent
{
    std::int32_t MinLong = 0;
    std::int32_t MaxLong = 0;
    std::int32_t MinLat = 0;
    std::int32_t MaxLat = 0;
    bool Started = false;

    void Widen(const TPointLL &APoint, bool AMayStart)
    {
        // The first point sets all four edges. Merely widening the zero defaults would keep 0 in
        // the box: a lone longitude of 500 would give 0 to 500.
        if (!Started && AMayStart) {
            MinLong = MaxLong = APoint.iLongX;
            MinLat = MaxLat = APoint.iLatY;
            Started = true;
            return;
        }
        MinLong = std::min(MinLong, APoint.iLongX);
        MaxLong = std::max(MaxLong, APoint.iLongX);
        MinLat = std::min(MinLat, APoint.iLatY);
        MaxLat = std::max(MaxLat, APoint.iLatY);
    }
};

// Appends the centroid of every object of the layer to the chain.
void AppendCentroids(TAtlasLayer *ALayer, TPointStore &AChain, TRouteExtent &AExtent, bool AMayStart)
{
    TAtlasObjectSource *objects = ALayer ? ALayer->ObjectsIfAny() : nullptr;
    if (!objects)
        return;
    for (std::int32_t index = 0; index < objects->Count(); ++index) {
        const TPointLL centroid = objects->GetObject(index).GetCentroid();
        AChain.Add(centroid);
        AExtent.Widen(centroid, AMayStart);
    }
}

} // namespace

void TmtGlobe::SetAltitude(std::int32_t AAltitude)
{
    Projection().SetAltitude(AAltitude);
    ZoomedEvent();
}

void TmtGlobe::ZoomIn()
{
    const TAfterZoom after(*this);
    Projection().SetScaleFactor(Projection().ScaleFactor() * ZoomFactor);
}

void TmtGlobe::ZoomOut()
{
    const TAfterZoom after(*this);
    // Measured before the division: the call puts the present scale back, so the step still starts
    // from it. A step past the full extent is then cut to that altitude.
    const std::int32_t full = GetFullExtentAltitude();
    Projection().SetScaleFactor(Projection().ScaleFactor() / ZoomFactor);
    if (Projection().Altitude() > full)
        Projection().SetAltitude(full);
}

// Goes to the full extent whatever the present scale, then enlarges by 0.2 percent. The inset
// comes last, since setting the altitude afterwards would replace it.
void TmtGlobe::ZoomOutToFullExtend()
{
    const TAfterZoom after(*this);
    Projection().SetScaleFactor(0.0L);
    Projection().SetAltitude(GetFullExtentAltitude());
    Projection().SetScaleFactor(Projection().ScaleFactor() * FullExtentInset);
}

// Measures by trying: sets the scale to 0, reads the altitude that results and restores the scale.
// The centre is saved first because these changes may move it. This is no plain getter: the
// projection changes meanwhile, and its origin may end up moved to the middle of the control.
std::int32_t TmtGlobe::GetFullExtentAltitude()
{
    TAtlasProjection &projection = Projection();
    const long double scale = projection.ScaleFactor();
    const long double latitude = projection.CenterLatitude();
    const long double longitude = projection.CenterLongitude();
    projection.SetScaleFactor(0.0L);
    const std::int32_t result = projection.Altitude();
    projection.SetScaleFactor(scale);
    CentreOriginKeepingView(projection.ProjectionClass() == QLatin1String("TSphericalPrj"), latitude, longitude);
    return result;
}

// Moving the origin must not move the view: a centre that was on the map
// (both values below 180 in magnitude) is written back.
void TmtGlobe::CentreOriginKeepingView(bool AYOriginToo, long double ALatitude, long double ALongitude)
{
    TAtlasProjection &projection = Projection();
    if (projection.XOrigin() != width() / 2)
        projection.SetXOrigin(width() / 2);
    if (AYOriginToo && projection.YOrigin() != height() / 2)
        projection.SetYOrigin(height() / 2);
    if (std::abs(ALatitude) >= 180.0L || std::abs(ALongitude) >= 180.0L)
        return;
    if (projection.CenterLatitude() != ALatitude)
        projection.SetCenterLatitude(ALatitude);
    if (projection.CenterLongitude() != ALongitude)
        projection.SetCenterLongitude(ALongitude);
}

// Common last step of the zoom methods. Hints go first, as they describe a spot of the old
// picture; the coordinates are reported last, once the view is centred.
void TmtGlobe::ZoomedEvent()
{
    setToolTip(QString());
    if (TmtToolTips *hint = PortHint())
        hint->HideToolTips();
    // The centre is passed by value, thus read before the origin moves, and can be written back
    // afterwards.
    CentreOriginKeepingView(true, Projection().CenterLatitude(), Projection().CenterLongitude());
    SetGlbeViewForAltitude();
    ReportCoordinates();
}

void TmtGlobe::DoOnZoomed(TAtlas4 *ASender)
{
    ZoomedEvent();
    TAtlas4::DoOnZoomed(ASender);
}

void TmtGlobe::SetGlbeViewForAltitude()
{
    const std::int32_t altitude = Projection().Altitude();
    ApplyCountryLevel(altitude);
    ApplyCountryNameTitles(altitude);
    FProperties->Port().SetPortViewForAltitude(altitude);
    ApplySeaNameTitles(altitude);
    ApplyAreaTexts(altitude);
}

void TmtGlobe::ApplyCountryLevel(std::int32_t AAltitude)
{
    // Both country layers must exist before either is switched, or hiding one could leave no
    // countries on the map. An altitude equal to DetailedCountriesBelow already shows the "_L1"
    // layers.
    if (!GetLayer(QStringLiteral("Country")) || !GetLayer(QStringLiteral("Country_L1")))
        return;
    const bool detailed = AAltitude < mtDetailLevels::DetailedCountriesBelow;
    SetVisibleWhenDifferent(GetLayer(QStringLiteral("Country")), detailed);
    SetVisibleWhenDifferent(GetLayer(QStringLiteral("Country_L1")), !detailed);
    SetVisibleWhenDifferent(GetLayer(QStringLiteral("Antarctica")), detailed);
    SetVisibleWhenDifferent(GetLayer(QStringLiteral("Antarctica_L1")), !detailed);
}

// The titles of the label layers of each level, up to the first level
// whose layer is missing.
void TmtGlobe::ApplyLabelTitles(const QString &APrefix, std::int32_t ALevels,
                                bool (*AShown)(std::int32_t, std::int32_t), std::int32_t AAltitude)
{
    // Layers are named by prefix and level, as in "TheSeasText1" to "TheSeasText5". If number 3
    // were missing, 4 and 5 would keep the title setting they had.
    for (std::int32_t level = 1; level <= ALevels; ++level) {
        TAtlasLayer *layer = GetLayer(APrefix + QString::number(level));
        if (!layer)
            return;
        layer->SetShowTitles(AShown(level, AAltitude));
    }
}

void TmtGlobe::ApplyCountryNameTitles(std::int32_t AAltitude)
{
    if (FProperties->CountryName().Visible())
        ApplyLabelTitles(QStringLiteral("CountryNameText"), 10, mtDetailLevels::CountryNameTitlesShown, AAltitude);
}

void TmtGlobe::ApplySeaNameTitles(std::int32_t AAltitude)
{
    if (FProperties->TheSeas().Visible())
        ApplyLabelTitles(QStringLiteral("TheSeasText"), 5, mtDetailLevels::SeaNameTitlesShown, AAltitude);
}

void TmtGlobe::ApplyAreaTexts(std::int32_t AAltitude)
{
    using namespace mtDetailLevels;
    VisibleLayer(QStringLiteral("ERZAreaText"), FProperties->ERZ().Visible());
    VisibleLayer(QStringLiteral("HRAAreaText"), HRATextShown(FProperties->HRA().Visible(), AAltitude));
    VisibleLayer(QStringLiteral("WOAAreaText"), WOATextShown(FProperties->WOA().Visible(), AAltitude));
    VisibleLayer(QStringLiteral("LocalECAAreaText"),
                 LocalECATextShown(FProperties->SECA().LocalECAVisible(), AAltitude));
    VisibleLayer(QStringLiteral("ChinaLocalECAAreaText"),
                 ChinaLocalECATextShown(FProperties->SECA().ChinaLocalECAVisible(), AAltitude));
}

// Fits the map to a route by way of a temporary object: the waypoints become its chain,
// LocateToObjectMER fits the view to it, the scale is halved for a margin, and the centre is moved
// last to the side of the globe where the route runs. An empty layer name means "WayPoints".
void TmtGlobe::ZoomToRoutes(const QString &ALayer_Name)
{
    // Destroyed in reverse: the after-zoom step runs, then the overlay goes.
    const TSnapshotWhileFitting snapshot(*this);
    const TAfterZoom after(*this);
    CreateTempPresenter();
    TAtlasLayer *country = GetLayer(QStringLiteral("Country"));
    const TAtlasPresenter *temp = GetPresenter(QStringLiteral("Temp"));
    auto *route = new TGeoDataObject(&country->Objects());
    // Frees the auxiliary route on every way out, which takes it off "Country".
    const std::unique_ptr<TGeoDataObject> routeOwner(route);
    route->SetPresenterID(temp ? temp->PresenterID() : 0);

    TPointStore &chain = route->Chains().GetChain(0);
    TRouteExtent extent;
    AppendCentroids(GetLayer(ALayer_Name.isEmpty() ? QStringLiteral("WayPoints") : ALayer_Name), chain, extent, true);
    // Hidden points may widen the box but never start it; that is left to the layer read before.
    AppendCentroids(GetLayer(QStringLiteral("WayPointsHide")), chain, extent, false);
    route->SetClosed(true);

    // Pads an axis on which the route has no extent. For a single point at longitude 500 the
    // centre becomes (500 + 500 + 10) / 2 = 505.
    const std::int32_t padLong = extent.MinLong == extent.MaxLong ? SinglePointPad : 0;
    const std::int32_t padLat = extent.MinLat == extent.MaxLat ? SinglePointPad : 0;
    // Summed in 64 bits, as two large coordinates of one sign, say 1,500,000,000 each, exceed the
    // 32-bit range before the halving.
    const std::int32_t centreLong =
        static_cast<std::int32_t>((static_cast<std::int64_t>(extent.MinLong) + extent.MaxLong + padLong) / 2);
    const std::int32_t centreLat =
        static_cast<std::int32_t>((static_cast<std::int64_t>(extent.MinLat) + extent.MaxLat + padLat) / 2);
    const double centreDegrees = static_cast<double>(GlobeUnitsToDD(centreLong));

    LocateToObjectMER(*this, *route);
    Projection().SetScaleFactor(Projection().ScaleFactor() / 2.0L);
    const std::int32_t full = GetFullExtentAltitude();
    // Halving the scale of a long route can zoom out beyond the whole world; the altitude is then
    // held at the full extent.
    if (Projection().Altitude() > full)
        Projection().SetAltitude(full);

    std::vector<double> longitudes;
    longitudes.reserve(static_cast<std::size_t>(chain.Count()));
    for (std::int32_t index = 0; index < chain.Count(); ++index)
        longitudes.push_back(static_cast<double>(GlobeUnitsToDD(chain.GetLL(index).iLongX)));
    // A single point has no leg that could cover the centre; it is the centre.
    std::int32_t targetLong = centreLong;
    // With no leg across the box's centre, the route passes the other side of the globe.
    // Longitudes 170 and -150 give the centre 10; the opposite meridian is 190, written as -170,
    // midway between the points across the 180-degree line.
    if (longitudes.size() > 1 && !mtDetailLevels::RouteCoversLongitude(longitudes, centreDegrees)) {
        const double across = centreDegrees + 180.0;
        targetLong = DDToPointLL(across > 180.0 ? across - 360.0 : across, 0.0L).iLongX;
    }
    ClearLayer(QStringLiteral("SelectRoutingPoints"));
    LocateToLL(targetLong, centreLat);
}
