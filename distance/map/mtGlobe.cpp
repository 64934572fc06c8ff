/*
 * Sets up a chart globe on top of TAtlas4 and offers ways to manage its layers and presenters, to
 * convert between screen and geographic positions, and to act on ports and way points. The feature
 * parts live in TmtGlobeProperties, and each is given the globe. Layers and presenters are found
 * by name, so several methods depend on particular names being present. The popup menu commands
 * work on the object selected beforehand and report through callbacks. The view is stored on
 * destruction, while the properties that supply the registry key still exist.
 */
#include "mtGlobe.h"

#include "AtlasColors.h"
#include "AtlasLayer.h"
#include "AtlasObjects.h"
#include "AtlasObjectSource.h"
#include "AtlasPresenters.h"
#include "AtlasProjection.h"
#include "AtlasSysUtils.h"
#include "DelphiDateTimeFormat.h"
#include "mtCustomUtils.h"
#include "mtFakeLayer.h"
#include "mtGlobeCalcUtil.h"
#include "mtGlobePort.h"
#include "mtGlobeCountry.h"
#include "mtGlobeCountryName.h"
#include "mtGlobeCursors.h"
#include "mtGlobeFonts.h"
#include "mtGlobeForQBXLayer.h"
#include "mtGlobeINL.h"
#include "mtGlobeIWL.h"
#include "mtGlobeJWC.h"
#include "mtGlobeLake.h"
#include "mtGlobeLoadLineZone.h"
#include "mtGlobeOceanDepth.h"
#include "mtGlobePiracy.h"
#include "mtGlobePolarCode.h"
#include "mtGlobePolygonMaker.h"
#include "mtGlobeRiskAreas.h"
#include "mtGlobeSECA.h"
#include "mtGlobeUtils.h"
#include "mtGlobeRiver.h"
#include "mtGlobeTheSeas.h"
#include "mtGlobeViewOptions.h"
#include "mtRegUtils.h"
#include "mtToolTips.h"

#include <QCursor>
#include <QMenu>

#include <cmath>
#include <optional>

namespace {

constexpr TColor GraticuleColor = 0xA1872D;
constexpr TColor SurfaceColorOfMap = 0xF8DB8D;
const QString TempPresenterName = QStringLiteral("Temp");
const QString CountryLayerName = QStringLiteral("Country");

} // namespace

// The globe passes itself in from its own initialiser list. The constructor of a part can
// therefore rely on the TAtlas4 base, but not on globe members that are not initialised yet.
TmtGlobeProperties::TmtGlobeProperties(TmtGlobe &AOwner)
    : FOwner(AOwner),
      FDistanceOptions(std::make_unique<TmtGlobeDistanceOptions>(AOwner)),
      FNavigationOptions(std::make_unique<TmtGlobeNavigationOptions>(AOwner)),
      FTyphoonOptions(std::make_unique<TmtGlobeTyphoonOptions>(AOwner)),
      FSHWOptions(std::make_unique<TmtGlobeSHWOptions>(AOwner)),
      FForDistanceLayer(std::make_unique<TmtGlobeForDistanceLayer>(AOwner)),
      FCountry(std::make_unique<TmtGlobeCountry>(AOwner)),
      FRiver(std::make_unique<TmtGlobeRiver>(AOwner)),
      FLake(std::make_unique<TmtGlobeLake>(AOwner)),
      FOceanDepth(std::make_unique<TmtGlobeOceanDepth>(AOwner)),
      FTheSeas(std::make_unique<TmtGlobeTheSeas>(AOwner)),
      FCountryName(std::make_unique<TmtGlobeCountryName>(AOwner)),
      FViewOptions(std::make_unique<TmtGlobeViewOptions>(AOwner)),
      FPort(std::make_unique<TmtGlobePort>(AOwner)),
      FSECA(std::make_unique<TmtGlobeSECA>(AOwner)),
      FLoadLineZone(std::make_unique<TmtGlobeLoadLineZone>(AOwner)),
      FPiracy(std::make_unique<TmtGlobePiracy>(AOwner)),
      FJWC(std::make_unique<TmtGlobeJWC>(AOwner)),
      FJWCSAFE(std::make_unique<TmtGlobeJWCSAFE>(AOwner)),
      FINL(std::make_unique<TmtGlobeINL>(AOwner)),
      FINLInUSA(std::make_unique<TmtGlobeINLInUSA>(AOwner)),
      FIWL(std::make_unique<TmtGlobeIWL>(AOwner)),
      FIWLInUSA(std::make_unique<TmtGlobeIWLInUSA>(AOwner)),
      FHRA(std::make_unique<TmtGlobeHRA>(AOwner)),
      FERZ(std::make_unique<TmtGlobeERZ>(AOwner)),
      FWOA(std::make_unique<TmtGlobeWOA>(AOwner)),
      FPolarCode(std::make_unique<TmtGlobePolarCode>(AOwner)),
      FPolygonMaker(std::make_unique<TmtGlobePolygonMaker>(AOwner)),
      FForQBXLayer(std::make_unique<TmtGlobeForQBXLayer>(AOwner))
{}

