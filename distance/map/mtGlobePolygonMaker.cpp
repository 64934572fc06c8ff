/*
 * Keeps a user-drawn polygon as map objects: the order of the objects on the point layer is the
 * order of the polygon, and the lines follow from it. Inserting or deleting a point therefore
 * reads the points out as coordinates, changes that list and draws the whole polygon afresh.
 * Appending a point and adding the closing line are done in place. Both layers must exist, which
 * SetActive sees to, before points or lines can be made.
 */
#include "mtGlobePolygonMaker.h"

#include "AtlasLayer.h"
#include "AtlasObjects.h"
#include "AtlasPresenters.h"
#include "mtGlobe.h"
#include "mtGlobePicturePresenter.h"

#include <memory>

const QString TmtGlobePolygonMaker::PointLayerName = QStringLiteral("PolygonMakerPoint");
const QString TmtGlobePolygonMaker::LineLayerName = QStringLiteral("PolygonMakerLine");

TmtGlobePolygonMaker::TmtGlobePolygonMaker(TmtGlobe &AGlobeModel) : FGlobeModel(AGlobeModel)
{}

TmtGlobePolygonMaker::~TmtGlobePolygonMaker()
{
    ClearPolygon();
    FGlobeModel.ClearLayer(LineLayerName);
    FGlobeModel.ClearLayer(PointLayerName);
}

void TmtGlobePolygonMaker::SetActive(bool AValue)
{
    // Set before SetPause, because resuming clears the polygon and DrawPolygon draws it again only
    // while the maker is active.
    FActive = AValue;
    if (AValue) {
        FGlobeModel.AddGlobeLayer(LineLayerName, true, true);
        FGlobeModel.AddGlobeLayer(PointLayerName, true, true);
        AddPresenters();
    } else {
        FGlobeModel.ClearLayer(LineLayerName);
        FGlobeModel.ClearLayer(PointLayerName);
    }
    SetPause(!AValue);
}

void TmtGlobePolygonMaker::AddPresenters()
{
    auto line = std::make_unique<TPolylinePresenter>(&FGlobeModel, 0);
    line->SetName(LineLayerName);
    // The flags are read here, so a colour or point visibility chosen while the layers were
    // missing takes effect at the next activation.
    line->PolyPen().SetPenColor(FPolygonUserDefineColor ? UserDefineLineColor : LineColor);
    line->PolyPen().SetPenWidth(2);
    FGlobeModel.GetLayer(LineLayerName)->Presenters().Add(std::move(line));
    TPointPresenter &point =
        AddPicturePresenter(FGlobeModel, *FGlobeModel.GetLayer(PointLayerName), PointLayerName, FPointImage);
    point.SetHidden(!FVisiblePointImage);
}

bool TmtGlobePolygonMaker::LayersExist() const
{
    return FGlobeModel.GetLayer(LineLayerName) && FGlobeModel.GetLayer(PointLayerName);
}

void TmtGlobePolygonMaker::SetPause(bool AValue)
{
    FPause = AValue;
    if (AValue)
        return;
    // The coordinates are copied out first, since ClearPolygon frees the objects that hold them.
    // DrawPolygon joins neighbours only, so a closing line added during the pause is gone after
    // resuming.
    const std::vector<TGeoPoint> points = GetPolygonArray();
    ClearPolygon();
    DrawPolygon(points, false);
}

void TmtGlobePolygonMaker::SetVisiblePointImage(bool AValue)
{
    FVisiblePointImage = AValue;
    FGlobeModel.VisibleLayer(PointLayerName, AValue);
}

void TmtGlobePolygonMaker::SetPolygonUserDefineColor(bool AValue)
{
    FPolygonUserDefineColor = AValue;
    const TAtlasLayer *layer = FGlobeModel.GetLayer(LineLayerName);
    if (!layer)
        return;
    const TAtlasPresenterStore &presenters = layer->Presenters();
    for (std::int32_t index = 0; index < presenters.Count(); ++index) {
        // Only line and polygon presenters have a pen to recolour, hence the cast; others are
        // passed over.
        if (auto *line = dynamic_cast<TPolyPresenter *>(&presenters.GetPresenter(index)))
            line->PolyPen().SetPenColor(AValue ? UserDefineLineColor : LineColor);
    }
}

std::int32_t TmtGlobePolygonMaker::PolygonPointCount() const
{
    const TAtlasLayer *layer = FGlobeModel.GetLayer(PointLayerName);
    const TAtlasObjectSource *objects = layer ? layer->ObjectsIfAny() : nullptr;
    return objects ? objects->Count() : 0;
}

