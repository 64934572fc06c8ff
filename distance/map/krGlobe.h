#pragma once

// The map control that the program's views place on their forms. On top of
// the program's map control it offers a drawing interface in plain
// geographic data - titled points, dotted range circles, a description in
// the top-right corner, the focused routing point, the marker of the custom
// port being edited, the route lines of a port table with their stretches
// inside emission control areas - and turns the mouse into events for the
// view instead of handling routing points and way points itself.

#include "AtlasAttributes.h"
#include "AtlasPresenter.h"
#include "mtGlobe.h"
#include "mtTypes.h"
#include "mtTypesForGlobe.h"

#include <QImage>
#include <QSet>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class TmtPGNFile;

// Where a point drawn by DrawPoint lies and which presenter was made for it.
struct TmtrPointProperties
{
    QString LayerName;
    std::int32_t PresenterID = 0;
};

struct TmtrGlobeCircle
{
    TGeoPoint Position;
    double Radius = 0.0; // nautical miles
    std::int32_t ID = 0;
    std::int32_t Width = 1;
    TColor Color = clBlack;
};

class TkrGlobe : public TmtGlobe
{
public:
    explicit TkrGlobe(QWidget *AParent = nullptr);
    // Empties the layers that hold presenters with pictures of this control.
    ~TkrGlobe() override;
    TkrGlobe(const TkrGlobe &) = delete;
    TkrGlobe &operator=(const TkrGlobe &) = delete;

    // --- points; the named layer must exist ---
    // A point drawn with its own presenter; returns its id, or -1 (nothing
    // added) without a picture.
    std::int32_t DrawPoint(const QString &ALayerName, const TGeoPoint &APoint, const QString &ATitle,
                           const QImage *APointImage, const TmtrGlobeFont &ATitleFont);
    std::int32_t DrawPoint(const QString &ALayerName, const TGeoPoint &APoint, const QString &ATitle,
                           const TmtrGlobeFont &ATitleFont, TTitleAlignment ATitleAlignment, TColor AColor,
                           std::int32_t APointSize);
    // A glyph of the symbol font APointFont, character ASymbolIndex.
    std::int32_t DrawPoint(const QString &ALayerName, const TGeoPoint &APoint, const QString &ATitle,
                           const TmtrGlobeFont &APointFont, const TmtrGlobeFont &ATitleFont,
                           TTitleAlignment ATitleAlignment, std::int32_t ASymbolIndex);
    // One presenter for the series; the objects carry the way points' ids
    // as values and are not points of the dictionary.
    void DrawPoints(const std::vector<_WAYPOINT> &APoints, const QString &ALayerName, const QStringList &ATitleList,
                    const QImage *APointImage, const TmtrGlobeFont &ATitleFont);
    // Deletes the point's presenter; the object stays.
    void DeletePoint(std::int32_t APointID);
    void ClearLayer(const QString &ALayerName) override;
    void AddClickableLayer(const QString &ALayerName) { FClickableLayerList.insert(ALayerName); }
    const std::map<std::int32_t, TmtrPointProperties> &PointDictionary() const { return FPointDictionary; }

    // --- range circles, drawn dotted at every render ---
    std::int32_t AddCircle(const TGeoPoint &APoint, double ARadius, std::int32_t AWidth, TColor AColor);
    void RemoveCircle(std::int32_t ACircleID);
    void ClearCircle() { FCircleList.clear(); }
    const std::vector<TmtrGlobeCircle> &Circles() const { return FCircleList; }

    // --- description in the top-right corner ---
    const QStringList &Description() const { return FDescription; }
    void SetDescription(const QStringList &AValue) { FDescription = AValue; }
    TColor DescriptionColor() const { return FDescriptionColor; }
    void SetDescriptionColor(TColor AValue) { FDescriptionColor = AValue; }
    std::int32_t DescriptionFontSize() const { return FDescriptionFontSize; }
    void SetDescriptionFontSize(std::int32_t AValue) { FDescriptionFontSize = AValue; }
    TFontStyles DescriptionFontStyle() const { return FDescriptionFontStyle; }
    void SetDescriptionFontStyle(TFontStyles AValue) { FDescriptionFontStyle = AValue; }

    // --- navigation ---
    void MoveTo(long double ALat, long double ALon);
    // Marks the position on "SelectRoutingPoints" alone, centres the map
    // there and redraws.
    void FocusWayPoint(std::int32_t WPID, long double Lon, long double Lat);
    void FocusPort(const _PTD_PORT *APort);

