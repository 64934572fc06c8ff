/*
 * Requests to draw, zoom, focus or load data become lines in Calls, in the order they arrive,
 * while switches, skin, unit, map type, altitude and centre go to public fields and leave no line.
 * A test runs the frame, then calls Take and compares the list. The fields can also be filled
 * beforehand to choose what the frame reads back or which calls fail. Nothing is drawn: ids come
 * from counters, and ZoomIn, ZoomOut or MoveTo leave the stored altitude and centre as they were.
 */
#pragma once

// A map control that records what the distance map frame asks of it as
// lines of text, keeps the switches and the view it is given, and lets a
// test raise the control's events.

#include "vyDistanceMapControl.h"

#include <QStringList>
#include <QWidget>

#include <map>
#include <stdexcept>

class RecordingMapControl final : public IvyDistanceMapControl
{
public:
    // The reference points into this object, so whoever embeds the widget must let go of it before
    // the control is destroyed.
    QWidget &Widget() override { return FWidget; }

    void SetProductRegistryKey(const QString &AKey) override { Calls << QStringLiteral("ProductKey ") + AKey; }
    void SetLayerFile(TvyMapFile AFile, const QString &APath) override
    {
        // The path is filled in last, so a percent sequence inside it is not taken for a
        // placeholder.
        Calls << QStringLiteral("File %1 %2").arg(int(AFile)).arg(APath);
    }
    // The pointer is not read here or in the two index and file setters below, so a test may pass
    // null; the line shows only that the call came and where it stood in the order.
    void SetSECAPolygons(TmtPGNFile *) override { Calls << QStringLiteral("SECAPolygons"); }
    void SetPTDSECAIndex(TmtPTDSECAIndex *) override { Calls << QStringLiteral("PTDSECAIndex"); }
    void ActivateDistanceLayers() override { Calls << QStringLiteral("ActivateDistanceLayers"); }
    void SetPTDFile(TmtPTDFile *) override { Calls << QStringLiteral("PTDFile"); }
    void RedrawSECAPort() override { Calls << QStringLiteral("RedrawSECAPort"); }

    void SetSwitch(TvyMapSwitch ASwitch, bool AValue) override { Switches[ASwitch] = AValue; }
    bool Switch(TvyMapSwitch ASwitch) const override
    {
        // A switch that was never set reads as false. Using find instead of operator[] keeps the
        // method const and adds no entry, so Switches holds just what was really set.
        const auto found = Switches.find(ASwitch);
        return found != Switches.end() && found->second;
    }
    void SetDistanceUnit(TdtDistanceUnit AValue) override { DistanceUnit = AValue; }
    void SetVeerPointInterval(std::int32_t AValue) override { VeerPointInterval = AValue; }
    void SetMapType(const QString &AProjectionClass) override { MapTypeValue = AProjectionClass; }
    QString MapType() const override { return MapTypeValue; }
    void SetMapSkin(TmtMapSkin AValue) override { MapSkin = AValue; }
    void SetPortFontSize(int AValue) override
    {
        // The exception leaves before the line is added, so a failed call is absent from Calls.
        if (FailPortFontSize)
            throw std::runtime_error("the port layer has no fonts");
        Calls << QStringLiteral("PortFontSize %1").arg(AValue);
    }

    int Altitude() const override { return AltitudeValue; }
    // Stored without a line. A test checks AltitudeValue for the number and Calls for the
    // SetGlbeViewForAltitude or ZoomedEvent that goes with it.
    void SetProjectionAltitude(int AValue) override { AltitudeValue = AValue; }
    void SetGlbeViewForAltitude() override { Calls << QStringLiteral("SetGlbeViewForAltitude"); }
    void ZoomedEvent() override { Calls << QStringLiteral("ZoomedEvent"); }
    double CenterLatitude() const override { return Latitude; }
    double CenterLongitude() const override { return Longitude; }
    void SetCenterLatitude(double AValue) override { Latitude = AValue; }
    void SetCenterLongitude(double AValue) override { Longitude = AValue; }
    void ZoomIn() override { Calls << QStringLiteral("ZoomIn"); }
    void ZoomOut() override { Calls << QStringLiteral("ZoomOut"); }
    void ZoomOutToFullExtend() override { Calls << QStringLiteral("ZoomOutToFullExtend"); }
    void ZoomToRoutes(const QString &ALayerName) override { Calls << QStringLiteral("ZoomToRoutes ") + ALayerName; }
    void MoveTo(double ALatitude, double ALongitude) override
    {
        // Latitude comes first here, while FocusWayPoint and AddFreeRoutePoint write longitude
        // first. Doubles use the default format of six significant digits, so 51.922512 is
        // recorded as 51.9225.
        Calls << QStringLiteral("MoveTo %1 %2").arg(ALatitude).arg(ALongitude);
    }
    // The port is dereferenced for its ID, so it must not be null.
    void FocusPort(PPTD_PORT APort) override { Calls << QStringLiteral("FocusPort %1").arg(APort->ID); }
    void FocusWayPoint(std::int32_t AID, double ALongitude, double ALatitude) override
    {
        Calls << QStringLiteral("FocusWayPoint %1 %2 %3").arg(AID).arg(ALongitude).arg(ALatitude);
    }
    void ClearSelectRoutingPoints() override { Calls << QStringLiteral("ClearSelectRoutingPoints"); }
    // A fixed point that does not follow Latitude and Longitude; the query leaves no line, unlike
    // the two corner queries below.
    TGeoPointEx GetCenterPoint() const override { return TGeoPointEx{4.0L, 52.0L, 0, 0}; }
    TGeoPointEx GetLeftTopPoint(const QString &AMapType) const override
    {
        // Recording from a const method works because Calls is mutable. The corner is the same for
        // every map type; together with GetRightBottomPoint it spans -10 to 20 and 60 down to 40.
        Calls << QStringLiteral("LeftTop ") + AMapType;
        return TGeoPointEx{-10.0L, 60.0L, 0, 0};
    }
    TGeoPointEx GetRightBottomPoint(const QString &AMapType) const override
    {
        Calls << QStringLiteral("RightBottom ") + AMapType;
        return TGeoPointEx{20.0L, 40.0L, 0, 0};
    }

