#pragma once

// The map layer of QBX market-matching cards: the open positions of tonnage
// with the ship's own position, cargo loading and discharging positions,
// time-charter delivery and redelivery positions, and a single port or
// country, each on its own layer with a picture per kind of position. It
// shows one kind of card at a time: every data operation first takes every
// card object off the map. While switched off it leaves the map alone.
//
// The records the objects carry belong to this layer; an object only points
// at its record, and the records go when the layer's objects go.

#include "mtGlobeForQBXCargoOptions.h"
#include "mtGlobeForQBXLayerImages.h"
#include "mtGlobeForQBXTCOptions.h"
#include "mtGlobeForQBXTonnageOptions.h"
#include "mtGlobeQBXTypes.h"

#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class TAtlasObject;
class TGeoDataObject;
struct _PTD_COUNTRY;
struct _PTD_PORT;

class TmtGlobeForQBXLayer
{
public:
    // Bottom to top, the order in which they are added and rearranged.
    static const std::array<QString, 5> &LayerNames();

    explicit TmtGlobeForQBXLayer(TmtGlobe &AGlobeModel);
    // Takes the card objects and then the layers' presenters off the map.
    ~TmtGlobeForQBXLayer();
    TmtGlobeForQBXLayer(const TmtGlobeForQBXLayer &) = delete;
    TmtGlobeForQBXLayer &operator=(const TmtGlobeForQBXLayer &) = delete;

    TmtGlobe &GlobeModel() const { return FGlobeModel; }
    bool Active() const { return FActive; }
    // On: adds the layers that are missing and a set of presenters made from
    // the pictures as they are now. Off: empties the layers.
    void SetActive(bool AValue);
    // Whether showing a card moves the map to it.
    bool AutoLocateToPosition() const { return FAutoLocateToPosition; }
    void SetAutoLocateToPosition(bool AValue) { FAutoLocateToPosition = AValue; }
    TmtGlobeForQBXLayerImages &Images() { return FImages; }
    const TmtGlobeForQBXLayerImages &Images() const { return FImages; }
    TmtGlobeForQBXTonnageOptions &TonnageOptions() { return FTonnageOptions; }
    const TmtGlobeForQBXTonnageOptions &TonnageOptions() const { return FTonnageOptions; }
    TmtGlobeForQBXCargoOptions &CargoOptions() { return FCargoOptions; }
    const TmtGlobeForQBXCargoOptions &CargoOptions() const { return FCargoOptions; }
    TmtGlobeForQBXTCOptions &TCOptions() { return FTCOptions; }
    const TmtGlobeForQBXTCOptions &TCOptions() const { return FTCOptions; }

    // Frees the objects of the five layers with their records.
    void ClearQBXLayerObject();
    // Positions at 0,0 are no positions and get no mark.
    void SetTonnageData(const std::vector<TGeoPointForPositionName> &AOpenPositionArray, bool AUseImageRearrange);
    // With the ship's own position as a dot besides; with no open position
    // the map is centred on the ship, otherwise fitted to the positions.
    void SetTonnageData(const std::vector<TGeoPointForPositionName> &AOpenPositionArray,
                        const TGeoPoint &AVesselPosition, bool AUseImageRearrange);
    void SetCargoData(const std::vector<TGeoPointForPositionName> &ALoadingPositionArray,
                      const std::vector<TGeoPointForPositionName> &ADischargingPositionArray);
    void SetTCData(const std::vector<TGeoPointForPositionName> &ADeliveryPositionArray,
                   const std::vector<TGeoPointForPositionName> &ARedeliveryPositionArray);
    // No port, no mark.
    void SetPortData(const _PTD_PORT *APortData);
    // A mark at the given position unless it is 0,0 or there is no country.
    void SetCountryData(const _PTD_COUNTRY *ACountryData, long double ALON, long double ALAT);

    // Sets each card mark of the layer half its picture's height above its
    // position at the present scale, so the picture stands on the position.
    void ImageRearrange(const QString &ALayer_Name);
    void QBXImageRearrange();

    // The map's render step: the dotted one-day circles of the cards whose
    // options ask for them; nothing while switched off.
    void DrawOneDayCircles();
    // The hint of a card mark under the pointer: the position's name, for
    // cargo and time-charter marks in the words of their kind of position.
    // Nothing for a mark without a record or one of no card layer.
    std::optional<QString> CardHint(const TAtlasObject &AObject) const;
    // The card record of a mark of the three card layers; nil otherwise.
    const TGeoPointForPositionName *CardPosition(const TAtlasObject &AObject) const;

private:
    void AddPresenters();
    TGeoDataObject &AddMark(const QString &ALayerName, const QString &APresenterName, double ALongitude,
                            double ALatitude, void *ARecord);
    // The marks made, the last last.
    std::vector<TGeoDataObject *> AddPositions(const QString &ALayerName, const QString &APresenterName,
                                               const std::vector<TGeoPointForPositionName> &APositions);
    void SetPairedData(const QString &ALayerName, const QString &AFirstPresenter,
                       const std::vector<TGeoPointForPositionName> &AFirst, const QString &ASecondPresenter,
                       const std::vector<TGeoPointForPositionName> &ASecond);
    void FitToLayer(const QString &ALayerName);
    void DrawCircles(const QString &ALayerName, const TmtGlobeForQBXCircleOptions &AOptions,
                     const QString &AFirstPresenter, const QString &ASecondPresenter, bool AWithSecond);
    const QImage &LayerPicture(const QString &ALayerName) const;

    TmtGlobe &FGlobeModel;
    TmtGlobeForQBXLayerImages FImages;
    bool FActive = false;
    bool FAutoLocateToPosition = true;
    TmtGlobeForQBXTonnageOptions FTonnageOptions;
    TmtGlobeForQBXCargoOptions FCargoOptions;
    TmtGlobeForQBXTCOptions FTCOptions;
    std::vector<std::unique_ptr<TGeoPointForPositionName>> FPositionRecords;
    std::vector<std::unique_ptr<TmtQBXPortPoint>> FPortRecords;
    std::vector<std::unique_ptr<TmtQBXCountryPoint>> FCountryRecords;
};