    // --- the custom port being edited ---
    void DrawEditableCustomPort(const TGeoPoint &APoint, const QString &ATitle, std::int32_t AFontSize);
    // Reports (-999, -999) whether or not a marker stood.
    void RemoveEditableCustomPort();

    // --- route lines of a port table ---
    // One line with a presenter of its own; a great circle or a rhumb line.
    void DrawLine(const QString &ALayerName, const TGeoPoint &AFromPoint, const TGeoPoint &AToPoint, TColor ALineColor,
                  std::int32_t ALineWidth, bool AIsDotLine, bool AIsGreatCircleLine);
    // The route of one leg from its way points, as the navigation options
    // measure it, with its stretches inside ECAs when ShowSECA is set. A
    // longitude of exactly -90 or +90 in the list moves 1e-7 degrees off.
    void DrawLines(std::vector<_WAYPOINT> &AWayPoints, TColor ALineColor, std::int32_t ALineWidth, bool AIsDotLine,
                   bool ShowSECA);
    // Frees every route that DrawLines drew, then empties "Route" and "SECARoute".
    void ClearRouteLine();
    // The area polygon file whose ECA polygons (of its ECA type) the ECA
    // stretches are split at: the one the view lends the map's ECA layer.
    // Borrowed; none draws no stretch.
    void SetECAPolygonFile(TmtPGNFile *AFile) { FECAPolygonFile = AFile; }

    // The hint window shows the text in black, in front of the map.
    void ShowHint(const QString &AHintStr);

    // --- mouse ---
    // A routing point of "RoutingPoints" was clicked: the view hears of it
    // instead of the map's own routing-point form.
    void RoutingPointClick(TAtlasObject *GlobeObject) override;
    // Every press: raises OnMouseDownOnMap and starts dragging the
    // custom-port marker.
    void MapMouseDown(Qt::MouseButton Button, std::int32_t X, std::int32_t Y) override;
    // A dragged way point of a drawn route was dropped (the map's
    // OnRouteChanged): the view hears where it lies now.
    void WayPointMoved(TAtlasObject *AObject);
    void DoOnObjectClick(TAtlas4 *ASender, TAtlasObject *AObject) override;
    // After the map's own move handling: the custom-port marker follows the
    // pointer, and the view hears which object the pointer is over.
    void MouseMove(Qt::MouseButtons AButtons, Qt::KeyboardModifiers AShift, std::int32_t AX, std::int32_t AY) override;
    void DoOnRender(TAtlas4 *ASender) override;
    void CreateTempPresenter() override;

    TAtlasPortClickEvent OnRoutingPointClick;
    std::function<void(QObject *ASender, const _WAYPOINT &AWayPoint)> OnWayPointMoved;
    std::function<void(QObject *ASender, std::int32_t AValue)> OnPointClick;
    std::function<void(QObject *ASender, const QString &ALayer, std::int32_t AObjectID)> OnMouseMoveOnObject;
    std::function<void(QObject *ASender, const TGeoPoint &APoint)> OnEditableCustomPointChange;
    std::function<void(QObject *ASender, long double ALat, long double ALon)> OnMouseDownOnMap;

protected:
    void ShowPortHint(TAtlasObject *AGlobeObject) override;

private:
    std::int32_t AddPointObject(const QString &ALayerName, const TGeoPoint &APoint, const QString &ATitle,
                                std::unique_ptr<TAtlasPresenter> APresenter);
    std::int32_t NextPointID() const;
    void DrawLeg(TGeoDataObject &ALeg, const TPointLL &AFromLL, const TPointLL &AToLL);
    void DrawECAStretches(const std::vector<_WAYPOINT> &AWayPoints, bool AIsDotLine);
    void RenderDescription();
    void RenderCircles();
    void EndDrag();

    std::vector<TmtrGlobeCircle> FCircleList;
    std::map<std::int32_t, TmtrPointProperties> FPointDictionary;
    QStringList FDescription;
    TColor FDescriptionColor = clRed;
    std::int32_t FDescriptionFontSize = 0;
    TFontStyles FDescriptionFontStyle;
    QSet<QString> FClickableLayerList;
    QSet<QString> FPictureLayers;
    TmtPGNFile *FECAPolygonFile = nullptr;
    TAtlasPen FCirclePen;
};
