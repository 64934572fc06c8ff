// What the mouse does on the program's map control while the polygon maker
// or the QBX market layer is on: adding, deleting and inserting polygon
// points, the hints over card marks and the events of clicked cards.

#include "AtlasLayer.h"
#include "AtlasObject.h"
#include "AtlasPresenter.h"
#include "AtlasProjection.h"
#include "mtGlobe.h"
#include "mtGlobeCursors.h"
#include "mtGlobeForQBXLayer.h"
#include "mtGlobePolygonMaker.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

namespace {

// Nil for an object of no layer or a presenter id the layer does not hold.
const TAtlasPresenter *PresenterOf(const TAtlasObject &AObject)
{
    const TAtlasLayer *layer = TmtGlobe::LayerOf(AObject);
    return layer ? layer->Presenters().ByID(AObject.PresenterID(), false) : nullptr;
}

bool IsCardLayer(const QString &ALayerName)
{
    return ALayerName == QStringLiteral("QBX_Tonnage") || ALayerName == QStringLiteral("QBX_Cargo")
           || ALayerName == QStringLiteral("QBX_TC");
}

} // namespace

bool TmtGlobe::PolygonMakerPress(std::int32_t AX, std::int32_t AY)
{
    TmtGlobePolygonMaker &maker = FProperties->PolygonMaker();
    if (!maker.Active() || maker.Pause() || !GetLayer(TmtGlobePolygonMaker::PointLayerName))
        return false;
    // Off the map the point is the projection's marker point, which the
    // maker refuses.
    TPointLL point;
    Projection().DeviceXYToLL(AX, AY, point);
    maker.AddPolygonPoint(point);
    return true;
}

// Only while paused: taking points, every click lands on the point that its
// own press has just added, and a menu there would take the next click.
void TmtGlobe::PolygonMakerObjectClick(TAtlasObject &AObject)
{
    const TmtGlobePolygonMaker &maker = FProperties->PolygonMaker();
    const TAtlasLayer *layer = LayerOf(AObject);
    if (!maker.Active() || !maker.Pause() || !layer)
        return;
    const bool onPoint = layer->Name() == TmtGlobePolygonMaker::PointLayerName;
    if (!onPoint && layer->Name() != TmtGlobePolygonMaker::LineLayerName)
        return;
    GetMousePointLL(FPolygonCurrPointLL);
    if (onPoint) {
        FSelectedPolygonPoint = &AObject;
    } else {
        FSelectedPolygonLine = &AObject;
        FLLForAddPolygonPoint = FPolygonCurrPointLL;
    }
    PopupPolygonPointMenu(!onPoint, onPoint);
}

void TmtGlobe::PopupPolygonPointMenu(bool AAddVisible, bool ADeleteVisible)
{
    for (QAction *action : FPolygonMakerPointPopupMenu->actions()) {
        if (action->objectName() == QStringLiteral("pmAddPolygonPoint"))
            action->setVisible(AAddVisible);
        else if (action->objectName() == QStringLiteral("pmDeletePolygonPoint"))
            action->setVisible(ADeleteVisible);
    }
    FPolygonMakerPointPopupMenu->popup(QCursor::pos());
}

void TmtGlobe::AddPolygonPointCommand()
{
    if (FSelectedPolygonLine)
        FProperties->PolygonMaker().InsertPolygonPoint(*FSelectedPolygonLine, FLLForAddPolygonPoint);
}

void TmtGlobe::DeletePolygonPointCommand()
{
    if (FSelectedPolygonPoint)
        FProperties->PolygonMaker().DeletePolygonPoint(*FSelectedPolygonPoint);
}

bool TmtGlobe::QBXMouseMove(TAtlasObject &AObject)
{
    const TAtlasLayer *layer = LayerOf(AObject);
    if (!layer)
        return false;
    QString hint;
    if (IsCardLayer(layer->Name())) {
        if (const TAtlasPresenter *presenter = PresenterOf(AObject); !presenter || presenter->Hidden())
            return true;
        hint = FProperties->ForQBXLayer().CardHint(AObject).value_or(QString());
    } else {
        const TmtGlobePolygonMaker &maker = FProperties->PolygonMaker();
        if (!maker.Pause() || !maker.VisiblePointImage())
            return false;
        if (layer->Name() == TmtGlobePolygonMaker::LineLayerName)
            hint = QStringLiteral("Click to add a new point.");
        else if (layer->Name() == TmtGlobePolygonMaker::PointLayerName)
            hint = QStringLiteral("Click to move or remove the point.");
        else
            return false;
    }
    SetGlobeCursor(crGlobeHand);
    if (!hint.isEmpty() && FPortHint) {
        FPortHint->ShowToolTips(hint, Qt::black);
        FPortHint->raise();
    }
    return true;
}

void TmtGlobe::QBXObjectClick(TAtlasObject &AObject)
{
    const TGeoPointForPositionName *card = FProperties->ForQBXLayer().CardPosition(AObject);
    const TAtlasPresenter *presenter = card ? PresenterOf(AObject) : nullptr;
    if (!presenter)
        return;
    const QString name = presenter->Name();
    const std::function<void(QObject *, const TGeoPointForPositionName &)> *event = nullptr;
    if (name == QStringLiteral("QBX_Tonnage"))
        event = &OnQBXTonnageClick;
    else if (name == QStringLiteral("QBX_LoadingCargo"))
        event = &OnQBXLoadingCargoClick;
    else if (name == QStringLiteral("QBX_DischargindCargo"))
        event = &OnQBXDiscargingCargoClick;
    else if (name == QStringLiteral("QBX_Delivery"))
        event = &OnQBXDeliveryClick;
    else if (name == QStringLiteral("QBX_Redelivery"))
        event = &OnQBXRedeliveryClick;
    if (event && *event)
        (*event)(this, *card);
}
