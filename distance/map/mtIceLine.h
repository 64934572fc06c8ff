#pragma once

// The sea-ice edge of the current ice chart on the distance map. The service
// delivers the chart as two shapefiles, ice of 80% concentration or more and
// ice below 80%; their polygons go onto the working layer "IceLine", one
// presenter per concentration class, and every drawing starts from empty
// layers so that drawing the same chart again never doubles it. A click on a
// polygon puts its class, the chart date and the source into the map's hint.
// The iceberg layer is only ever emptied and answered for clicks: nothing
// puts icebergs on it.

#include <QString>

class TAtlasObject;
class TmtGlobe;

class TmtIceLine
{
public:
    explicit TmtIceLine(TmtGlobe &AOwner);
    // Empties both layers.
    ~TmtIceLine();
    TmtIceLine(const TmtIceLine &) = delete;
    TmtIceLine &operator=(const TmtIceLine &) = delete;

    // The setters only store the path; DrawSeaIce reads the files.
    QString FilePathForCT81() const { return FFilePathForCT81; }
    void SetFilePathForCT81(const QString &AValue) { FFilePathForCT81 = AValue; }
    QString FilePathForCT18() const { return FFilePathForCT18; }
    void SetFilePathForCT18(const QString &AValue) { FFilePathForCT18 = AValue; }
    QString FilePathForIceberg() const { return FFilePathForIceberg; }
    void SetFilePathForIceberg(const QString &AValue) { FFilePathForIceberg = AValue; }
    QString FilePathForIcebergDBF() const { return FFilePathForIcebergDBF; }
    void SetFilePathForIcebergDBF(const QString &AValue) { FFilePathForIcebergDBF = AValue; }
    // The chart's date as eight digits, year, month and day ("20231205").
    QString IceLineDayString() const { return FIceLineDayString; }
    void SetIceLineDayString(const QString &AValue) { FIceLineDayString = AValue; }

    // Replaces the ice polygons by those of the two chart files, the 80%
    // class first. A missing or unreadable file adds nothing and reports
    // nothing: the view has already decided that a chart exists. No repaint.
    void DrawSeaIce();
    // Frees every object of "IceLine" and "Iceberg"; a missing layer is skipped.
    void ClearIceLine();

    // "20240315" gives "15 Mar 2024"; a blank text gives "". A month outside
    // 1 to 12 has no name; characters 5 and 6 that are not a number raise
    // delphi::EConvertError.
    static QString IceLineDateString(const QString &ADateStr);
    static QString MonthToStrForIceLine(const QString &DataStr);

    // The map control's object-click dispatch hands over clicks on objects
    // of "IceLine" and "Iceberg"; these set the map's hint text.
    void ObjectClickForIceLine(TAtlasObject *GlobeObject) const;
    void ObjectClickForIceberg(TAtlasObject *GlobeObject) const;

private:
    void LoadIceLineFile(const QString &AFileName, const QString &APresenterName) const;
    void ClearLayerObjects(const QString &ALayerName) const;

    TmtGlobe &FGlobeModel;
    QString FFilePathForCT81;
    QString FFilePathForCT18;
    QString FIceLineDayString;
    QString FFilePathForIceberg;
    QString FFilePathForIcebergDBF;
};
