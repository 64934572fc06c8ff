/*
 * Sets up the working layers that lie over the base map and the presenters that give many of them
 * their look. Activation first adds the layers from one table and then fills them with presenters;
 * deactivation and destruction empty the same layers. The table drives both directions, so a layer
 * added there is also cleared. Some layers, such as "Weather" and "Route", get no presenter here.
 */
#include "mtGlobeForDistanceLayer.h"

#include "AtlasColors.h"
#include "AtlasLayer.h"
#include "AtlasPresenters.h"
#include "mtGlobe.h"

#include <memory>

namespace {

constexpr TColor PortTitleColor = 0x333333;
constexpr TColor AllRoutingPointsColor = 0x0083FF;
const QString LabelFont = QStringLiteral("Roboto");

// Replaces all four font properties at once, so a caller that wants to change only the size must
// still pass the colour and style.
void SetTitleFont(TAtlasPresenter &APresenter, std::int32_t ASize, TColor AColor, TFontStyles AStyle)
{
    TAtlasFont &font = APresenter.TitleFont();
    font.SetFontName(LabelFont);
    font.SetFontSize(ASize);
    font.SetFontColor(AColor);
    font.SetFontStyle(AStyle);
}

// Made with id 0, so the layer's store numbers it after its highest id.
template <class TPresenter>
TPresenter &AddPresenter(TmtGlobe &AGlobe, const QString &ALayerName, const QString &APresenterName)
{
    // The reference is taken before the pointer is moved into the layer's store. It stays usable
    // afterwards because the move hands over ownership and leaves the object where it is.
    auto presenter = std::make_unique<TPresenter>(&AGlobe, 0);
    TPresenter &kept = *presenter;
    kept.SetName(APresenterName);
    // A starting font for every presenter made here; callers that need another one call
    // SetTitleFont again afterwards.
    SetTitleFont(kept, 10, clWindowText, {});
    // The result of GetLayer is used without a test, so the layer must have been added beforehand.
    AGlobe.GetLayer(ALayerName)->Presenters().Add(std::move(presenter));
    return kept;
}

// The presenter gets its own copy, which the layer's emptying frees.
const QImage *PresenterPicture(const QImage &APicture)
{
    // An empty picture gives nil, so nothing is allocated for it.
    return APicture.isNull() ? nullptr : new QImage(TransparentPictureCopy(APicture));
}

TPointPresenter &AddImagePresenter(TmtGlobe &AGlobe, const QString &ALayerName, const QString &APresenterName,
                                   const QImage &APicture)
{
    auto &presenter = AddPresenter<TPointPresenter>(AGlobe, ALayerName, APresenterName);
    presenter.SetPointType(TPointPresenterType::ppImage);
    presenter.SetImage(PresenterPicture(APicture));
    // The point is as large as its picture is wide, and 0 when there is no picture.
    presenter.SetPointSize(APicture.isNull() ? 0 : APicture.width());
    presenter.SetTitleAlignment(TTitleAlignment::taTop);
    return presenter;
}

// For filled areas with a one-pixel border; the caller passes the same colour twice when no border
// should stand out.
void AddAreaPresenter(TmtGlobe &AGlobe, const QString &ALayerName, const QString &APresenterName, TColor ABrush,
                      TColor APen)
{
    auto &presenter = AddPresenter<TPolyPresenter>(AGlobe, ALayerName, APresenterName);
    presenter.PolyBrush().SetBrushColor(ABrush);
    presenter.PolyPen().SetPenColor(APen);
    presenter.PolyPen().SetPenWidth(1);
}

} // namespace

