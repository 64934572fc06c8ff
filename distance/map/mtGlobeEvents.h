/*
 * Defines the callback signatures through which the map reports clicks, edits and loading
 * progress. Each type is a std::function, so an unassigned event is empty, and calling an empty
 * one throws std::bad_function_call; code that raises an event has to test it first. Handlers
 * return nothing, and the one answer they can give goes back through a bool passed by reference.
 * Objects and records travel as plain pointers, which carry no ownership.
 */
#pragma once

// The events the program's map control raises towards its views. Each is
// optional and raised only when assigned; the first argument is the sender.

#include "mtCustomPTDFile.h"
#include "mtTypesForGEO.h"
#include "mtTypesForGlobe.h"

#include <QString>

#include <cstdint>
#include <functional>

// Forward declarations are enough here because the signatures only pass pointers to these types. A
// handler that looks inside an object must include its full definition itself.
class QObject;
class TAtlasObject;
// These two records reach the handlers through the pointer aliases below. Events that pass void *
// instead leave the cast to the handler, which must know from the event what kind of data it
// receives.
struct TmtrAIS;
struct TmtCaptainReport2;

using PmtrAIS = TmtrAIS *;
using PmtCaptainReport2 = TmtCaptainReport2 *;

using TNotifyEvent = std::function<void(QObject *ASender)>;
// Positions in decimal degrees.
using TAtlasCtrlClickEvent = std::function<void(QObject *ASender, long double ALon, long double ALat)>;
using TAtlasMapCoordinatesEvent =
    std::function<void(QObject *ASender, const QString &ALat, const QString &ALon, std::uint32_t AAltitude)>;
using TAtlasObjectClickEvent = std::function<void(QObject *ASender, TAtlasObject *AGlobeObject)>;
using TAtlasRoutingPointClickEvent = std::function<void(QObject *ASender, PRoutingPointData ARPData)>;
// The handler may clear ACanChangeRoutingPoint to refuse the change.
using TAtlasOnRoutingPointBeforeChangedEvent = std::function<void(QObject *ASender, bool &ACanChangeRoutingPoint)>;
using TAtlasPortClickEvent = std::function<void(QObject *ASender, PPTD_PORT APort)>;
using TAtlasAISClickEvent =
    std::function<void(QObject *ASender, PmtrAIS AAMIPoint, std::int32_t ALeft, std::int32_t ATop)>;
using TAtlasCaptainReportClickEvent = std::function<void(QObject *ASender, PmtCaptainReport2 ACaptainReport)>;
using TAtlasObjectDataEvent = std::function<void(QObject *ASender, void *AData)>;
using TAtlasTyphoonClickEvent = std::function<void(QObject *ASender, void *AData, bool ACurrTyphoon)>;
using TAtlasDeleteWaypointEvent = std::function<void(QObject *ASender, std::int32_t ASeq)>;
using TAtlasDeleteWaypointForSHWEvent =
    std::function<void(QObject *ASender, std::int32_t AVoyageID, std::int32_t ASeq)>;
using TAtlasAddWaypointEvent =
    std::function<void(QObject *ASender, long double ALon, long double ALat, std::int32_t ASeq)>;
using TAtlasAddWaypointForSHWEvent = std::function<void(QObject *ASender, long double ALon, long double ALat,
                                                        std::int32_t AVoyageID, std::int32_t ASeq)>;
using TAtlasBeforeLoadPortList = std::function<void(QObject *ASender, std::int32_t AMin, std::int32_t AMax)>;
using TAtlasProgressLoadPortList = std::function<void(QObject *ASender, std::int32_t APosition)>;
// The card position of a clicked QBX mark.
using TAtlasQBXTonnageClick = std::function<void(QObject *ASender, const TGeoPointForPositionName &APosition)>;
using TAtlasQBXCargoClick = std::function<void(QObject *ASender, const TGeoPointForPositionName &APosition)>;
