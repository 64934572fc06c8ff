/*
 * Builds port-table entries, answers questions about them and their rows, and does the sums and
 * copies of the estimation data. A constructor fixes the kind of an entry for good, and the name,
 * time gap and place are then chosen by that kind. A new kind therefore needs its own case in each
 * of these choices.
 */
#include "vyTypes.h"

#include "mtError.h"

#include <stdexcept>

TvyrTyphoonPoint TvyrTyphoon::LastPoint() const
{
    // Calling back() on an empty vector is undefined behaviour, so this test must come first.
    if (Points.empty())
        throw EmtError(QStringLiteral("Typhoon has not any Point"));
    return Points.back();
}

double TvyrSecaNonSecaSet::Total() const
{
    return NonSeca + Seca;
}

double TvyrBunkerSet::Total() const
{
    // Regrouping can change the last bit: 0.1, 0.2, 0.3 and 0 give 0.6000000000000001 in this
    // order, but 0.6 if 0.2 and 0.3 are added first.
    return ((NormalMain + NormalSub) + ECAMain) + ECASub;
}

bool TvyrBunkerSet::IsEqual(const TvyrBunkerSet &AValue) const
{
    return NormalMain == AValue.NormalMain && NormalSub == AValue.NormalSub && ECAMain == AValue.ECAMain
           && ECASub == AValue.ECASub;
}

bool TvyrRPHistory::IsSame(const TvyrRPHistory &ARPHistory) const
{
    // The direction counts: 5 replaced by 7 is not the same as 7 replaced by 5.
    return SourceWPID == ARPHistory.SourceWPID && DestWPID == ARPHistory.DestWPID;
}

// A null record is accepted and the kind is still vyeptPort, so code that uses GetPort must test
// it.
TvyPortData::TvyPortData(PPTD_PORT APort) : FPort(APort), FPortType(vyeptPort)
{}

namespace {

// Positions go to the service as text, so they are written with "."
// whatever the user's locale.
QString PositionName(double ALatitude, double ALongitude)
{
    // Latitude comes first here, while TGeoPoint::Create takes longitude first. Latitude 35.5 and
    // longitude 139.75 give "DEC:35.5 139.75".
    return QStringLiteral("DEC:") + delphi::FloatToStr(ALatitude) + QLatin1Char(' ') + delphi::FloatToStr(ALongitude);
}

} // namespace

// An entry never changes: a position's name is written once, not at every
// calculation that asks for it.
TvyPortData::TvyPortData(const TvyrCoordinates &ACoordinates)
    : FCoordinates(ACoordinates),
      FPortType(vyeptCoordinates),
      FName(PositionName(ACoordinates.Latitude, ACoordinates.Longitude))
{}

TvyPortData::TvyPortData(const QString &AAreaName) : FPortType(vyeptArea), FName(AAreaName)
{}

TvyPortData::TvyPortData(const TvyrCustomPort &ACustomPort)
    : FCustomPort(ACustomPort),
      FPortType(vyeptCustomPort),
      FName(PositionName(ACustomPort.Position.Latitude, ACustomPort.Position.Longitude))
{}

QString TvyPortData::GetName() const
{
    if (FPortType == vyeptPort)
        return FPort ? PTDText(FPort->Name) : QString();
    return FName;
}

double TvyPortData::GetTimeGap() const
{
    switch (FPortType) {
    case vyeptPort:
        return FPort ? FPort->TimeZone : 0.0;
    case vyeptCoordinates:
        return FCoordinates.TimeGap;
    case vyeptCustomPort:
        return FCustomPort.TimeZone;
    case vyeptArea:
        return 0.0;
    }
    // Reached only by a value outside the enumeration. With no default label, compilers can warn
    // when a new kind lacks a case.
    return 0.0;
}

TGeoPoint PlaceOf(const IvyPortData &AEntry)
{
    switch (AEntry.GetPortType()) {
    case vyeptPort: {
        const PPTD_PORT port = AEntry.GetPort();
        return port ? TGeoPoint::Create(port->Longitude, port->Latitude) : TGeoPoint{};
    }
    case vyeptCustomPort:
        return AEntry.GetCustomPort().Position;
    // An area shares the path of a position: its coordinates were never set, so they are still
    // zero.
    case vyeptCoordinates:
    case vyeptArea:
        break;
    }
    const TvyrCoordinates coordinates = AEntry.GetCoordinates();
    return TGeoPoint::Create(coordinates.Longitude, coordinates.Latitude);
}