// The one list of layers, built at the first call and shared by all instances. Each row gives the
// name, whether the layer starts visible and whether it shows titles, and AddLayers follows the
// row order. The array size must match the rows: one row too many does not compile, and one too
// few leaves an entry with a null name.
const std::array<TmtGlobeForDistanceLayer::TWorkingLayer, 31> &TmtGlobeForDistanceLayer::WorkingLayers()
{
    // "VesselForWeahter" and "TyphoonPasseRoute" are the names the map code
    // meets by, spelt so.
    static const std::array<TWorkingLayer, 31> layers{{
        {u"IceLine", true, true},
        {u"Iceberg", true, true},
        {u"Weather", true, true},
        {u"SHWRoute", true, true},
        {u"SHWRemainRoute", true, true},
        {u"SHWSECARoute", true, true},
        {u"Route", true, true},
        {u"SECARoute", true, true},
        {u"TyphoonPasseRoute", true, true},
        {u"TyphoonRemainRoute", true, true},
        {u"Typhoon", true, true},
        {u"CurrTyphoon", true, true},
        {u"Ports", true, true},
        {u"MouseOverPort", true, true},
        {u"AllRoutingPoints", false, true},
        {u"RoutingPoints", true, false},
        {u"WayPointsHide", false, false},
        {u"WayPoints", false, false},
        {u"WayPointsForSHW", true, false},
        {u"SelectRoutingPoints", true, false},
        {u"SHWPorts", true, true},
        {u"SelectedPorts", true, true},
        {u"AISPoint", true, true},
        {u"FreeRouteLine", true, true},
        {u"FreeRoutePoint", true, true},
        {u"CPSHW", true, true},
        {u"ForecastSHW", true, true},
        {u"SHW", true, true},
        {u"VesselForWeahter", true, true},
        {u"CaptainReports", true, true},
        {u"EditableCustomPort", true, true},
    }};
    return layers;
}

TmtGlobeForDistanceLayer::TmtGlobeForDistanceLayer(TmtGlobe &AGlobeModel)
    : FGlobeModel(AGlobeModel), FPointImages(AGlobeModel), FIceLine(AGlobeModel)
{}

TmtGlobeForDistanceLayer::~TmtGlobeForDistanceLayer()
{
    // The globe is held by reference and used here, so it must outlive this object.
    ClearLayers();
}

void TmtGlobeForDistanceLayer::SetActive(bool AValue)
{
    FActive = AValue;
    if (!AValue) {
        ClearLayers();
        return;
    }
    // The layers must exist before the presenters, because AddPresenter looks each layer up by
    // name and uses it at once.
    AddLayers();
    AddPresenters();
}

void TmtGlobeForDistanceLayer::AddLayers()
{
    for (const TWorkingLayer &layer : WorkingLayers())
        FGlobeModel.AddGlobeLayer(QString::fromUtf16(layer.Name), layer.Visible, layer.ShowTitles);
}

void TmtGlobeForDistanceLayer::ClearLayers()
{
    // Emptying also releases the presenters with their picture copies, so switching on again has
    // to rebuild them.
    for (const TWorkingLayer &layer : WorkingLayers())
        FGlobeModel.ClearLayer(QString::fromUtf16(layer.Name));
}