// The parts are destroyed in the order written here, not in the reverse of their declaration as
// the members would be by themselves. While one part is destroyed, those further down the list are
// still alive, so moving a line changes what a destructor can still reach.
TmtGlobeProperties::~TmtGlobeProperties()
{
    FDistanceOptions.reset();
    FNavigationOptions.reset();
    FTyphoonOptions.reset();
    FSHWOptions.reset();
    FPort.reset();
    FPolygonMaker.reset();
    FForDistanceLayer.reset();
    FForQBXLayer.reset();
    FCountry.reset();
    FRiver.reset();
    FLake.reset();
    FOceanDepth.reset();
    FTheSeas.reset();
    FCountryName.reset();
    FViewOptions.reset();
    FSECA.reset();
    FLoadLineZone.reset();
    FPiracy.reset();
    FJWC.reset();
    FJWCSAFE.reset();
    FINL.reset();
    FINLInUSA.reset();
    FIWL.reset();
    FIWLInUSA.reset();
    FHRA.reset();
    FERZ.reset();
    FWOA.reset();
    FPolarCode.reset();
}

TmtGlobe::TmtGlobe(QWidget *AParent)
    : TAtlas4(AParent),
      FProperties(std::make_unique<TmtGlobeProperties>(*this)),
      FPortHint(new TmtToolTips(AParent)),
      FPortPopupMenu(std::make_unique<QMenu>()),
      FWaypointPopupMenu(std::make_unique<QMenu>()),
      FPolygonMakerPointPopupMenu(std::make_unique<QMenu>()),
      FFakeLayer(std::make_unique<TmtFakeLayer>())
{
    RegisterMapFonts();
    FPortHint->hide();
    // Keeps the hidden hint well to the left of its parent's area until it is given a real
    // position.
    FPortHint->move(-500, FPortHint->y());
    FPortHint->raise();
    SetGlobeOptions(goCache3DPoints | goDoubleBuffered | goFixedCenterXYOnResize);
    GraticulePen().SetPenColor(GraticuleColor);
    SetSaveMetaDataLocation(TSaveMetaDataLocation::smdDiscard);
    SetSurfaceColor(SurfaceColorOfMap);
    GraticulePen().SetPenStyle(TPenStyle::psDot);
    RegisterGlobeCursors();
    // The menus have to exist by now, since the actions are added to them and connected here.
    BuildPopupMenus();
    // Hover hints and the pointer position need moves without a button held.
    setMouseTracking(true);
}

TmtGlobe::~TmtGlobe()
{
    // This has to come before the reset below: the registry key is read from FProperties, and
    // WriteViewState does nothing once that is null.
    WriteViewState();
    FProperties.reset();
    // The hint was made with the globe's parent, not with the globe, so it is deleted here
    // explicitly.
    delete FPortHint.data();
}

