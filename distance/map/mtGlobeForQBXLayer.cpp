/*
 * Puts market cards on the globe as marks on five named layers and draws dotted range circles
 * around some of them. A data call drops the marks and records of the card before, copies the new
 * positions into records owned here, adds a mark pointing at each, lifts the marks and then moves
 * the map. Hints, lookups and lifting go back from a mark to its record through the untyped user
 * pointer, and the layer's name tells which record type is behind it. SetActive(true) has to come
 * first, since the data calls do nothing until the layers and presenters are there.
 */
#include "mtGlobeForQBXLayer.h"

#include "AtlasAttributes.h"
#include "AtlasColors.h"
#include "AtlasLayer.h"
#include "AtlasObjects.h"
#include "AtlasPresenters.h"
#include "AtlasProjection.h"
#include "DelphiNumerics.h"
#include "mtCustomPTDFile.h"
#include "mtGlobe.h"
#include "mtGlobePicturePresenter.h"
#include "mtPTDFile.h"

namespace {

const QString TonnageLayer = QStringLiteral("QBX_Tonnage");
const QString CargoLayer = QStringLiteral("QBX_Cargo");
const QString TCLayer = QStringLiteral("QBX_TC");
const QString PortLayer = QStringLiteral("QBX_Port");
const QString CountryLayer = QStringLiteral("QBX_Country");

// A mark finds its presenter by name alone, with no layer given, so these names have to differ
// from one another. They may equal a layer's name, as the first one does.
const QString TonnagePresenter = QStringLiteral("QBX_Tonnage");
const QString TonnageVesselPresenter = QStringLiteral("QBX_TonnageVessel");
const QString LoadingCargoPresenter = QStringLiteral("QBX_LoadingCargo");
// The name the map code meets by, spelt so.
const QString DischargingCargoPresenter = QStringLiteral("QBX_DischargindCargo");
const QString DeliveryPresenter = QStringLiteral("QBX_Delivery");
const QString RedeliveryPresenter = QStringLiteral("QBX_Redelivery");
const QString PortPresenter = QStringLiteral("QBX_Port");
const QString CountryPresenter = QStringLiteral("QBX_Country");

constexpr std::int32_t OneDayCircleSteps = 36;

// Only the pair 0,0 counts as no position. A place on the Greenwich meridian, such as 0,51.5, is
// still a position.
bool IsPosition(double ALongitude, double ALatitude)
{
    return ALongitude != 0.0 || ALatitude != 0.0;
}

// An object holds only a presenter id, which is looked up among the presenters of its own layer.
// An object without a layer or a known presenter gives an empty name, which matches none of the
// names above.
QString PresenterNameOf(const TAtlasObject &AObject)
{
    const TAtlasLayer *layer = TmtGlobe::LayerOf(AObject);
    const TAtlasPresenter *presenter = layer ? layer->Presenters().ByID(AObject.PresenterID(), false) : nullptr;
    return presenter ? presenter->Name() : QString();
}

// On these three layers the user pointer is a TGeoPointForPositionName. The port and country
// layers carry other record types, so a cast to that type has to be preceded by this test.
bool IsCardLayer(const QString &ALayerName)
{
    return ALayerName == TonnageLayer || ALayerName == CargoLayer || ALayerName == TCLayer;
}

} // namespace

const std::array<QString, 5> &TmtGlobeForQBXLayer::LayerNames()
{
    static const std::array<QString, 5> names{TonnageLayer, CargoLayer, TCLayer, PortLayer, CountryLayer};
    return names;
}

// The globe is kept by reference and used again in the destructor, so it has to outlive this
// object. Nothing is put on the map before SetActive(true).
TmtGlobeForQBXLayer::TmtGlobeForQBXLayer(TmtGlobe &AGlobeModel)
    : FGlobeModel(AGlobeModel),
      FImages(AGlobeModel),
      FTonnageOptions(AGlobeModel),
      FCargoOptions(AGlobeModel),
      FTCOptions(AGlobeModel)
{}