TGeoDataObject &TmtGlobePolygonMaker::AddPoint(const TPointLL &APoint)
{
    // Constructing the object with the layer's object source is what puts it on the layer; no
    // separate add follows. The route record is made here too, because Join looks it up to link
    // the point to its lines.
    auto *point = new TGeoDataObject(&FGlobeModel.GetLayer(PointLayerName)->Objects());
    point->SetCentroid(APoint);
    point->SetPresenterID(FGlobeModel.GetPresenterID(PointLayerName));
    FGlobeModel.RouteRecords().AddPoint(*point);
    return *point;
}

void TmtGlobePolygonMaker::Join(TGeoDataObject &AFrom, TGeoDataObject &ATo)
{
    auto *line = new TGeoDataObject(&FGlobeModel.GetLayer(LineLayerName)->Objects());
    line->SetPresenterID(FGlobeModel.GetPresenterID(LineLayerName));
    // The navigation option decides whether the edge is drawn as a rhumb line, and it is read for
    // each line as it is made.
    FGlobeModel.DrawRouteLineForOption(line, AFrom.GetCentroid(), ATo.GetCentroid(),
                                       FGlobeModel.Properties().NavigationOptions().Rhumbline);
    TmtGlobeRouteRecords &records = FGlobeModel.RouteRecords();
    TLineData &link = records.AddLine(*line);
    link.FromPoint = &AFrom;
    link.ToPoint = &ATo;
    // The links go both ways. For A joined to B, the line becomes A's ToLine and B's FromLine, and
    // the line's own record names A and B.
    if (TPointData *from = records.Point(&AFrom))
        from->ToLine = line;
    if (TPointData *to = records.Point(&ATo))
        to->FromLine = line;
}

void TmtGlobePolygonMaker::DrawPolygon(const std::vector<TGeoPoint> &APolygonArr, bool ALocateToPolygonForce)
{
    if (!FActive)
        return;
    if (LayersExist()) {
        ClearPolygon();
        std::vector<TGeoDataObject *> points;
        points.reserve(APolygonArr.size());
        for (const TGeoPoint &point : APolygonArr)
            points.push_back(&AddPoint(DDToPointLL(point.Longitude, point.Latitude)));
        // All points exist before the first line is made. Starting at 1 gives one line fewer than
        // points: four points get three lines, and one point or none gets no line.
        for (std::size_t index = 1; index < points.size(); ++index)
            Join(*points[index - 1], *points[index]);
    }
    // The edits and SetPause pass false here, so changing a polygon does not move the map under
    // the user.
    if (AutoLocateToPolygon && ALocateToPolygonForce)
        FGlobeModel.ZoomToRoutes(PointLayerName);
}

std::vector<TGeoPoint> TmtGlobePolygonMaker::GetPolygonArray() const
{
    std::vector<TGeoPoint> result;
    const TAtlasLayer *layer = FGlobeModel.GetLayer(PointLayerName);
    TAtlasObjectSource *objects = layer ? layer->ObjectsIfAny() : nullptr;
    if (!objects)
        return result;
    for (std::int32_t index = 0; index < objects->Count(); ++index) {
        // Centroids are held in globe units; the result is in decimal degrees, longitude first,
        // the form DrawPolygon takes back.
        const TPointLL centroid = objects->GetObject(index).GetCentroid();
        result.push_back(TGeoPoint::Create(static_cast<double>(GlobeUnitsToDD(centroid.iLongX)),
                                           static_cast<double>(GlobeUnitsToDD(centroid.iLatY))));
    }
    return result;
}

void TmtGlobePolygonMaker::SetPolygonArray(const std::vector<TGeoPoint> &PolygonJSON)
{
    if (!PolygonJSON.empty())
        DrawPolygon(PolygonJSON, true);
}