void TmtGlobe::WriteViewState() const
{
    if (!FProperties)
        return;
    // An empty key means there is no place to store the view, so nothing is written.
    const QString key = FProperties->REG_KEY_Product();
    if (key.isEmpty())
        return;
    const TAtlasProjection &projection = Projection();
    RegWriteInteger(key, QStringLiteral("Altitude"), projection.Altitude(), RegCurrentUser);
    RegWriteFloat(key, QStringLiteral("CenterLatitude"), static_cast<double>(projection.CenterLatitude()),
                  RegCurrentUser);
    RegWriteFloat(key, QStringLiteral("CenterLongitude"), static_cast<double>(projection.CenterLongitude()),
                  RegCurrentUser);
}

void TmtGlobe::AddGlobeLayer(const QString &ALayerName, bool AVisibleLayer, bool AVisibleShowTitle)
{
    // Adding a name that already exists changes nothing: the existing layer keeps its visibility
    // and title setting, whatever the arguments say.
    if (GetLayer(ALayerName))
        return;
    auto *layer = new TAtlasLayer(this);
    layer->SetName(ALayerName);
    layer->SetVisible(AVisibleLayer);
    layer->SetShowTitles(AVisibleShowTitle);
}

TAtlasLayer *TmtGlobe::GetLayer(const QString &ALayerName) const
{
    return Layers().LayerByName(ALayerName);
}

void TmtGlobe::VisibleLayer(const QString &ALayerName, bool AVisible)
{
    if (TAtlasLayer *layer = GetLayer(ALayerName))
        layer->SetVisible(AVisible);
}

// Searches the layers from last to first, and the presenters inside a layer from first to last. If
// a name occurs in two layers, the presenter in the layer with the higher index is returned; the
// result is null when no layer has it.
TAtlasPresenter *TmtGlobe::GetPresenter(const QString &APresenterName) const
{
    const TAtlasLayerStore &layers = Layers();
    for (std::int32_t layerIndex = layers.Count() - 1; layerIndex >= 0; --layerIndex) {
        const TAtlasPresenterStore &presenters = layers.GetLayer(layerIndex).Presenters();
        for (std::int32_t index = 0; index < presenters.Count(); ++index) {
            TAtlasPresenter &presenter = presenters.GetPresenter(index);
            if (presenter.Name() == APresenterName)
                return &presenter;
        }
    }
    return nullptr;
}

// Returns 0 when no presenter has the name, so callers must read 0 as "none".
std::int32_t TmtGlobe::GetPresenterID(const QString &APresenterName) const
{
    const TAtlasPresenter *presenter = GetPresenter(APresenterName);
    return presenter ? presenter->PresenterID() : 0;
}

bool TmtGlobe::IsOffMapMarker(const TPointLL &APoint)
{
    return GlobeUnitsToDD(APoint.iLongX) == 180.0L || GlobeUnitsToDD(APoint.iLatY) == 180.0L;
}

std::int32_t TmtGlobe::GetPresenterIDByPort(const _PTD_PORT *APort) const
{
    // PortClass1 stands for the whole set of port classes: while it is missing, the ports get no
    // presenter.
    if (!APort || !GetPresenter(QStringLiteral("PortClass1")))
        return 0;
    const qint32 priority = APort->Priority;
    // A priority from 1 to PortClassCount selects the class with that number, and any other value
    // selects class 20. Priority 3 gives "PortClass3", while 0 or a negative priority gives
    // "PortClass20".
    const qint32 portClass = priority >= 1 && priority <= TmtGlobeForDistanceLayer::PortClassCount ? priority : 20;
    return GetPresenterID(QStringLiteral("PortClass%1").arg(portClass));
}