TmtGlobeForQBXLayer::~TmtGlobeForQBXLayer()
{
    // Runs whether or not the layer is active. The marks are freed here in the body, while the
    // record lists they point into still exist; the members are destroyed only afterwards.
    ClearQBXLayerObject();
    for (const QString &name : LayerNames())
        FGlobeModel.ClearLayer(name);
}

void TmtGlobeForQBXLayer::SetActive(bool AValue)
{
    FActive = AValue;
    if (!AValue) {
        for (const QString &name : LayerNames())
            FGlobeModel.ClearLayer(name);
        // The records belong to this object and not to the globe, so they are freed here, after
        // any marks still left in the layers.
        ClearQBXLayerObject();
        return;
    }
    // The layers have to come before the presenters: AddPresenters uses the result of GetLayer
    // without a null test.
    for (const QString &name : LayerNames())
        FGlobeModel.AddGlobeLayer(name, true, true);
    AddPresenters();
}

void TmtGlobeForQBXLayer::AddPresenters()
{
    TmtGlobe &globe = FGlobeModel;
    AddPicturePresenter(globe, *globe.GetLayer(TonnageLayer), TonnagePresenter, FImages.Tonnage());
    // The ship's own position is the one mark without a picture: it gets a plain dot. The layer's
    // presenter list takes over ownership.
    auto vessel = std::make_unique<TPointPresenter>(&globe, 0);
    vessel->SetName(TonnageVesselPresenter);
    vessel->SetPointType(TPointPresenterType::ppDot);
    vessel->SetPointSize(1);
    globe.GetLayer(TonnageLayer)->Presenters().Add(std::move(vessel));
    AddPicturePresenter(globe, *globe.GetLayer(CargoLayer), LoadingCargoPresenter, FImages.LoadingCargo());
    AddPicturePresenter(globe, *globe.GetLayer(CargoLayer), DischargingCargoPresenter, FImages.DisChargingCargo());
    AddPicturePresenter(globe, *globe.GetLayer(TCLayer), DeliveryPresenter, FImages.Delivery());
    AddPicturePresenter(globe, *globe.GetLayer(TCLayer), RedeliveryPresenter, FImages.Redelivery());
    AddPicturePresenter(globe, *globe.GetLayer(PortLayer), PortPresenter, FImages.Port());
    AddPicturePresenter(globe, *globe.GetLayer(CountryLayer), CountryPresenter, FImages.Country());
}

// Last to first, so that no object moves while the walk is under way. The
// records go after their objects: no object points at a freed record.
void TmtGlobeForQBXLayer::ClearQBXLayerObject()
{
    for (const QString &name : LayerNames()) {
        TAtlasLayer *layer = FGlobeModel.GetLayer(name);
        // A layer that is missing or holds no objects is passed over, which lets the destructor
        // call this even if the layer was never switched on.
        TAtlasObjectSource *objects = layer ? layer->ObjectsIfAny() : nullptr;
        if (!objects)
            continue;
        for (std::int32_t index = objects->Count() - 1; index >= 0; --index) {
            TAtlasObject &object = objects->GetObject(index);
            // The link is cut before the object is freed, so nothing that runs during the freeing
            // can reach the record through it.
            object.SetUserObject(nullptr);
            FGlobeModel.FreeMapObject(object);
        }
    }
    FPositionRecords.clear();
    FPortRecords.clear();
    FCountryRecords.clear();
}

TGeoDataObject &TmtGlobeForQBXLayer::AddMark(const QString &ALayerName, const QString &APresenterName,
                                             double ALongitude, double ALatitude, void *ARecord)
{
    // The mark is created into the layer's object source and is not deleted here;
    // ClearQBXLayerObject finds it there and has the globe free it. The layer has to exist, which
    // the callers ensure by returning early while inactive. The returned reference is good until
    // the next clearing.
    auto *mark = new TGeoDataObject(&FGlobeModel.GetLayer(ALayerName)->Objects());
    mark->SetCentroid(DDToPointLL(ALongitude, ALatitude));
    mark->SetPresenterID(FGlobeModel.GetPresenterID(APresenterName));
    mark->SetUserObject(ARecord);
    return *mark;
}