std::vector<QString> TvyPortTableItem::GetChangedRPNames() const
{
    std::vector<QString> names;
    for (const TmtrRoutingPoint &routingPoint : FDistanceData.RoutingPointArray) {
        // Goes by the mark on each point, not by the row's FRPChanged; repeated names are kept.
        if (routingPoint.Changed)
            names.push_back(routingPoint.Name);
    }
    return names;
}

bool TvyPortTableItem::IsExistDistanceData() const
{
    const _DISTANCE_DATA &leg = FDistanceData;
    // The zero tests are exact, so even a tiny distance, or a single waypoint with no distance,
    // counts as data.
    const bool empty = leg.FromPort.isEmpty() && leg.ToPort.isEmpty() && leg.FromPortSECA.isEmpty()
                       && leg.ToPortSECA.isEmpty() && leg.Distance == 0.0L && leg.SecaDistance == 0.0L
                       && leg.WayPoints.empty() && leg.RoutingPointArray.empty();
    return !empty;
}

double TvySimpleEstimationData::GetTotalBunkerConsByType(TmteBunkerType ABunkerType) const
{
    // If both normal slots burn mtebtHSFO with 10 and 2, and the ECA slots burn another fuel,
    // asking for mtebtHSFO gives 12.
    double total = 0.0;
    const auto add = [&total, ABunkerType](TmteBunkerType ASlotType, double AAmount) {
        if (ASlotType == ABunkerType)
            total += AAmount;
    };
    add(FBunkerTypes.NormalMain, FTotalBunkerCons.NormalMain);
    add(FBunkerTypes.NormalSub, FTotalBunkerCons.NormalSub);
    add(FBunkerTypes.ECAMain, FTotalBunkerCons.ECAMain);
    add(FBunkerTypes.ECASub, FTotalBunkerCons.ECASub);
    return total;
}

void TvySimpleEstimationData::Assign(const IvySimpleEstimationData &AData)
{
    // Reads through the interface, so any implementation can be the source. A field added to the
    // class must be added here too, or it silently keeps its old value.
    FAddComm = AData.GetAddComm();
    FAvrSpeed = AData.GetAvrSpeed();
    FDailyCost = AData.GetDailyCost();
    FDailyHire = AData.GetDailyHire();
    FOthers = AData.GetOthers();
    FPortCharge = AData.GetPortCharge();
    FTotalBunkerCons = AData.GetTotalBunkerCons();
    FTotalBunkerCost = AData.GetTotalBunkerCost();
    FTotalDays = AData.GetTotalDays();
    FTotalDistance = AData.GetTotalDistance();
    FTotalExpense = AData.GetTotalExpense();
    FTotalHire = AData.GetTotalHire();
    FTotalPortDays = AData.GetTotalPortDays();
    FTotalSeaDays = AData.GetTotalSeaDays();
    FUnitBunkerPrice = AData.GetUnitBunkerPrice();
    FUnitPortBunkerCons = AData.GetUnitPortBunkerCons();
    FUnitSeaBunkerCons = AData.GetUnitSeaBunkerCons();
    FBunkerTypes = AData.GetBunkerTypes();
}

std::shared_ptr<IvyBypassSecaItem> TvyBypassSecaData::GetItems(TmtBypassSECAType AIndex) const
{
    return FItems.at(AIndex);
}

void TvyBypassSecaData::SetItems(TmtBypassSECAType AIndex, const std::shared_ptr<IvyBypassSecaItem> &AValue)
{
    // Stores the pointer, not a copy, so later changes to the item show here too; a null pointer
    // empties the slot.
    FItems.at(AIndex) = AValue;
}

// The factor object exists from the start, so callers can fill it without setting one first.
TvyEuEtsCalculationData::TvyEuEtsCalculationData() : FCalculationFactor(std::make_shared<TvyEuEtsCalculationFactor>())
{}