// A point presenter does not own a picture it was given: the layer code that
// gave it hands it over to be freed here with the presenter. A picture the
// presenter loaded by name is its own and goes with it.
void TmtGlobe::ClearLayer(const QString &ALayerName)
{
    TAtlasLayer *layer = GetLayer(ALayerName);
    if (!layer)
        return;
    TAtlasPresenterStore &presenters = layer->Presenters();
    // Runs from the end so that removing an entry does not shift those still to be visited. Delete
    // hands over ownership, so a presenter that is not a point presenter is freed as soon as its
    // iteration ends.
    for (std::int32_t index = presenters.Count() - 1; index >= 0; --index) {
        std::unique_ptr<TAtlasPresenter> presenter = presenters.Delete(&presenters.GetPresenter(index));
        if (presenter->ClassName() != QStringLiteral("TPointPresenter"))
            continue;
        auto &point = static_cast<TPointPresenter &>(*presenter);
        // The pictures are taken over while the presenter can still be asked about them. An empty
        // name marks a picture that was given, not loaded. The presenter is then destroyed first
        // and the pictures after it, at the end of the iteration, so it never holds a pointer to a
        // freed picture.
        std::unique_ptr<const QImage> image(point.ImageName().isEmpty() ? point.Image() : nullptr);
        std::unique_ptr<const QImage> imageSECA(point.ImageSECAName().isEmpty() ? point.ImageSECA() : nullptr);
        presenter.reset();
    }
    TAtlasObjectSource *objects = layer->ObjectsIfAny();
    if (!objects)
        return;
    for (std::int32_t index = objects->Count() - 1; index >= 0; --index)
        FreeMapObject(objects->GetObject(index));
}

void TmtGlobe::CreateTempPresenter()
{
    // Makes repeated calls harmless: a second presenter with the same name would be hard to tell
    // apart in the lookup by name.
    if (GetPresenter(TempPresenterName))
        return;
    TAtlasLayer *country = GetLayer(CountryLayerName);
    // The presenter is stored in the Country layer, so that layer must have been added before;
    // otherwise this throws and nothing is created.
    if (!country)
        throw EAtlasException(QStringLiteral("The layer %1 is needed first").arg(CountryLayerName));
    auto presenter = std::make_unique<TPolygonPresenter>(this, 0);
    presenter->SetName(TempPresenterName);
    presenter->PolyPen().SetPenColor(clBlue);
    presenter->PolyPen().SetPenWidth(2);
    presenter->PolyBrush().SetBrushColor(clGreen);
    presenter->SetTitleAlignment(TTitleAlignment::taNone);
    presenter->TitleFont().SetFontName(QStringLiteral("Roboto"));
    presenter->TitleFont().SetFontSize(10);
    presenter->TitleFont().SetFontColor(clWindowText);
    // The layer's store takes ownership here, which is why the presenter is fully set up before
    // the move.
    country->Presenters().Add(std::move(presenter));
}

TGeoPointEx TmtGlobe::GetCenterPoint() const
{
    TGeoPointEx point;
    point.Longitude = Projection().CenterLongitude();
    point.Latitude = Projection().CenterLatitude();
    return point;
}

// Nautical miles are the fallback too: a unit without a case of its own leaves the switch and ends
// at the last return.
TAtlasUnitTypes TmtGlobe::GetDistanceGlobeUnitTypes() const
{
    switch (FProperties->DistanceUnit()) {
    case TdtDistanceUnit::MI:
        return TAtlasUnitTypes::Mile;
    case TdtDistanceUnit::KM:
        return TAtlasUnitTypes::Kilometer;
    case TdtDistanceUnit::NM:
        break;
    }
    return TAtlasUnitTypes::NauticalMile;
}

std::uint32_t TmtGlobe::GetAltitude() const
{
    return static_cast<std::uint32_t>(Projection().Altitude());
}