// Skipped positions leave no gap in the result: from A, 0,0 and C come two marks, and back() is
// the one for C. If every position is skipped the result is empty, so callers test for that before
// using back().
std::vector<TGeoDataObject *> TmtGlobeForQBXLayer::AddPositions(const QString &ALayerName,
                                                                const QString &APresenterName,
                                                                const std::vector<TGeoPointForPositionName> &APositions)
{
    std::vector<TGeoDataObject *> marks;
    for (const TGeoPointForPositionName &position : APositions) {
        if (!IsPosition(position.Longitude, position.Latitude))
            continue;
        // The record is a copy, so the caller's array may go after the call. Each is allocated on
        // its own, so its address, which the mark keeps, does not change when the vector grows.
        FPositionRecords.push_back(std::make_unique<TGeoPointForPositionName>(position));
        marks.push_back(
            &AddMark(ALayerName, APresenterName, position.Longitude, position.Latitude, FPositionRecords.back().get()));
    }
    return marks;
}

void TmtGlobeForQBXLayer::FitToLayer(const QString &ALayerName)
{
    // The second fit starts from the view the first one left, and the step out comes last so that
    // no later fit undoes it.
    FGlobeModel.ZoomToRoutes(ALayerName);
    FGlobeModel.ZoomToRoutes(ALayerName);
    FGlobeModel.ZoomOut();
}

void TmtGlobeForQBXLayer::SetTonnageData(const std::vector<TGeoPointForPositionName> &AOpenPositionArray,
                                         bool AUseImageRearrange)
{
    // While inactive the layers may not exist, and AddMark would then use a null layer.
    if (!FActive)
        return;
    ClearQBXLayerObject();
    const std::vector<TGeoDataObject *> marks = AddPositions(TonnageLayer, TonnagePresenter, AOpenPositionArray);
    if (AUseImageRearrange)
        ImageRearrange(TonnageLayer);
    // With several open positions the map goes to the last one marked and is not fitted to them
    // all.
    if (FAutoLocateToPosition && !marks.empty())
        FGlobeModel.LocateToObject(marks.back());
}

void TmtGlobeForQBXLayer::SetTonnageData(const std::vector<TGeoPointForPositionName> &AOpenPositionArray,
                                         const TGeoPoint &AVesselPosition, bool AUseImageRearrange)
{
    if (!FActive)
        return;
    // This clears the old card, so it has to run before the ship's mark is added, or it would take
    // that mark away again.
    SetTonnageData(AOpenPositionArray, AUseImageRearrange);
    // Counted before the ship is added, as afterwards the count could not be 0. Two open positions
    // give 2 and the map is fitted to the layer, ship included; none, or only 0,0 entries, give 0
    // and the map goes to the ship.
    const bool noPosition = FGlobeModel.GetLayer(TonnageLayer)->Objects().Count() == 0;
    // The null record marks the ship's dot as no card: ImageRearrange leaves it on its position
    // and CardHint gives nothing for it.
    TGeoDataObject &vessel =
        AddMark(TonnageLayer, TonnageVesselPresenter, AVesselPosition.Longitude, AVesselPosition.Latitude, nullptr);
    if (!FAutoLocateToPosition)
        return;
    if (noPosition)
        FGlobeModel.LocateToObject(&vessel);
    else
        FitToLayer(TonnageLayer);
}