    void ClearRouteLine() override { Calls << QStringLiteral("ClearRouteLine"); }
    void ClearLayer(const QString &ALayerName) override { Calls << QStringLiteral("ClearLayer ") + ALayerName; }
    void DrawLines(std::vector<_WAYPOINT> AWayPoints, const QColor &AColor, int AWidth, bool ADotted,
                   bool AShowSECA) override
    {
        // Only the number of way points is kept, not their positions. The flags print as 1 or 0,
        // and the colour name drops alpha: three points in red, width 2, dotted, without SECA give
        // "DrawLines 3 #ff0000 2 1 0".
        Calls << QStringLiteral("DrawLines %1 %2 %3 %4 %5")
                     .arg(AWayPoints.size())
                     .arg(AColor.name())
                     .arg(AWidth)
                     .arg(ADotted)
                     .arg(AShowSECA);
    }
    void DrawRoutingPoints(const std::vector<_WAYPOINT> &APoints, const QString &ALayerName, const QStringList &ATitles,
                           const QColor &) override
    {
        // The layer name and the titles go in through one two-argument call, so a percent sequence
        // in the layer name cannot capture the titles. Titles "A" and "B" appear as "A|B"; the
        // colour is not recorded.
        Calls << QStringLiteral("DrawRoutingPoints %1 %2 %3").arg(APoints.size()).arg(ALayerName, ATitles.join(u'|'));
    }
    std::int32_t AddSelectedPort(PPTD_PORT, const QString &ATitle, double ALatitude, double ALongitude) override
    {
        Calls << QStringLiteral("AddSelectedPort %1 %2 %3").arg(ATitle).arg(ALatitude).arg(ALongitude);
        // Ids run 1, 2, 3 and are not reused after DeleteSelectedPort. They have their own
        // counter, so a port and a point can carry the same number.
        return ++LastSelectedPortID;
    }
    void DeleteSelectedPort(std::int32_t AID) override { Calls << QStringLiteral("DeleteSelectedPort %1").arg(AID); }
    void DeleteVesselForWeatherOnDistance() override { Calls << QStringLiteral("DeleteVesselForWeatherOnDistance"); }
    void ClearWeather() override { Calls << QStringLiteral("ClearWeather"); }
    void DrawWeather(const TGeoPointEx &, const QImage &) override { Calls << QStringLiteral("DrawWeather"); }
    // Stays false even after DrawWeather, so code that asks first sees a map without weather.
    bool WeatherLoaded() const override { return false; }
    void ClearIceLine() override { Calls << QStringLiteral("ClearIceLine"); }
    void DrawSeaIce(const QString &ACT81File, const QString &ACT18File) override
    {
        Calls << QStringLiteral("DrawSeaIce %1 %2").arg(ACT81File, ACT18File);
    }
    void AddFreeRoutePoint(double ALongitude, double ALatitude) override
    {
        Calls << QStringLiteral("AddFreeRoutePoint %1 %2").arg(ALongitude).arg(ALatitude);
    }
    void ShowHint(const QString &AText) override { Calls << QStringLiteral("ShowHint ") + AText; }
    std::int32_t DrawPicturePoint(const QString &ALayerName, const TGeoPoint &APoint, const QString &ATitle,
                                  TvyMapPicture APicture, const TmtrGlobeFont &ATitleFont) override
    {
        // Any picture other than Anchor is written as ForecastAnchor, so a new value of the
        // enumeration would need its own name here.
        const QString picture =
            APicture == TvyMapPicture::Anchor ? QStringLiteral("Anchor") : QStringLiteral("ForecastAnchor");
        // All four texts are filled in at once, so percent signs in the title stay as they are.
        // The brackets show where the title begins and ends, even when it is empty.
        Calls << QStringLiteral("DrawPicturePoint %1 %2 [%3] %4")
                     .arg(PointText(ALayerName, APoint), picture, Escaped(ATitle), FontText(ATitleFont));
        // The line is already recorded when a point fails. A failure returns -1 and does not use
        // up an id, so the next success continues the sequence shared with DrawSymbolPoint.
        return FailPoints ? -1 : ++LastPointID;
    }
    std::int32_t DrawSymbolPoint(const QString &ALayerName, const TGeoPoint &APoint, const QString &ATitle,
                                 const TmtrGlobeFont &APointFont, const TmtrGlobeFont &ATitleFont,
                                 TTitleAlignment ATitleAlignment, std::int32_t ASymbolIndex) override
    {
        // The first arg call fills places 1 to 3; each later one fills the lowest place left, so
        // glyph, alignment and label font must stay in this order.
        Calls << QStringLiteral("DrawSymbolPoint %1 %2 [%3] glyph %4 align %5 label %6")
                     .arg(PointText(ALayerName, APoint), FontText(APointFont), Escaped(ATitle))
                     .arg(ASymbolIndex)
                     .arg(int(ATitleAlignment))
                     .arg(FontText(ATitleFont));
        return FailPoints ? -1 : ++LastPointID;
    }
    std::int32_t DirectionAngle(const TGeoPoint &AFrom, const TGeoPoint &ATo) const override
    {
        // Both points are written longitude first. The result is the preset Angle and is not
        // worked out from them, so a test sets Angle before the call to steer what depends on it.
        Calls << QStringLiteral("DirectionAngle %1 %2 %3 %4")
                     .arg(AFrom.Longitude)
                     .arg(AFrom.Latitude)
                     .arg(ATo.Longitude)
                     .arg(ATo.Latitude);
        return Angle;
    }
    void RedrawLayers() override { Calls << QStringLiteral("RedrawLayers"); }