namespace {

// Converts a device position to degrees. When the position is off the map, AOnMap is false and the
// returned point keeps its default values, so callers that care must check the flag.
TGeoPointEx PositionOf(const TAtlasProjection &AProjection, std::int32_t AX, std::int32_t AY, bool &AOnMap)
{
    TPointLL point;
    AOnMap = AProjection.DeviceXYToLL(AX, AY, point);
    TGeoPointEx position;
    if (AOnMap) {
        position.Longitude = GlobeUnitsToDD(point.iLongX);
        position.Latitude = GlobeUnitsToDD(point.iLatY);
    }
    return position;
}

// The first of the rows AFirst, AFirst + AStep, ... (ACount of them) whose
// left end lies on the map; its distance from AFirst in rows.
std::optional<int> FirstRowOnMap(const TAtlasProjection &AProjection, int AFirst, int AStep, int ACount)
{
    TPointLL point;
    for (int k = 0; k < ACount; ++k) {
        if (AProjection.DeviceXYToLL(0, AFirst + AStep * k, point))
            return k;
    }
    return std::nullopt;
}

} // namespace

TGeoPointEx TmtGlobe::GetLeftTopPoint(const QString &AMapType) const
{
    return CornerPoint(AMapType, false);
}

TGeoPointEx TmtGlobe::GetRightBottomPoint(const QString &AMapType) const
{
    return CornerPoint(AMapType, true);
}

// On the flat map the corner's row is moved towards the middle past the rows
// beyond the pole; the gap on the other side is then 0.
TGeoPointEx TmtGlobe::CornerPoint(const QString &AMapType, bool ABottomRight) const
{
    TGeoPointEx result;
    // The corner is either the widget's origin or the origin plus its size, depending on
    // ABottomRight.
    const int column = ABottomRight ? x() + width() : x();
    const int row = ABottomRight ? y() + height() : y();
    bool onMap = false;
    if (AMapType == QStringLiteral("me")) {
        // This map type takes the corner as it is, without a search and without using onMap; both
        // gaps keep their default values.
        const TGeoPointEx corner = PositionOf(Projection(), column, row, onMap);
        result.Latitude = corner.Latitude;
        result.Longitude = corner.Longitude;
        return result;
    }
    // Other map types get a default point with no position filled in.
    if (AMapType != QStringLiteral("ca"))
        return result;
    int &gap = ABottomRight ? result.RightBottomYGap : result.LeftTopYGap;
    // Counts the rows to try, both ends included. For a widget at y 0 with height 600, the bottom
    // corner tries rows 600 up to 0 and the top corner rows 0 down to 600, which is 601 rows
    // either way. If row 580 is the first on the map when going up from 600, the gap is 20 and the
    // corner is read at row 580.
    const int rows = ABottomRight ? row + 1 : row + height() + 1;
    if (rows > 0) {
        if (const std::optional<int> found = FirstRowOnMap(Projection(), row, ABottomRight ? -1 : 1, rows))
            gap = *found;
    }
    // The gap moves the row inwards: up for the bottom corner, down for the top one. If the corner
    // is still off the map, the position and the opposite gap stay at their defaults.
    const TGeoPointEx corner = PositionOf(Projection(), column, ABottomRight ? row - gap : row + gap, onMap);
    if (onMap) {
        result.Latitude = corner.Latitude;
        result.Longitude = corner.Longitude;
        (ABottomRight ? result.LeftTopYGap : result.RightBottomYGap) = 0;
    }
    return result;
}

// LLToDeviceXY gives a position inside the widget, and adding the widget's global origin turns it
// into screen coordinates. GetMousePointLL does the reverse.
QPoint TmtGlobe::PointToXY(const TGeoPoint &ACoordinates) const
{
    const TPointLL point = DDToPointLL(ACoordinates.Longitude, ACoordinates.Latitude);
    QPoint xy;
    Projection().LLToDeviceXY(point.iLongX, point.iLatY, xy);
    return xy + mapToGlobal(QPoint(0, 0));
}

void TmtGlobe::SetGlobeCursor(std::int32_t ANumber)
{
    setCursor(GlobeCursor(ANumber));
}

void TmtGlobe::LocateToGeoPoint(const TGeoPoint &APoint)
{
    const TPointLL point = TmtGlobeUtils::GeoPointToPointLL(APoint);
    LocateToLL(point.iLongX, point.iLatY);
}

