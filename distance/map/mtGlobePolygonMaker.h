#pragma once

// Lets the user draw a polygon on the map as a chain of points joined by
// lines, and hands it out or takes one in as decimal-degree points. The
// points lie on layer "PolygonMakerPoint", the lines that join each point to
// the one before on "PolygonMakerLine"; every point knows its two lines and
// every line its two points (the map's route records), so that a moved point
// can take its lines along. The edge that closes the polygon is no object
// here while points are taken: the map draws it, and makes it a line of the
// polygon once the maker is paused. While switched off nothing is drawn or
// changed.

#include "AtlasColors.h"
#include "AtlasSysUtils.h"
#include "mtTypesForGlobe.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <vector>

class TAtlasObject;
class TGeoDataObject;
class TmtGlobe;

class TmtGlobePolygonMaker
{
public:
    static const QString PointLayerName;
    static const QString LineLayerName;
    static constexpr TColor LineColor = 0x504903;
    static constexpr TColor UserDefineLineColor = 0x2140DA;

    explicit TmtGlobePolygonMaker(TmtGlobe &AGlobeModel);
    // Takes the polygon and then both layers' presenters off the map.
    ~TmtGlobePolygonMaker();
    TmtGlobePolygonMaker(const TmtGlobePolygonMaker &) = delete;
    TmtGlobePolygonMaker &operator=(const TmtGlobePolygonMaker &) = delete;

    TmtGlobe &GlobeModel() const { return FGlobeModel; }
    bool Active() const { return FActive; }
    // On: adds the two layers that are missing and their presenters. Off:
    // empties both. Either way the maker is paused exactly while it is off.
    void SetActive(bool AValue);
    // Paused, the user moves points instead of adding them; resuming draws
    // the lines again between the points where they lie now.
    bool Pause() const { return FPause; }
    void SetPause(bool AValue);
    // Whether a polygon taken in moves the map to it.
    bool AutoLocateToPolygon = true;
    // Copied; a presenter made before keeps its own copy.
    const QImage &PointImage() const { return FPointImage; }
    void SetPointImage(const QImage &AValue) { FPointImage = AValue; }
    bool VisiblePointImage() const { return FVisiblePointImage; }
    void SetVisiblePointImage(bool AValue);
    bool PolygonUserDefineColor() const { return FPolygonUserDefineColor; }
    void SetPolygonUserDefineColor(bool AValue);
    std::int32_t PolygonPointCount() const;

    // Replaces the polygon with the given points, in order; fits the map to
    // them when both AutoLocateToPolygon and ALocateToPolygonForce are set.
    void DrawPolygon(const std::vector<TGeoPoint> &APolygonArr, bool ALocateToPolygonForce);
    std::vector<TGeoPoint> GetPolygonArray() const;
    // An empty array keeps the polygon there is.
    void SetPolygonArray(const std::vector<TGeoPoint> &PolygonJSON);
    void ClearPolygon();

    // --- what the mouse does while the maker is on ---
    // A point at the map point, joined to the last one; false (nothing
    // added) off the map, where the pointer's map point is the marker point.
    bool AddPolygonPoint(const TPointLL &APoint);
    // The polygon again with the point inserted after the one that starts
    // the line.
    void InsertPolygonPoint(const TAtlasObject &ALine, const TPointLL &APoint);
    // The polygon again without the point.
    void DeletePolygonPoint(const TAtlasObject &APoint);
    // The line from the last point back to the first, with more than two
    // points and only while the last point starts no line yet.
    void AddClosingLine();

private:
    TGeoDataObject &AddPoint(const TPointLL &APoint);
    // A line from AFrom to ATo, linked to both.
    void Join(TGeoDataObject &AFrom, TGeoDataObject &ATo);
    void AddPresenters();
    bool LayersExist() const;
    void Redraw(std::vector<TGeoPoint> APoints);
    std::int32_t PointIndex(const TAtlasObject *APoint) const;

    TmtGlobe &FGlobeModel;
    bool FActive = false;
    QImage FPointImage;
    bool FPause = false;
    bool FVisiblePointImage = true;
    bool FPolygonUserDefineColor = false;
};