    // The calls since the last take.
    QStringList Take()
    {
        // The list is copied before it is cleared, so each take starts empty and a test can check
        // one step at a time. Fields and id counters are not reset.
        QStringList calls = Calls;
        Calls.clear();
        return calls;
    }

    // Mutable because the const queries GetLeftTopPoint, GetRightBottomPoint and DirectionAngle
    // record themselves too.
    mutable QStringList Calls;
    std::map<TvyMapSwitch, bool> Switches;
    TdtDistanceUnit DistanceUnit = TdtDistanceUnit::NM;
    // Stays at -1 until SetVeerPointInterval is called.
    std::int32_t VeerPointInterval = -1;
    QString MapTypeValue = QStringLiteral("TCartesianPrj");
    TmtMapSkin MapSkin = msOriginal;
    int AltitudeValue = 20000000;
    double Latitude = 0.0;
    double Longitude = 0.0;
    // Makes SetPortFontSize throw while it is true.
    bool FailPortFontSize = false;
    std::int32_t LastSelectedPortID = 0;
    std::int32_t LastPointID = 0;
    // Makes both point drawing methods return -1 while it is true.
    bool FailPoints = false;
    std::int32_t Angle = 0;

private:
    static QString PointText(const QString &ALayerName, const TGeoPoint &APoint)
    {
        return QStringLiteral("%1 %2 %3").arg(ALayerName).arg(APoint.Longitude).arg(APoint.Latitude);
    }
    // Name, size, style bits, unit ("px" for pixels), colour and angle.
    static QString FontText(const TmtrGlobeFont &AFont)
    {
        // Units other than pixels appear as their enumeration number, so reordering that
        // enumeration changes the expected lines.
        const QString unit =
            AFont.UnitType == TAtlasUnitTypes::Pixel ? QStringLiteral("px") : QString::number(int(AFont.UnitType));
        return QStringLiteral("%1 %2 %3 %4 %5 %6")
            .arg(AFont.Name)
            .arg(AFont.Size)
            .arg(int(AFont.Style))
            .arg(unit, AFont.Color.name())
            .arg(AFont.Angle);
    }
    // Turns each carriage return and line feed into a visible two-character sequence, so that a
    // title of several lines still gives one line per call. The text is taken by value because
    // replace changes it in place.
    static QString Escaped(QString AText)
    {
        return AText.replace(QLatin1Char('\r'), QLatin1String("\\r")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
    }

    QWidget FWidget;
};