bool TmtGlobe::GetMousePointLL(TPointLL &APoint) const
{
    // QCursor::pos is in screen coordinates, so the widget's global origin is subtracted before
    // the projection is asked. The result is false when the pointer is off the map, so APoint
    // should be used only after a true result.
    const QPoint client = QCursor::pos() - mapToGlobal(QPoint(0, 0));
    return Projection().DeviceXYToLL(client.x(), client.y(), APoint);
}

// Both points are converted from globe units to degrees first, as the distance functions take
// degrees, longitude before latitude. ARhumbline chooses between the rhumb line and the great
// circle.
long double TmtGlobe::GetDistanceLL(const TPointLL &AFromLL, const TPointLL &AToLL, TAtlasUnitTypes AUnits,
                                    bool ARhumbline)
{
    const long double fromLon = GlobeUnitsToDD(AFromLL.iLongX);
    const long double fromLat = GlobeUnitsToDD(AFromLL.iLatY);
    const long double toLon = GlobeUnitsToDD(AToLL.iLongX);
    const long double toLat = GlobeUnitsToDD(AToLL.iLatY);
    return ARhumbline ? TmtGlobeCalcUtil::GetRhumbLineDistance(fromLon, fromLat, toLon, toLat, AUnits)
                      : TmtGlobeCalcUtil::GetGreatCircleDistance(fromLon, fromLat, toLon, toLat, AUnits);
}

QString TmtGlobe::FormatDateTimeWithTimeGap(const QString &AFormat, delphi::TDateTime ADateTime, double ATimeGap)
{
    // The time is read as UTC, shifted by whole minutes and formatted as UTC again, so the
    // computer's own time zone has no effect. If TimeGapToMin gives 90, then 5400 seconds are
    // added and 23:00 becomes 00:30 on the next day.
    const qint64 seconds = delphi::ToQDateTimeUtc(ADateTime).toSecsSinceEpoch()
                           + static_cast<qint64>(TmtCustomUtils::TimeGapToMin(ATimeGap)) * 60;
    return delphi::FormatDateTime(AFormat, delphi::FromQDateTime(QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC)));
}

// Changes the image in place. The new value is written as a colour, so the image must store
// colours directly: for a palette image setPixel expects an index.
void TmtGlobe::ReplaceImageColor(QImage &AImage, TColor AFrom, TColor ATo)
{
    const QRgb from = ToQColor(AFrom).rgb();
    const QRgb to = ToQColor(ATo).rgb();
    for (int y = 0; y < AImage.height(); ++y) {
        for (int x = 0; x < AImage.width(); ++x) {
            // Setting the alpha bits to full before comparing makes the match depend on red, green
            // and blue only, so 0x80FF0000 matches 0xFFFF0000. Fully transparent pixels are
            // skipped, since their colour cannot be seen.
            if ((AImage.pixel(x, y) | 0xFF000000u) == from && qAlpha(AImage.pixel(x, y)) != 0)
                AImage.setPixel(x, y, to);
        }
    }
}

// An object knows its source but not its layer, so the layer is found among the source's
// subscribers. The first subscriber that is a TAtlasLayer is returned, and null if there is none
// or the object has no source.
TAtlasLayer *TmtGlobe::LayerOf(const TAtlasObject &AObject)
{
    TAtlasObjectSource *source = AObject.Parent();
    if (!source)
        return nullptr;
    for (std::int32_t index = 0; index < source->SubscriberCount(); ++index) {
        if (auto *layer = dynamic_cast<TAtlasLayer *>(source->GetLayer(index)))
            return layer;
    }
    return nullptr;
}

