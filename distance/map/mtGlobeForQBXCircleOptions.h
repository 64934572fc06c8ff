#pragma once

// What the three kinds of QBX card share for their one-day circles: whether
// they are drawn, and the speed and days that make the radius. Every setter
// stores and has the map redraw its layers.

class TmtGlobe;

class TmtGlobeForQBXCircleOptions
{
public:
    TmtGlobe &GlobeModel() const { return FGlobeModel; }
    bool ShowOneDayCircle() const { return FShowOneDayCircle; }
    void SetShowOneDayCircle(bool AValue);
    // Knots.
    long double VesselSpeed() const { return FVesselSpeed; }
    void SetVesselSpeed(long double AValue);
    long double DayTerm() const { return FDayTerm; }
    void SetDayTerm(long double AValue);
    // What a ship at VesselSpeed covers in DayTerm days, in nautical miles.
    long double OneDayCircleRadius() const { return FVesselSpeed * FDayTerm * 24.0L; }

protected:
    TmtGlobeForQBXCircleOptions(TmtGlobe &AGlobeModel, bool AShowOneDayCircle)
        : FGlobeModel(AGlobeModel), FShowOneDayCircle(AShowOneDayCircle)
    {}
    void Redraw() const;

private:
    TmtGlobe &FGlobeModel;
    bool FShowOneDayCircle;
    long double FVesselSpeed = 13.0L;
    long double FDayTerm = 1.0L;
};