// Each line takes its start point along; what is left (the last point, or
// a point no line reaches) goes afterwards.
void TmtGlobePolygonMaker::ClearPolygon()
{
    if (!LayersExist())
        return;
    TAtlasObjectSource &lines = FGlobeModel.GetLayer(LineLayerName)->Objects();
    // Counts down because freeing an object shortens the list. With points A, B, C the first loop
    // frees B with line BC and A with line AB, and leaves C to the second loop.
    for (std::int32_t index = lines.Count() - 1; index >= 0; --index) {
        TAtlasObject &line = lines.GetObject(index);
        // The record is looked up by the line's address, so it has to be read before the line is
        // freed.
        if (const TLineData *link = FGlobeModel.RouteRecords().Line(&line); link && link->FromPoint)
            FGlobeModel.FreeMapObject(*link->FromPoint);
        FGlobeModel.FreeMapObject(line);
    }
    TAtlasObjectSource &points = FGlobeModel.GetLayer(PointLayerName)->Objects();
    for (std::int32_t index = points.Count() - 1; index >= 0; --index)
        FGlobeModel.FreeMapObject(points.GetObject(index));
}

bool TmtGlobePolygonMaker::AddPolygonPoint(const TPointLL &APoint)
{
    if (!FActive || !LayersExist() || TmtGlobe::IsOffMapMarker(APoint))
        return false;
    TAtlasObjectSource &points = FGlobeModel.GetLayer(PointLayerName)->Objects();
    // Taken before AddPoint, after which the last object on the layer would be the new point
    // itself. On an empty layer there is no previous point and no line is made.
    auto *previous =
        points.Count() > 0 ? dynamic_cast<TGeoDataObject *>(&points.GetObject(points.Count() - 1)) : nullptr;
    TGeoDataObject &point = AddPoint(APoint);
    if (previous)
        Join(*previous, point);
    FGlobeModel.RedrawLayers();
    return true;
}

std::int32_t TmtGlobePolygonMaker::PointIndex(const TAtlasObject *APoint) const
{
    const TAtlasLayer *layer = APoint ? FGlobeModel.GetLayer(PointLayerName) : nullptr;
    TAtlasObjectSource *objects = layer ? layer->ObjectsIfAny() : nullptr;
    if (!objects)
        return -1;
    // Compares addresses, not coordinates, so two points at the same place stay distinct. The
    // result is also the point's position in GetPolygonArray, and -1 stands for null, a missing
    // layer or an object of another kind.
    for (std::int32_t index = 0; index < objects->Count(); ++index) {
        if (&objects->GetObject(index) == APoint)
            return index;
    }
    return -1;
}

void TmtGlobePolygonMaker::Redraw(std::vector<TGeoPoint> APoints)
{
    // While the maker is active this frees every point and line and makes new ones. The object a
    // caller passed to InsertPolygonPoint or DeletePolygonPoint no longer exists afterwards and
    // must not be used again.
    DrawPolygon(APoints, false);
    FGlobeModel.RedrawLayers();
}

void TmtGlobePolygonMaker::InsertPolygonPoint(const TAtlasObject &ALine, const TPointLL &APoint)
{
    const TLineData *link = FGlobeModel.RouteRecords().Line(&ALine);
    const std::int32_t start = link ? PointIndex(link->FromPoint) : -1;
    if (start < 0)
        return;
    std::vector<TGeoPoint> points = GetPolygonArray();
    // For the line from point 1 to point 2 the new point goes in at index 2, between them. On the
    // closing line the start is the last point, so the new point is appended.
    points.insert(points.begin() + start + 1, TGeoPoint::Create(static_cast<double>(GlobeUnitsToDD(APoint.iLongX)),
                                                                static_cast<double>(GlobeUnitsToDD(APoint.iLatY))));
    Redraw(std::move(points));
}

void TmtGlobePolygonMaker::DeletePolygonPoint(const TAtlasObject &APoint)
{
    const std::int32_t index = PointIndex(&APoint);
    if (index < 0)
        return;
    std::vector<TGeoPoint> points = GetPolygonArray();
    // The redraw joins the two neighbours of a deleted middle point; deleting the first or last
    // point just shortens the chain.
    points.erase(points.begin() + index);
    Redraw(std::move(points));
}

void TmtGlobePolygonMaker::AddClosingLine()
{
    if (!LayersExist() || PolygonPointCount() <= 2)
        return;
    TAtlasObjectSource &points = FGlobeModel.GetLayer(PointLayerName)->Objects();
    auto *first = dynamic_cast<TGeoDataObject *>(&points.GetObject(0));
    auto *last = dynamic_cast<TGeoDataObject *>(&points.GetObject(points.Count() - 1));
    // A ToLine on the last point means the polygon is already closed, so a second call adds
    // nothing. The closing line leaves GetPolygonArray unchanged, as that reads points only.
    const TPointData *record = FGlobeModel.RouteRecords().Point(last);
    if (!first || !last || !record || record->ToLine)
        return;
    Join(*last, *first);
}