// Several objects can point to the same AData, so all of them are removed from the layer first and
// the data is deleted once at the end. After a call that found something, the caller must not use
// AData again.
void TmtGlobe::FreeRoutingPointObjects(TAtlasLayer &ALayer, PRoutingPointData AData)
{
    TAtlasObjectSource *objects = ALayer.ObjectsIfAny();
    if (!objects)
        return;
    bool found = false;
    // The index moves on only past objects that are kept. After a deletion the next object has
    // taken the same index, and stepping on would miss it.
    for (std::int32_t index = 0; index < objects->Count();) {
        TAtlasObject &object = objects->GetObject(index);
        if (object.UserObject() != AData) {
            ++index;
            continue;
        }
        found = true;
        // The link is cut before the object goes, so that nothing run by the deletion can reach
        // the shared data through it.
        object.SetUserObject(nullptr);
        objects->Delete(&object);
    }
    // If no object in this layer carried the data, it is left alone, because something else may
    // still hold it.
    if (found)
        delete AData;
}

void TmtGlobe::ShowPortHint(TAtlasObject *AGlobeObject)
{
    const TAtlasLayer *layer = AGlobeObject ? LayerOf(*AGlobeObject) : nullptr;
    const TAtlasPresenter *presenter = layer ? layer->Presenters().ByID(AGlobeObject->PresenterID(), false) : nullptr;
    if (!FPortHint)
        return;
    // No object, no layer or a hidden presenter all mean that there is no visible port under the
    // pointer, so a hint left from before is taken away.
    if (!presenter || presenter->Hidden()) {
        FPortHint->hide();
        return;
    }
    const auto *port = static_cast<const _PTD_PORT *>(AGlobeObject->UserObject());
    if (!port)
        return;
    SetGlobeCursor(crGlobeHand);
    const qint32 id = port->ID;
    QString text;
    if (id > 0) {
        // Name is an array of fixed size that may be filled to the end without a terminating zero,
        // so the length is limited to the array. In admin mode the id follows the name, as in
        // "Name (123)".
        text = QString::fromLatin1(port->Name, static_cast<int>(qstrnlen(port->Name, sizeof port->Name)));
        if (FProperties->AdminMode())
            text += QStringLiteral(" (%1)").arg(id);
    }
    FPortHint->ShowToolTips(text, Qt::black);
}

// Passes two gates before the point is changed. The option must allow it at all, and then
// OnRoutingPointBeforeChanged can refuse this one change by clearing its flag. Each refusal has
// its own callback, and in both cases the drag state stays untouched.
void TmtGlobe::RoutingPointClick(TAtlasObject *AGlobeObject)
{
    if (!AGlobeObject)
        return;
    if (!FProperties->DistanceOptions().CanChangeRoutingPoint) {
        if (OnCanNotChangeRoutingPoint)
            OnCanNotChangeRoutingPoint(this);
        return;
    }
    bool allowed = true;
    if (OnRoutingPointBeforeChanged)
        OnRoutingPointBeforeChanged(this, allowed);
    if (!allowed) {
        if (OnRoutingPointCancel)
            OnRoutingPointCancel(this);
        return;
    }
    // Any earlier drag is dropped and the left button is given back to rotating the map before the
    // layers are redrawn, so that ChangeRoutingPoint starts from a clean state.
    FDragObject = nullptr;
    MouseRotateButton = TAtlasMouseButton::mzbLeft;
    RedrawLayers();
    ChangeRoutingPoint(*AGlobeObject);
}

void TmtGlobe::MapMouseDown(Qt::MouseButton, std::int32_t, std::int32_t)
{}

