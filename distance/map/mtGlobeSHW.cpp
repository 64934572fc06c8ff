// The monitored-voyage drawing of the program's map control: the vessel, its
// charter-party and forecast positions, its ports, its captain reports and
// AIS positions, and the screen angles that turn the symbol glyphs (the
// stretches of its routes: mtGlobeSHWRoute.cpp).

#include "AtlasAttributes.h"
#include "AtlasLayer.h"
#include "AtlasObjects.h"
#include "AtlasPresenters.h"
#include "AtlasProjection.h"
#include "DelphiNumerics.h"
#include "mtCustomPTDFile.h"
#include "mtCustomUtils.h"
#include "mtGlobe.h"
#include "mtGlobeMarkPresenters.h"
#include "mtGlobePointPictures.h"
#include "mtGlobeViewOptions.h"

#include <QDateTime>
#include <QLocale>
#include <QPainter>

#include <cmath>
#include <memory>

namespace {

using mtGlobeMarks::AddObject;
using mtGlobeMarks::ClearPresenterObjects;
using mtGlobeMarks::FreePresenter;
using mtGlobeMarks::GlyphPresenter;
using mtGlobeMarks::PicturePresenter;
using mtGlobeMarks::TitleFontName;

// The methods below find their layers by these names and draw nothing when GetLayer has none, so
// each name must match the one the layer was added under.
const QString SHWLayer = QStringLiteral("SHW");
const QString CPSHWLayer = QStringLiteral("CPSHW");
const QString ForecastSHWLayer = QStringLiteral("ForecastSHW");
const QString SHWPortsLayer = QStringLiteral("SHWPorts");
const QString CaptainReportsLayer = QStringLiteral("CaptainReports");
const QString AISPointLayer = QStringLiteral("AISPoint");
const QString LineBreak = QStringLiteral("\r\n");

constexpr TColor CPVesselColor = 0xC07000;
constexpr TColor OneDayCircleColor = 0x2556D5;
constexpr std::int32_t VesselPictureSize = 32;
constexpr std::int32_t WeatherVesselPictureSize = 22;

// Turns "A&B" into a line break followed by "A&&B". The break moves the text one line away from
// the mark, and the doubled sign stands for one literal ampersand. The text is copied first
// because replace works in place.
QString CallerTitle(const QString &AText)
{
    return LineBreak + QString(AText).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

std::unique_ptr<TPointPresenter> VesselPicturePresenter(TmtGlobe &AGlobe, const QImage &APicture)
{
    return PicturePresenter(AGlobe, APicture, clMaroon, fsBold, TTitleAlignment::taBottom);
}

// The look of one two-part mark. The defaults give a black vessel symbol with an outline of size
// 20; the body is drawn at a fixed 16, so an outline size above that leaves a rim showing around
// it.
struct TGlyphStyle
{
    std::int16_t Symbol = mtGlobePointPictures::SymbolVessel;
    TColor OutlineColor = clBlack;
    std::int32_t OutlineSize = 20;
    TColor BodyColor = clBlack;
    TFontStyles TitleStyle;
    TColor TitleColor = clWindowText;
};

// Presenter ids of one mark, with 0 for a part that was not made. The voyage methods store them in
// the voyage's GlobePoints, and they are the ids that the Delete methods compare with.
struct TGlyphPair
{
    std::int32_t Outline = 0;
    std::int32_t Body = 0;
};

// The outline under an untitled object, then the body under the titled one.
TGlyphPair AddGlyphPair(TmtGlobe &AGlobe, TAtlasLayer &ALayer, const TGlyphStyle &AStyle, std::int32_t AAngle,
                        const TGeoPoint &APoint, const QString &ATitle, void *AUserObject)
{
    TGlyphPair ids;
    // Every mark gets presenters of its own, because angle and colour belong to the presenter and
    // not to the object. Sharing one between vessels would turn them all together.
    std::unique_ptr<TPointPresenter> outline =
        GlyphPresenter(AGlobe, AStyle.Symbol, AStyle.OutlineColor, AStyle.OutlineSize, AAngle);
    outline->SetTitleAlignment(TTitleAlignment::taNone);
    ids.Outline = ALayer.Presenters().Add(std::move(outline));
    AddObject(ALayer, ids.Outline, APoint, QString(), AUserObject);

    // Font, title and alignment are set before Add, since the move hands the presenter over to the
    // store and leaves this pointer empty.
    std::unique_ptr<TPointPresenter> body = GlyphPresenter(AGlobe, AStyle.Symbol, AStyle.BodyColor, 16, AAngle);
    body->TitleFont().Define(TitleFontName, AStyle.TitleColor, 10, body->TitleFont().FontUnit(), 0, AStyle.TitleStyle);
    body->SetTitleAlignment(TTitleAlignment::taBottom);
    ids.Body = ALayer.Presenters().Add(std::move(body));
    AddObject(ALayer, ids.Body, APoint, ATitle, AUserObject);
    return ids;
}

const TmtPortList *LegAt(const TmtVoyageData2 &AVoyage, std::int32_t AIndex)
{
    // The sign is tested before the cast, as a negative index would turn into a huge unsigned one.
    // Callers get null for an index outside the list, such as the -1 that GetPassRouteIdx returns.
    if (AIndex < 0 || static_cast<std::size_t>(AIndex) >= AVoyage.PortLists.size())
        return nullptr;
    return AVoyage.PortLists[static_cast<std::size_t>(AIndex)];
}

// A voyage without destination lies in port until its first captain report;
// any other by its current leg's reports.
bool VesselInPort(const TmtPortList &ALeg, std::int32_t ALegIndex)
{
    // In port before the time FDepReportTime, and again as soon as TArrReportTimeIn is set.
    if (TmtCustomUtils::GetGMTTime() < ALeg.FDepReportTime || IsLegFlagSet(ALeg.TArrReportTimeIn))
        return true;
    // The first leg has one more case: with FArrReportTimeIn set and FDepReportTimeIn not, the
    // vessel stays in port although FDepReportTime has passed. Later legs count as under way here.
    return ALegIndex == 0 && IsLegFlagSet(ALeg.FArrReportTimeIn) && !IsLegFlagSet(ALeg.FDepReportTimeIn);
}

bool VoyageWithoutDestInPort(const TmtVoyageData2 &AVoyage)
{
    // The empty test has to come first, since front() on an empty vector is undefined.
    return AVoyage.CaptainReports.empty() || TmtCustomUtils::GetGMTTime() < AVoyage.CaptainReports.front()->ReportTime;
}

bool IsPortReport(const TmtCaptainReport2 &AReport)
{
    return AReport.Status == QLatin1String("Departure") || AReport.Status == QLatin1String("Arrival");
}

// The one-pixel nudge makes a target straight above, below, left or right
// one degree off the axis; the caller's glyphs show no difference.
std::int32_t ScreenAngle(const TAtlasProjection &AProjection, double ALon1, double ALat1, double ALon2, double ALat2)
{
    // The angle is measured on the screen, so both points are projected to pixels first and the
    // result holds only for the current projection. Zero is up and positive turns to the left: a
    // target to the right gives about -90, one to the left about 90.
    QPoint xy1;
    QPoint xy2;
    const TPointLL point1 = DDToPointLL(ALon1, ALat1);
    const TPointLL point2 = DDToPointLL(ALon2, ALat2);
    AProjection.LLToDeviceXY(point1.iLongX, point1.iLatY, xy1);
    AProjection.LLToDeviceXY(point2.iLongX, point2.iLatY, xy2);
    // Moving the target also keeps atan2 from getting two zeros. For two equal points it goes one
    // pixel left and one up, which gives atan2(1, 1), that is 45 degrees.
    if (xy1.x() == xy2.x())
        xy2.rx() += ALon1 + 180 >= ALon2 + 180 ? -1 : 1;
    if (xy1.y() == xy2.y())
        xy2.ry() += ALat1 + 90 >= ALat2 + 90 ? -1 : 1;
    const double degrees = std::atan2(xy1.x() - xy2.x(), xy1.y() - xy2.y()) * 180.0 / 3.14159265358979323846;
    return static_cast<std::int32_t>(delphi::Round(degrees));
}

} // namespace

// Turns the signed angle into whole degrees clockwise from up, from 0 to 359: -90 (right) becomes
// 90, and 90 (left) becomes 360 - 90 = 270. DrawSHW relies on this to tell left from right.
double TmtGlobe::GetAngle(double Point1_Longitude, double Point1_Latitude, double Point2_Longitude,
                          double Point2_Latitude) const
{
    const std::int32_t a =
        ScreenAngle(Projection(), Point1_Longitude, Point1_Latitude, Point2_Longitude, Point2_Latitude);
    return a <= 0 ? std::abs(a) : 360 - a;
}

// Gives tenths of a degree with the sign kept, as the glyph fonts take it: a target to the right
// gives about -900. Do not mix it with GetAngle, which differs in both unit and direction.
std::int32_t TmtGlobe::GetCPVoyageAngle(double Point3_Longitude, double Point3_Latitude, double Point4_Longitude,
                                        double Point4_Latitude) const
{
    return ScreenAngle(Projection(), Point3_Longitude, Point3_Latitude, Point4_Longitude, Point4_Latitude) * 10;
}

// Returns the zero-based index of the first leg whose PassRoute flag is set. A null voyage and one
// without such a leg both give -1, so test for that before indexing PortLists.
std::int32_t TmtGlobe::GetPassRouteIdx(PmtVoyageData2 AVoyage)
{
    if (!AVoyage)
        return -1;
    for (std::size_t index = 0; index < AVoyage->PortLists.size(); ++index)
        if (IsLegFlagSet(AVoyage->PortLists[index]->PassRoute))
            return static_cast<std::int32_t>(index);
    return -1;
}

void TmtGlobe::DrawSHWOneDayCircles()
{
    TAtlasLayer *layer = GetLayer(SHWLayer);
    TAtlasObjectSource *objects = layer ? layer->ObjectsIfAny() : nullptr;
    if (!objects)
        return;
    TAtlasPen pen;
    for (std::int32_t index = 0; index < objects->Count(); ++index) {
        // The user object is read as a voyage without a check of its type, so objects put on this
        // layer must carry a voyage or null.
        const auto *voyage = static_cast<const TmtVoyageData2 *>(objects->GetUserObject(index));
        if (!voyage || !voyage->ShowDayCircle)
            continue;
        pen.Define(OneDayCircleColor, TPenStyle::psSolid, 1, TAtlasUnitTypes::Pixel);
        pen.RenderAttribute(GlobeCanvas(), false);
        const TPointLL centre = DDToPointLL(voyage->EstimateCurrPos.Longitude, voyage->EstimateCurrPos.Latitude);
        // The radius is the distance covered in 24 hours at the voyage's speed: a Speed of 12
        // gives 288 nautical miles. The centre is the estimated current position in the record,
        // not the place of the drawn object.
        RenderCircle(centre, GlobeUnitsFrom(voyage->Speed * 24.0, TAtlasUnitTypes::NauticalMile), 36);
    }
}

// --- vessel positions -----------------------------------------------------------

namespace {

// The anchor picture while the vessel is not under way, else the glyph
// pair; the picture's id comes where the outline's would.
TGlyphPair AddVesselMark(TmtGlobe &AGlobe, TAtlasLayer &ALayer, bool AUnderWay, const QImage &AAnchor,
                         const TGlyphStyle &AStyle, std::int32_t AAngle, const TGeoPoint &APoint, const QString &ATitle,
                         PmtVoyageData2 AData)
{
    if (AUnderWay)
        return AddGlyphPair(AGlobe, ALayer, AStyle, AAngle, APoint, CallerTitle(ATitle), AData);
    const std::int32_t pictureID = ALayer.Presenters().Add(VesselPicturePresenter(AGlobe, AAnchor));
    AddObject(ALayer, pictureID, APoint, CallerTitle(ATitle), AData);
    // Body is 0 because a picture has a single presenter. Callers therefore store Body only for a
    // vessel under way.
    return {pictureID, 0};
}

// The voyage's own angle stands in while the first angle point is unset.
std::int32_t VoyageAngle(const TmtGlobe &AGlobe, const TmtVoyageData2 &AData, const TGeoPoint &AFrom,
                         const TGeoPoint &ATo)
{
    // The stored angle is in tenths of a degree too, as UpdateSHWAngle writes it, so both ways out
    // return the same unit. That stored value comes from AnglePoint1 and AnglePoint2.
    if (AFrom.Longitude == 0)
        return AData.Angle;
    return AGlobe.GetCPVoyageAngle(AFrom.Longitude, AFrom.Latitude, ATo.Longitude, ATo.Latitude);
}

} // namespace

// Draws the voyage in one of two ways, chosen by the VoyageArrow option: a picture from the image
// list, or a turned glyph pair that gives way to an anchor in port. The presenter ids are kept in
// the record's GlobePoints for later removal. The heading comes from the record's angle points and
// the colour from its VesselColor, not from the parameters Angle and Color. False means that
// nothing was drawn.
bool TmtGlobe::DrawSHW(const TGeoPoint &Coordinates, const QString &Title, double Angle, TColor Color,
                       PmtVoyageData2 Data, std::int32_t CurrSHWIdx)
{
    static_cast<void>(Angle);
    static_cast<void>(Color);
    TAtlasLayer *layer = GetLayer(SHWLayer);
    if (!layer || !Data)
        return false;
    const TmtGlobeSHWOptions &options = Properties().SHWOptions();
    if (!options.VoyageArrow) {
        const double angle = GetAngle(Data->AnglePoint1.Longitude, Data->AnglePoint1.Latitude,
                                      Data->AnglePoint2.Longitude, Data->AnglePoint2.Latitude);
        // Must be set before GetSHWImage, which picks the left or right half of the frames by it.
        // An angle of 270 counts as left and 90 as right; straight up counts as left.
        Data->IsLeft = angle == 0 || angle > 180;
        // Starts with an empty image that GetSHWImage replaces. If that method finds no usable
        // frame, the empty image stays.
        std::unique_ptr<TPointPresenter> presenter = VesselPicturePresenter(*this, QImage());
        presenter->SetPointSize(VesselPictureSize);
        GetSHWImage(Data, *presenter);
        Data->GlobePoints.Voyage1 = layer->Presenters().Add(std::move(presenter));
        AddObject(*layer, Data->GlobePoints.Voyage1, Coordinates, QString(Title).replace(u'&', QStringLiteral("&&")),
                  Data);
        return true;
    }
    bool inPort = false;
    if (Data->WithoutDest) {
        inPort = VoyageWithoutDestInPort(*Data);
    } else {
        const TmtPortList *leg = LegAt(*Data, CurrSHWIdx);
        if (!leg)
            return false;
        inPort = VesselInPort(*leg, CurrSHWIdx);
    }
    TGlyphStyle style;
    style.BodyColor = Data->VesselColor;
    const std::int32_t angle = GetCPVoyageAngle(Data->AnglePoint1.Longitude, Data->AnglePoint1.Latitude,
                                                Data->AnglePoint2.Longitude, Data->AnglePoint2.Latitude);
    const TGlyphPair ids =
        AddVesselMark(*this, *layer, !inPort, options.SHWImages().Anchor(), style, angle, Coordinates, Title, Data);
    // An anchor has one presenter, so Voyage1 takes it and Voyage2 keeps whatever value it had
    // before.
    if (inPort) {
        Data->GlobePoints.Voyage1 = ids.Outline;
        return true;
    }
    // Voyage1 holds the body, the titled part, and Voyage2 the outline. The charter-party and
    // forecast marks store them the other way round, with the outline first.
    Data->GlobePoints.Voyage1 = ids.Body;
    Data->GlobePoints.Voyage2 = ids.Outline;
    return true;
}

bool TmtGlobe::DrawCPSHW(const TGeoPoint &Coordinates, const QString &Title, double Angle, TColor Color,
                         PmtVoyageData2 Data, std::int32_t CurrSHWIdx)
{
    static_cast<void>(Angle);
    static_cast<void>(Color);
    TAtlasLayer *layer = GetLayer(CPSHWLayer);
    if (!layer || !Data)
        return false;
    const TmtPortList *leg = LegAt(*Data, CurrSHWIdx);
    // A leg index outside the list draws the anchor here, whereas DrawSHW gives up and returns
    // false.
    const bool underWay =
        leg && TmtCustomUtils::GetGMTTime() >= leg->FDepReportTime && !IsLegFlagSet(leg->TArrReportTimeIn);
    TGlyphStyle style;
    style.BodyColor = CPVesselColor;
    const TGlyphPair ids =
        AddVesselMark(*this, *layer, underWay, Properties().SHWOptions().SHWImages().Anchor(), style,
                      VoyageAngle(*this, *Data, Data->AnglePoint3, Data->AnglePoint4), Coordinates, Title, Data);
    Data->GlobePoints.Voyage3 = ids.Outline;
    // At anchor there is no body, so Voyage4 is left unchanged and may still hold an id from an
    // earlier drawing.
    if (underWay)
        Data->GlobePoints.Voyage4 = ids.Body;
    return true;
}

bool TmtGlobe::DrawForecastSHW(const TGeoPoint &Coordinates, const QString &Title, double Angle, TColor Color,
                               PmtVoyageData2 Data, std::int32_t ForcasetSHWIdx, delphi::TDateTime ForecastWeatherDate)
{
    static_cast<void>(Angle);
    TAtlasLayer *layer = GetLayer(ForecastSHWLayer);
    if (!layer || !Data)
        return false;
    const TmtPortList *leg = LegAt(*Data, ForcasetSHWIdx);
    const bool underWay =
        leg && (leg->TDepReportTime <= ForecastWeatherDate || ForecastWeatherDate <= leg->TArrReportTime);
    TGlyphStyle style;
    style.Symbol = mtGlobePointPictures::SymbolForecastPosition;
    // The forecast mark takes the caller's colour, unlike the other two voyage marks, which ignore
    // that parameter.
    style.BodyColor = Color;
    const TGlyphPair ids =
        AddVesselMark(*this, *layer, underWay, Properties().SHWOptions().SHWImages().ForecastAnchor(), style,
                      VoyageAngle(*this, *Data, Data->AnglePoint5, Data->AnglePoint6), Coordinates, Title, Data);
    Data->GlobePoints.Voyage5 = ids.Outline;
    if (underWay)
        Data->GlobePoints.Voyage6 = ids.Body;
    return true;
}

bool TmtGlobe::DrawVesselForWeatherOnDistance(const TGeoPoint &Coordinates, const QString &Title,
                                              const TGeoPoint &Angle1, const TGeoPoint &Angle2, TColor VesselColor,
                                              delphi::TDateTime ADeparture, delphi::TDateTime AArrival,
                                              delphi::TDateTime AForecastDate, bool ForecastTag)
{
    TAtlasLayer *layer = GetLayer(QStringLiteral("VesselForWeahter"));
    if (!layer)
        return false;
    // Both ends are included: at the exact moment of departure or arrival the vessel is still
    // drawn as a glyph.
    const bool underWay = ADeparture <= AForecastDate && AForecastDate <= AArrival;
    const TmtGlobeSHWImages &images = Properties().SHWOptions().SHWImages();
    TGlyphStyle style;
    style.Symbol = ForecastTag ? mtGlobePointPictures::SymbolForecastPosition : mtGlobePointPictures::SymbolVessel;
    style.BodyColor = VesselColor;
    style.TitleColor = clMaroon;
    style.TitleStyle = fsBold;
    // Remembers where the new objects begin, since a glyph pair adds two and an anchor one. With 4
    // objects before, a pair takes the indices 4 and 5, and the loop at the end marks just those.
    const std::int32_t firstObject = layer->Objects().Count();
    if (underWay) {
        AddGlyphPair(*this, *layer, style,
                     GetCPVoyageAngle(Angle1.Longitude, Angle1.Latitude, Angle2.Longitude, Angle2.Latitude),
                     Coordinates, CallerTitle(Title), nullptr);
    } else {
        std::unique_ptr<TPointPresenter> anchor =
            VesselPicturePresenter(*this, ForecastTag ? images.ForecastAnchor() : images.Anchor());
        anchor->SetPointSize(WeatherVesselPictureSize);
        AddObject(*layer, layer->Presenters().Add(std::move(anchor)), Coordinates, CallerTitle(Title), nullptr);
    }
    // The forecast position is marked by the objects' value, not by a record.
    if (ForecastTag)
        for (std::int32_t index = firstObject; index < layer->Objects().Count(); ++index)
            layer->Objects().GetObject(index).SetValue(1);
    return true;
}

namespace {

// The first object drawn with the presenter goes, then the presenter with its picture.
void DeletePresenterAndFirstObject(TmtGlobe &AGlobe, const QString &ALayerName, std::int32_t APresenterID)
{
    TAtlasLayer *layer = AGlobe.GetLayer(ALayerName);
    if (!layer)
        return;
    TAtlasObjectSource &objects = layer->Objects();
    for (std::int32_t index = 0; index < objects.Count(); ++index) {
        // One object is enough because the voyage drawing methods add one object for each
        // presenter they make. The loop stops right after freeing it, as the indices behind it
        // have changed.
        if (objects.GetPresenterID(index) == APresenterID) {
            AGlobe.FreeMapObject(objects.GetObject(index));
            break;
        }
    }
    // The presenter goes after its object, so no object on the layer is left with the id of a
    // freed presenter. An unknown id is passed over.
    if (TAtlasPresenter *presenter = layer->Presenters().ByID(APresenterID, false))
        FreePresenter(layer->Presenters(), presenter);
    AGlobe.RedrawLayers();
}

} // namespace

// Despite its name, the parameter is compared with presenter ids, so pass a value stored in
// GlobePoints and not the ID of the voyage. A glyph pair has two presenters and takes two calls,
// with Voyage1 and Voyage2.
void TmtGlobe::DeleteSHW(std::int32_t VoyageID)
{
    DeletePresenterAndFirstObject(*this, SHWLayer, VoyageID);
}

void TmtGlobe::DeleteCPSHW(std::int32_t VoyageID)
{
    DeletePresenterAndFirstObject(*this, CPSHWLayer, VoyageID);
}

void TmtGlobe::DeleteForecastSHW(std::int32_t VoyageID)
{
    DeletePresenterAndFirstObject(*this, ForecastSHWLayer, VoyageID);
}

// The angles are taken from projected points, so they go stale once the projection changes and
// have to be worked out again. Outline and body have separate objects and presenters but share the
// voyage, so the loop turns both by the same angle.
void TmtGlobe::UpdateSHWAngle()
{
    TAtlasLayer *layer = GetLayer(SHWLayer);
    TAtlasObjectSource *objects = layer ? layer->ObjectsIfAny() : nullptr;
    if (!objects)
        return;
    for (std::int32_t index = 0; index < objects->Count(); ++index) {
        auto *voyage = static_cast<TmtVoyageData2 *>(objects->GetUserObject(index));
        if (!voyage)
            continue;
        voyage->Angle = GetCPVoyageAngle(voyage->AnglePoint1.Longitude, voyage->AnglePoint1.Latitude,
                                         voyage->AnglePoint2.Longitude, voyage->AnglePoint2.Latitude);
        if (auto *presenter =
                dynamic_cast<TPointPresenter *>(layer->Presenters().ByID(objects->GetPresenterID(index), false)))
            presenter->PointFont().SetFontAngle(voyage->Angle);
    }
}

void TmtGlobe::LocateToSHWID(std::int32_t SHWID)
{
    TAtlasLayer *layer = GetLayer(SHWLayer);
    TAtlasObjectSource *objects = layer ? layer->ObjectsIfAny() : nullptr;
    if (!objects)
        return;
    for (std::int32_t index = 0; index < objects->Count(); ++index) {
        const auto *voyage = static_cast<const TmtVoyageData2 *>(objects->GetUserObject(index));
        // Compared with the voyage's own ID, not a presenter id as in DeleteSHW. Both objects of a
        // glyph pair lie at the same position, so the first match will do.
        if (voyage && voyage->ID == SHWID) {
            LocateToObject(&objects->GetObject(index));
            return;
        }
    }
}

// Frames 0 to 3 head left, 4 to 7 right; the fourth of each side is the
// vessel without an arrival estimate or at rest. The image list draws on
// red, which becomes transparent; its blue becomes the vessel's colour.
void TmtGlobe::GetSHWImage(PmtVoyageData2 AVoyage, TPointPresenter &Presenter) const
{
    const std::vector<QImage> *frames = Properties().SHWOptions().VoyageImageList();
    if (!frames || frames->empty() || !AVoyage)
        return;
    // Picks the half by side, then a frame within it. Heading right with no arrival estimate gives
    // 4 + 3 = 7; heading right, animated and moving with FSHWFrameIndex at 1 gives 4 + 1 = 5. When
    // no leg has its PassRoute flag set, the first frame of the half stays chosen.
    std::size_t frame = AVoyage->IsLeft ? 0 : 4;
    if (TmtCustomUtils::GetETA(AVoyage) == -1) {
        frame += 3;
    } else if (const std::int32_t passed = GetPassRouteIdx(AVoyage); passed != -1) {
        const TmtPortList &leg = *AVoyage->PortLists[static_cast<std::size_t>(passed)];
        const bool moving = !IsLegFlagSet(leg.FDepReportTimeIn) || !IsLegFlagSet(leg.TArrReportTimeIn);
        frame += Properties().SHWOptions().AnimateVoyage && moving ? static_cast<std::size_t>(FSHWFrameIndex) : 3;
    }
    // A list too short for the chosen frame leaves the presenter's present image alone.
    if (frame >= frames->size())
        return;
    const QImage &source = (*frames)[frame];
    auto picture = std::make_unique<QImage>(source.size(), QImage::Format_ARGB32);
    picture->fill(ToQColor(clRed));
    {
        // The inner block ends the painter before the pixels are read and changed below.
        QPainter painter(picture.get());
        painter.drawImage(0, 0, source);
    }
    const QRgb transparent = ToQColor(clRed).rgb();
    // Only pixels of exactly this red are cleared; a pixel blended with the red at a soft edge
    // stays as it is.
    for (int y = 0; y < picture->height(); ++y)
        for (int x = 0; x < picture->width(); ++x)
            if (picture->pixel(x, y) == transparent)
                picture->setPixel(x, y, qRgba(0, 0, 0, 0));
    // Comes after the red has been cleared. In the other order the body of a red vessel would
    // become transparent as well.
    ReplaceImageColor(*picture, clBlue, AVoyage->VesselColor);
    // An image without a name is taken to belong to this presenter alone, so the old one is freed
    // here; a named image is left alone. The pointer is held until the method ends, so the old
    // image is not deleted until SetImage has put the new one in its place.
    std::unique_ptr<const QImage> previous(Presenter.ImageName().isEmpty() ? Presenter.Image() : nullptr);
    Presenter.SetImage(picture.release());
}

// --- ports --------------------------------------------------

std::int32_t TmtGlobe::AddSHWPort(PmtVoyageData2 AVoyage, _PTD_PORT *Port, const QString &Title, long double Lat,
                                  long double Lon)
{
    TAtlasLayer *layer = GetLayer(SHWPortsLayer);
    if (!layer || !AVoyage)
        return 0;
    const TAtlasPresenterStore &presenters = layer->Presenters();
    // Ports share the first presenter of the layer, whichever that is, instead of getting one
    // each; without a presenter the id is 0.
    const std::int32_t presenterID = presenters.Count() > 0 ? presenters.GetPresenter(0).PresenterID() : 0;
    TGeoDataObject &object =
        AddObject(*layer, presenterID, TGeoPoint::Create(static_cast<double>(Lon), static_cast<double>(Lat)),
                  CallerTitle(Title), Port);
    // The object carries the voyage's ID while its user object is the port. DeleteSHWPort uses
    // that ID to find all ports of a voyage. The same ID is returned, and 0 when nothing was
    // added.
    object.SetID(AVoyage->ID);
    return AVoyage->ID;
}

void TmtGlobe::DeleteSHWPort(PmtVoyageData2 AVoyage)
{
    TAtlasLayer *layer = AVoyage ? GetLayer(SHWPortsLayer) : nullptr;
    if (!layer)
        return;
    TAtlasObjectSource &objects = layer->Objects();
    // Runs backwards because freeing an object shifts those behind it; going forwards would skip
    // the neighbour of each freed port.
    for (std::int32_t index = objects.Count() - 1; index >= 0; --index)
        if (objects.GetObject(index).ID() == AVoyage->ID)
            FreeMapObject(objects.GetObject(index));
    RedrawLayers();
}

// --- captain reports ------------------------------------------------------------

namespace {

QString ReportTimeText(const TmtCaptainReport2 &AReport)
{
    // Uses the report's own time gap, not that of this computer, which ReceivedTimeText uses.
    return TmtCustomUtils::MonthToString(
        TmtGlobe::FormatDateTimeWithTimeGap(QStringLiteral("MM/DD"), AReport.ReportTime, AReport.ReportTimeGap));
}

const QString LastReportMark = QStringLiteral(" (LAST)");

// The user's short date with the local time and zone. The locale's date
// format may name the month, which the program's date-time patterns do not
// write, so the date is the locale's own text.
QString ReceivedTimeText(delphi::TDateTime AGMTTime)
{
    // Zero stands for no time received and gives an empty text.
    if (AGMTTime == 0)
        return {};
    const double gap = TmtCustomUtils::LocalTimeGap();
    // The value remains marked as UTC but is shifted so that its date reads as the local one. A
    // gap of 540 minutes adds 32400 seconds, which turns 20:00 into 05:00 of the next day. The
    // time text below is made from the unshifted value and the gap.
    const QDateTime local =
        delphi::ToQDateTimeUtc(AGMTTime).addSecs(static_cast<qint64>(TmtCustomUtils::TimeGapToMin(gap)) * 60);
    return QLocale().toString(local.date(), QLocale::ShortFormat) + QLatin1Char(' ')
           + TmtCustomUtils::GetTimeStr(QStringLiteral("hh:nn"), AGMTTime, gap, true);
}

} // namespace

bool TmtGlobe::DrawCaptainReports(PmtVoyageData2 VoyageData)
{
    TAtlasLayer *layer = GetLayer(CaptainReportsLayer);
    if (!layer || !VoyageData)
        return false;
    const TmtGlobeSHWImages &images = Properties().SHWOptions().SHWImages();
    TmtVoyageGlobePoints2 &ids = VoyageData->GlobePoints;
    // Both presenters are added before the reports are looked at, so the ids in the record are
    // valid even for a voyage without reports. Each call adds two more and overwrites the ids, so
    // clear the earlier drawing while its ids are still there.
    ids.CaptainReports1 = layer->Presenters().Add(
        PicturePresenter(*this, images.CaptainReportPoint1(), clWindowText, {}, TTitleAlignment::taTop));
    ids.CaptainReports2 = layer->Presenters().Add(
        PicturePresenter(*this, images.CaptainReportPoint2(), clWindowText, {}, TTitleAlignment::taTop));
    const std::vector<PmtCaptainReport2> &reports = VoyageData->CaptainReports;
    if (reports.empty())
        return true;
    const auto addReport = [&](TmtCaptainReport2 &AReport, const QString &ATitle) {
        // Reports with an InputUser get the second picture, the others the first. The report
        // itself becomes the user object, which LocateToCaptainReport reads back, so it must
        // outlive the drawn object.
        const std::int32_t presenterID = AReport.InputUser.isEmpty() ? ids.CaptainReports1 : ids.CaptainReports2;
        AddObject(*layer, presenterID,
                  TGeoPoint::Create(static_cast<double>(AReport.Longitude), static_cast<double>(AReport.Latitude)),
                  ATitle, &AReport);
    };
    const TmtGlobeViewOptions &view = Properties().ViewOptions();
    TmtCaptainReport2 &last = *reports.back();
    // Draws the last report alone. If that is a departure or arrival it has no title, whereas the
    // loop below titles the last report whatever its status.
    if (view.ShowLastNoonReport()) {
        addReport(last, IsPortReport(last) ? QString() : ReportTimeText(last) + LastReportMark);
        return true;
    }
    // Counts down without an unsigned index going below zero: the test comes before the decrement,
    // so three reports give 2, 1, 0. The last report in the list is thus added first.
    for (std::size_t index = reports.size(); index-- > 0;) {
        TmtCaptainReport2 &report = *reports[index];
        QString title;
        if (&report == &last)
            title = ReportTimeText(report) + LastReportMark;
        else if (!IsPortReport(report) && view.ShowNoonReportDate())
            title = ReportTimeText(report);
        addReport(report, title);
    }
    return true;
}

// Takes one of the two presenter ids that DrawCaptainReports stores, so clearing all reports of a
// voyage needs a call for each.
void TmtGlobe::ClearCaptainReports(std::int32_t PresenterID)
{
    ClearPresenterObjects(*this, CaptainReportsLayer, PresenterID);
}

void TmtGlobe::LocateToCaptainReport(PmtVoyageData2 Voyage, PmtCaptainReport2 CRData, QPoint &CRPosition)
{
    TAtlasLayer *layer = CRData ? GetLayer(CaptainReportsLayer) : nullptr;
    TAtlasObjectSource *objects = layer ? layer->ObjectsIfAny() : nullptr;
    if (!objects)
        return;
    for (std::int32_t index = 0; index < objects->Count(); ++index) {
        const auto *report = static_cast<const TmtCaptainReport2 *>(objects->GetUserObject(index));
        // Matches on voyage and report time, not on the pointer, so CRData may be another record
        // of the same report. Without a match CRPosition keeps the caller's value.
        if (!report || report->Voyage != Voyage || report->ReportTime != CRData->ReportTime)
            continue;
        TAtlasObject &object = objects->GetObject(index);
        // The map is moved first, because the device position worked out below has to come from
        // the projection after the move.
        LocateToObject(&object);
        QPoint device;
        const TPointLL centroid = object.GetCentroid();
        Projection().LLToDeviceXY(centroid.iLongX, centroid.iLatY, device);
        // Adds the widget's origin on the screen: a device point of (400, 300) in a widget at
        // (100, 50) gives (500, 350).
        CRPosition = device + mapToGlobal(QPoint(0, 0));
        return;
    }
}

// --- AIS points -----------------------------------------------------------------

void TmtGlobe::DrawAISPoint(PmtrAIS AMIPoint)
{
    TAtlasLayer *layer = GetLayer(AISPointLayer);
    if (!layer || !AMIPoint)
        return;
    try {
        TGlyphStyle style;
        style.OutlineColor = clGray;
        style.OutlineSize = 19;
        style.BodyColor = clLime;
        style.TitleStyle = fsBold;
        style.TitleColor = clMaroon;
        // Turns a clockwise angle in degrees into the glyphs' tenths that run the other way: 90
        // gives 3600 - 900 = 2700, the same direction as the -900 that GetCPVoyageAngle gives for
        // a target to the right.
        const std::int32_t angle = 3600 - static_cast<std::int32_t>(delphi::Round(10.0 * AMIPoint->Position_angle));
        const QString received = ReceivedTimeText(AMIPoint->Received_time);
        const QString title = LineBreak + AMIPoint->vesselName + LineBreak + received;
        AddGlyphPair(
            *this, *layer, style, angle,
            TGeoPoint::Create(static_cast<double>(AMIPoint->Position_lon), static_cast<double>(AMIPoint->Position_lat)),
            title, AMIPoint);
    } catch (...) {
        RedrawLayers();
    }
}

void TmtGlobe::DeleteAMIPoint()
{
    // Empties the whole layer, so all AIS points go and not just one.
    ClearLayer(AISPointLayer);
    RedrawLayers();
}

void TmtGlobe::LocateToAMIPoint(PmtrAIS AMIPoint)
{
    if (!AMIPoint)
        return;
    // Works from the position in the record, so the point need not have been drawn.
    const TPointLL point = DDToPointLL(AMIPoint->Position_lon, AMIPoint->Position_lat);
    LocateToLL(point.iLongX, point.iLatY);
}