// The common path of the cargo and time-charter cards, which differ only in layer and presenters.
// Both kinds go on the same layer, so one rearranging and one fit cover them together.
void TmtGlobeForQBXLayer::SetPairedData(const QString &ALayerName, const QString &AFirstPresenter,
                                        const std::vector<TGeoPointForPositionName> &AFirst,
                                        const QString &ASecondPresenter,
                                        const std::vector<TGeoPointForPositionName> &ASecond)
{
    if (!FActive)
        return;
    ClearQBXLayerObject();
    const std::vector<TGeoDataObject *> first = AddPositions(ALayerName, AFirstPresenter, AFirst);
    const std::vector<TGeoDataObject *> second = AddPositions(ALayerName, ASecondPresenter, ASecond);
    ImageRearrange(ALayerName);
    if (!FAutoLocateToPosition)
        return;
    // Decided by the marks made, not by the arrays passed. Two loading positions and a single
    // discharging one at 0,0 leave the second list empty, so the map goes to the second loading
    // mark.
    if (!first.empty() && !second.empty())
        FitToLayer(ALayerName);
    else if (!first.empty())
        FGlobeModel.LocateToObject(first.back());
    else if (!second.empty())
        FGlobeModel.LocateToObject(second.back());
}

void TmtGlobeForQBXLayer::SetCargoData(const std::vector<TGeoPointForPositionName> &ALoadingPositionArray,
                                       const std::vector<TGeoPointForPositionName> &ADischargingPositionArray)
{
    SetPairedData(CargoLayer, LoadingCargoPresenter, ALoadingPositionArray, DischargingCargoPresenter,
                  ADischargingPositionArray);
}

void TmtGlobeForQBXLayer::SetTCData(const std::vector<TGeoPointForPositionName> &ADeliveryPositionArray,
                                    const std::vector<TGeoPointForPositionName> &ARedeliveryPositionArray)
{
    SetPairedData(TCLayer, DeliveryPresenter, ADeliveryPositionArray, RedeliveryPresenter, ARedeliveryPositionArray);
}

void TmtGlobeForQBXLayer::SetPortData(const _PTD_PORT *APortData)
{
    if (!FActive)
        return;
    // Cleared before the null test, so a call without a port still removes the card shown before.
    ClearQBXLayerObject();
    if (!APortData)
        return;
    auto record = std::make_unique<TmtQBXPortPoint>();
    record->ID = APortData->ID;
    record->WPID = APortData->WPID;
    record->Name = PTDText(APortData->Name);
    record->CountryName = PTDText(APortData->CountryName);
    record->UNCODE = PTDText(APortData->UNCODE);
    record->HXCODE = PTDText(APortData->HXCODE);
    record->CountryCode2 = PTDText(APortData->CountryCode2);
    record->TimeZone = APortData->TimeZone;
    record->Priority = APortData->Priority;
    record->Longitude = APortData->Longitude;
    record->Latitude = APortData->Latitude;
    record->NameType = APortData->NameType;
    record->Remark = PTDText(APortData->Remark);
    FPortRecords.push_back(std::move(record));
    // Moving the unique_ptr into the list moved only the pointer; the record stays at its address,
    // which the mark keeps as well.
    const TmtQBXPortPoint &port = *FPortRecords.back();
    TGeoDataObject &mark = AddMark(PortLayer, PortPresenter, port.Longitude, port.Latitude, FPortRecords.back().get());
    ImageRearrange(PortLayer);
    if (FAutoLocateToPosition)
        FGlobeModel.LocateToObject(&mark);
}

void TmtGlobeForQBXLayer::SetCountryData(const _PTD_COUNTRY *ACountryData, long double ALON, long double ALAT)
{
    if (!FActive)
        return;
    ClearQBXLayerObject();
    // The position comes from the caller, as the country's own data is used only for name, code
    // and port count. It is tested after narrowing to double, the form in which it is stored.
    if (!ACountryData || !IsPosition(static_cast<double>(ALON), static_cast<double>(ALAT)))
        return;
    // The values are matched by place, so their order has to follow the members of
    // TmtQBXCountryPoint.
    FCountryRecords.push_back(std::make_unique<TmtQBXCountryPoint>(
        TmtQBXCountryPoint{ACountryData->Name, ACountryData->Code2, ACountryData->PortCount, static_cast<double>(ALON),
                           static_cast<double>(ALAT)}));
    const TmtQBXCountryPoint &country = *FCountryRecords.back();
    TGeoDataObject &mark =
        AddMark(CountryLayer, CountryPresenter, country.Longitude, country.Latitude, FCountryRecords.back().get());
    ImageRearrange(CountryLayer);
    if (FAutoLocateToPosition)
        FGlobeModel.LocateToObject(&mark);
}