void TmtGlobe::BuildPopupMenus()
{
    // A caption of "-" makes a separator instead of a normal entry. The object name is what allows
    // an entry to be found again later in its menu.
    auto item = [](QMenu &AMenu, const char *AName, const QString &ACaption, bool AVisible) {
        QAction *action = ACaption == QStringLiteral("-") ? AMenu.addSeparator() : AMenu.addAction(ACaption);
        action->setObjectName(QString::fromLatin1(AName));
        action->setVisible(AVisible);
        return action;
    };
    // The globe is the context object of the connections, so they end with it and no lambda runs
    // on a destroyed globe.
    QObject::connect(item(*FPortPopupMenu, "pmSelectPort", QStringLiteral("Select Port Name"), true),
                     &QAction::triggered, this, [this] { SelectPortCommand(false); });
    QObject::connect(item(*FPortPopupMenu, "pmPortDetails", QStringLiteral("Port Info"), true), &QAction::triggered,
                     this, [this] { SelectPortCommand(true); });
    // These three entries start out hidden and have no command connected.
    item(*FPortPopupMenu, "pmPortLine1", QStringLiteral("-"), false);
    item(*FPortPopupMenu, "pmWPID", QStringLiteral("WPID"), false);
    item(*FPortPopupMenu, "pmPosition", QStringLiteral("Position"), false);
    QObject::connect(item(*FWaypointPopupMenu, "pmAddWaypoint", QStringLiteral("Add Waypoint"), true),
                     &QAction::triggered, this, [this] { AddWaypointCommand(); });
    QObject::connect(item(*FWaypointPopupMenu, "pmDeleteWaypoint", QStringLiteral("Delete Waypoint"), true),
                     &QAction::triggered, this, [this] { DeleteWaypointCommand(); });
    QObject::connect(item(*FPolygonMakerPointPopupMenu, "pmAddPolygonPoint", QStringLiteral("Add PolygonPoint"), true),
                     &QAction::triggered, this, [this] { AddPolygonPointCommand(); });
    QObject::connect(
        item(*FPolygonMakerPointPopupMenu, "pmDeletePolygonPoint", QStringLiteral("Delete PolygonPoint"), true),
        &QAction::triggered, this, [this] { DeletePolygonPointCommand(); });
}

void TmtGlobe::SelectPortCommand(bool ADetails) const
{
    if (!FSelectedPort)
        return;
    // Both port entries share this method and differ only in the callback they choose; an unset
    // callback means that the click does nothing.
    const TAtlasPortClickEvent &event = ADetails ? OnPortDetailClick : OnSelectPortClick;
    if (event)
        event(const_cast<TmtGlobe *>(this), static_cast<PPTD_PORT>(FSelectedPort->UserObject()));
}

// The new way point goes before the one that ends the clicked leg.
void TmtGlobe::AddWaypointCommand() const
{
    // The layer name is checked before the user data is cast, because only the name tells that the
    // selected line is a leg of the route.
    const TAtlasLayer *layer = FSelectedLine ? LayerOf(*FSelectedLine) : nullptr;
    if (!layer || layer->Name() != QStringLiteral("Route") || !OnAddWaypoint)
        return;
    // The leg's end object carries the way point whose Seq is reported. For a click on the leg
    // from Seq 2 to Seq 3, the callback gets 3, together with the clicked position in degrees,
    // longitude first.
    const auto *line = static_cast<const TLineData *>(FSelectedLine->UserObject());
    const auto *end = line && line->ToPoint ? static_cast<const TPointData *>(line->ToPoint->UserObject()) : nullptr;
    if (!end)
        return;
    OnAddWaypoint(const_cast<TmtGlobe *>(this), GlobeUnitsToDD(FLLForAddWaypoint.iLongX),
                  GlobeUnitsToDD(FLLForAddWaypoint.iLatY), end->Seq);
}

// A way point of a monitored voyage goes with its voyage's id.
void TmtGlobe::DeleteWaypointCommand() const
{
    const TAtlasLayer *layer = FSelectedWaypoint ? LayerOf(*FSelectedWaypoint) : nullptr;
    const auto *point = layer ? static_cast<const TPointData *>(FSelectedWaypoint->UserObject()) : nullptr;
    if (!point)
        return;
    // The layer name decides which callback is used. A point in the WayPointsForSHW layer is
    // reported only if it has a voyage, since the voyage's id is part of the call; points in other
    // layers are ignored.
    if (layer->Name() == QStringLiteral("WayPoints") && OnDeleteWaypoint)
        OnDeleteWaypoint(const_cast<TmtGlobe *>(this), point->Seq);
    else if (layer->Name() == QStringLiteral("WayPointsForSHW") && OnDeleteWaypointForSHW && point->Voyage)
        OnDeleteWaypointForSHW(const_cast<TmtGlobe *>(this), point->Voyage->ID, point->Seq);
}