void TmtGlobeForDistanceLayer::AddPresenters()
{
    TmtGlobe &globe = FGlobeModel;
    // Every presenter takes its own copy of a picture, so one picture can serve several layers
    // without shared ownership.
    const TmtGlobeForDistancePointImage &images = FPointImages;
    // Two presenters share this layer and are told apart by name.
    AddAreaPresenter(globe, QStringLiteral("IceLine"), QStringLiteral("IceLine_CL18"), 0xFFFFFF, 0xFFFFFF);
    AddAreaPresenter(globe, QStringLiteral("IceLine"), QStringLiteral("IceLine_CL81"), 0xFFF5DE, 0xFFF5DE);
    AddAreaPresenter(globe, QStringLiteral("Iceberg"), QStringLiteral("Iceberg_Presenter"), 0x846CC0, 0x7B5B6C);

    // Counts down, so the highest class gets the lowest id and "PortClass1" the highest. With
    // three classes the ids would ascend in the order PortClass3, PortClass2, PortClass1.
    for (int portClass = PortClassCount; portClass >= 1; --portClass) {
        TPointPresenter &port = AddImagePresenter(globe, QStringLiteral("Ports"),
                                                  QStringLiteral("PortClass%1").arg(portClass), images.Port());
        // A second picture beside the normal one, again copied for this presenter alone.
        port.SetImageSECA(PresenterPicture(images.SECAPort()));
        SetTitleFont(port, 10, PortTitleColor, {});
        // Shown by the level-of-detail rules as the altitude allows.
        port.SetHidden(true);
    }

    auto &mouseOver =
        AddPresenter<TPointPresenter>(globe, QStringLiteral("MouseOverPort"), QStringLiteral("MouseOverPort"));
    // A circle of size 0 has no extent, so it is the title above the point that shows.
    mouseOver.SetPointType(TPointPresenterType::ppCircle);
    mouseOver.SetPointSize(0);
    mouseOver.SetTitleAlignment(TTitleAlignment::taTop);

    // Both way point layers use the same picture and start hidden, with titles off, in the table
    // above.
    AddImagePresenter(globe, QStringLiteral("WayPoints"), QStringLiteral("WayPoints"), images.Waypoint());
    AddImagePresenter(globe, QStringLiteral("WayPointsHide"), QStringLiteral("WayPointsHide"), images.Waypoint());
    // This picture comes from the globe's own options and not from FPointImages like the others
    // here.
    AddImagePresenter(globe, QStringLiteral("SHWPorts"), QStringLiteral("SHWPorts"),
                      globe.Properties().SHWOptions().SHWImages().SHWPort());

    TPointPresenter &selected = AddImagePresenter(globe, QStringLiteral("SelectedPorts"),
                                                  QStringLiteral("SelectedPorts"), images.SelectedPort());
    // Outline, larger size and bold type set the title of a selected port apart from the plain
    // 10-point titles of "Ports".
    selected.SetTitleOutline(true);
    SetTitleFont(selected, 12, clBlack, fsBold);

    auto &allRoutingPoints =
        AddPresenter<TPointPresenter>(globe, QStringLiteral("AllRoutingPoints"), QStringLiteral("AllRoutingPoints"));
    // Drawn as a small circle with its own brush and pen, so no picture has to be copied. The
    // layer starts hidden.
    allRoutingPoints.SetPointType(TPointPresenterType::ppCircle);
    allRoutingPoints.SetPointSize(6);
    allRoutingPoints.PointBrush().SetBrushColor(AllRoutingPointsColor);
    allRoutingPoints.PointPen().SetPenColor(clBlack);
    allRoutingPoints.SetTitleAlignment(TTitleAlignment::taTop);

    AddImagePresenter(globe, QStringLiteral("RoutingPoints"), QStringLiteral("RoutingPoints"), images.RoutingPoint());
    AddImagePresenter(globe, QStringLiteral("SelectRoutingPoints"), QStringLiteral("SelectRoutingPoints"),
                      images.SelectedRoutingPoint());

    // A line presenter, so its look comes from the pen alone; the points of the free route have
    // their own layer and presenter below.
    auto &freeRouteLine =
        AddPresenter<TPolylinePresenter>(globe, QStringLiteral("FreeRouteLine"), QStringLiteral("FreeRouteLine"));
    freeRouteLine.PolyPen().SetPenColor(clBlue);
    freeRouteLine.PolyPen().SetPenWidth(2);
    freeRouteLine.SetUseGDIPlus(true);

    AddImagePresenter(globe, QStringLiteral("FreeRoutePoint"), QStringLiteral("FreeRoutePoint"), images.FreeRoute());

    // Uses the same picture as "RoutingPoints"; the bold, outlined title tells the two apart.
    TPointPresenter &customPort = AddImagePresenter(globe, QStringLiteral("EditableCustomPort"),
                                                    QStringLiteral("EditableCustomPort"), images.RoutingPoint());
    SetTitleFont(customPort, 11, clWindowText, fsBold);
    customPort.SetTitleOutline(true);
}
