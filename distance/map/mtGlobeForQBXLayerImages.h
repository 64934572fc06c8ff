#pragma once

// The pictures of the QBX market layer's marks, one per kind of card
// position. A setter copies the picture; switching the layer on copies each
// into its presenter, so a later change reaches only a later switch.

#include <QImage>

class TmtGlobe;

class TmtGlobeForQBXLayerImages
{
public:
    explicit TmtGlobeForQBXLayerImages(TmtGlobe &AGlobeModel) : FGlobeModel(AGlobeModel) {}

    TmtGlobe &GlobeModel() const { return FGlobeModel; }
    const QImage &Tonnage() const { return FTonnage; }
    const QImage &LoadingCargo() const { return FLoadingCargo; }
    const QImage &DisChargingCargo() const { return FDisChargingCargo; }
    const QImage &Delivery() const { return FDelivery; }
    const QImage &Redelivery() const { return FRedelivery; }
    const QImage &Port() const { return FPort; }
    const QImage &Country() const { return FCountry; }
    const QImage &TonnageVessel() const { return FTonnageVessel; }
    void SetTonnage(const QImage &AValue) { FTonnage = AValue; }
    void SetLoadingCargo(const QImage &AValue) { FLoadingCargo = AValue; }
    void SetDisChargingCargo(const QImage &AValue) { FDisChargingCargo = AValue; }
    void SetDelivery(const QImage &AValue) { FDelivery = AValue; }
    void SetRedelivery(const QImage &AValue) { FRedelivery = AValue; }
    void SetPort(const QImage &AValue) { FPort = AValue; }
    void SetCountry(const QImage &AValue) { FCountry = AValue; }
    void SetTonnageVessel(const QImage &AValue) { FTonnageVessel = AValue; }

private:
    TmtGlobe &FGlobeModel;
    QImage FTonnage, FLoadingCargo, FDisChargingCargo, FDelivery, FRedelivery, FPort, FCountry, FTonnageVessel;
};