// One picture stands for a whole layer: discharging marks are lifted by the loading picture's
// height and redelivery marks by the delivery picture's. The two pictures of a pair need equal
// heights for both to stand on their positions. An unlisted name gives the tonnage picture.
const QImage &TmtGlobeForQBXLayer::LayerPicture(const QString &ALayerName) const
{
    if (ALayerName == CargoLayer)
        return FImages.LoadingCargo();
    if (ALayerName == TCLayer)
        return FImages.Delivery();
    if (ALayerName == PortLayer)
        return FImages.Port();
    if (ALayerName == CountryLayer)
        return FImages.Country();
    return FImages.Tonnage();
}

// A position off the visible surface has no pixel to stand above: its mark
// stays at the position itself.
void TmtGlobeForQBXLayer::ImageRearrange(const QString &ALayer_Name)
{
    TAtlasLayer *layer = FGlobeModel.GetLayer(ALayer_Name);
    TAtlasObjectSource *objects = layer ? layer->ObjectsIfAny() : nullptr;
    if (!objects)
        return;
    // In pixels: a picture 32 high gives a lift of 16, which brings the lower edge of a picture
    // centred on its mark down to the position. Without a picture the height and the lift are 0.
    const std::int64_t lift = delphi::Round(LayerPicture(ALayer_Name).height() / 2.0L);
    const TAtlasProjection &projection = FGlobeModel.Projection();
    for (std::int32_t index = 0; index < objects->Count(); ++index) {
        TAtlasObject &object = objects->GetObject(index);
        const void *record = object.UserObject();
        if (!record)
            continue;
        // Taken from the record and not from the mark's centroid, which an earlier call has
        // already lifted. Starting from the centroid would raise the mark by another lift on each
        // call.
        TGeoPoint position;
        if (ALayer_Name == PortLayer) {
            const auto *port = static_cast<const TmtQBXPortPoint *>(record);
            position = {port->Longitude, port->Latitude};
        } else if (ALayer_Name == CountryLayer) {
            const auto *country = static_cast<const TmtQBXCountryPoint *>(record);
            position = {country->Longitude, country->Latitude};
        } else {
            const auto *card = static_cast<const TGeoPointForPositionName *>(record);
            position = {card->Longitude, card->Latitude};
        }
        const TPointLL at = DDToPointLL(position.Longitude, position.Latitude);
        QPoint xy;
        TPointLL above = at;
        // Device y grows downwards, so up is minus: a position at y 200 with a lift of 16 gives a
        // mark at y 184. The second conversion runs only if the first succeeded, and if either
        // fails the unlifted position is put back, whatever was written to the result.
        if (!projection.LLToDeviceXY(at.iLongX, at.iLatY, xy)
            || !projection.DeviceXYToLL(xy.x(), xy.y() - static_cast<std::int32_t>(lift), above))
            above = at;
        object.SetCentroid(above);
    }
}

// The lift is a fixed number of pixels but is stored as a map position, so it holds only for the
// projection it was computed with. After a change of scale the marks need this call again. Layers
// without objects return at once.
void TmtGlobeForQBXLayer::QBXImageRearrange()
{
    for (const QString &name : LayerNames())
        ImageRearrange(name);
}

void TmtGlobeForQBXLayer::DrawOneDayCircles()
{
    if (!FActive)
        return;
    // No presenter names are passed, so the ship's own dot gets a circle as well as the open
    // positions.
    if (FTonnageOptions.ShowOneDayCircle())
        DrawCircles(TonnageLayer, FTonnageOptions, QString(), QString(), false);
    if (FCargoOptions.ShowOneDayCircle())
        DrawCircles(CargoLayer, FCargoOptions, LoadingCargoPresenter, DischargingCargoPresenter,
                    FCargoOptions.IncludeDischargingOneDayCircle());
    if (FTCOptions.ShowOneDayCircle())
        DrawCircles(TCLayer, FTCOptions, DeliveryPresenter, RedeliveryPresenter,
                    FTCOptions.IncludeRedeliveryOneDayCircle());
}

// An empty first presenter name draws around every object of the layer.
void TmtGlobeForQBXLayer::DrawCircles(const QString &ALayerName, const TmtGlobeForQBXCircleOptions &AOptions,
                                      const QString &AFirstPresenter, const QString &ASecondPresenter, bool AWithSecond)
{
    TAtlasLayer *layer = FGlobeModel.GetLayer(ALayerName);
    TAtlasObjectSource *objects = layer ? layer->ObjectsIfAny() : nullptr;
    if (!objects)
        return;
    TAtlasPen pen;
    // The pen is put on the canvas once, before the loop, and serves every circle of the layer.
    pen.Define(clRed, TPenStyle::psDot, 1, TAtlasUnitTypes::Pixel);
    pen.RenderAttribute(FGlobeModel.GlobeCanvas(), false);
    // The same for all marks of the layer, so converted once. With the default 13 knots and 1 day
    // it is 13 * 1 * 24 = 312 nautical miles.
    const std::int32_t radius =
        FGlobeModel.GlobeUnitsFrom(AOptions.OneDayCircleRadius(), TAtlasUnitTypes::NauticalMile);
    for (std::int32_t index = 0; index < objects->Count(); ++index) {
        TAtlasObject &object = objects->GetObject(index);
        if (!AFirstPresenter.isEmpty()) {
            const QString presenter = PresenterNameOf(object);
            // The first kind always passes and the second only when asked for. With discharging
            // circles off, a discharging mark is skipped here while a loading mark goes on to be
            // drawn.
            if (presenter != AFirstPresenter && !(AWithSecond && presenter == ASecondPresenter))
                continue;
        }
        FGlobeModel.RenderCircle(object.GetCentroid(), radius, OneDayCircleSteps);
    }
}

const TGeoPointForPositionName *TmtGlobeForQBXLayer::CardPosition(const TAtlasObject &AObject) const
{
    const TAtlasLayer *layer = TmtGlobe::LayerOf(AObject);
    // The layer is tested before the cast, because the user pointer has no type of its own and a
    // port or country record would be misread as a position. The ship's dot passes this test but
    // has a null record, so it gives null too.
    if (!layer || !IsCardLayer(layer->Name()))
        return nullptr;
    return static_cast<const TGeoPointForPositionName *>(AObject.UserObject());
}

std::optional<QString> TmtGlobeForQBXLayer::CardHint(const TAtlasObject &AObject) const
{
    const TGeoPointForPositionName *card = CardPosition(AObject);
    if (!card)
        return std::nullopt;
    // The presenter tells the two kinds on a layer apart, since their records have the same type.
    // A loading position named Santos reads "Lodg.(Santos)"; a tonnage mark matches none of the
    // four names and falls through to its bare name.
    const QString presenter = PresenterNameOf(AObject);
    if (presenter == LoadingCargoPresenter)
        return QStringLiteral("Lodg.(%1)").arg(card->Name);
    if (presenter == DischargingCargoPresenter)
        return QStringLiteral("Dischg.(%1)").arg(card->Name);
    if (presenter == DeliveryPresenter)
        return QStringLiteral("Delivery(%1)").arg(card->Name);
    if (presenter == RedeliveryPresenter)
        return QStringLiteral("Redelivery(%1)").arg(card->Name);
    return card->Name;
}
