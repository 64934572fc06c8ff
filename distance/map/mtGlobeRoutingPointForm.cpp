// The map control's side of the routing-point selection form: showing the
// form for a clicked routing point, previewing the point the user moves to,
// and taking the choice over into the route's record.

#include "AtlasLayer.h"
#include "AtlasObjects.h"
#include "AtlasPresenter.h"
#include "AtlasSysUtils.h"
#include "mtGlobe.h"
#include "mtGlobeChangeRoutingPoint.h"
#include "mtGlobePort.h"
#include "mtGlobeViewOptions.h"

#include <QCursor>
#include <QPointer>

namespace {

const QString SelectRoutingPointsLayer = QStringLiteral("SelectRoutingPoints");

// The form stands beside the point it was opened for: above it and to the
// right, so that it does not hide the point.
constexpr int kFormOffsetX = 30;
constexpr int kFormOffsetY = -30;
// Where the offset would put the form off the left end of the screens.
constexpr int kFormOffsetXAtTheEdge = 10;

} // namespace

void TmtGlobe::ChangeRoutingPoint(TAtlasObject &AGlobeObject)
{
    auto *record = static_cast<PRoutingPointData>(AGlobeObject.UserObject());
    if (!record)
        return;
    TAtlasChangeRoutingPointForm *form = FProperties->ViewOptions().GlobeChangeRoutingPointForm();
    const QPoint mouse = QCursor::pos();
    const int left = mouse.x() + kFormOffsetX;
    form->move(left < 0 ? mouse.x() + kFormOffsetXAtTheEdge : left, mouse.y() + kFormOffsetY);
    form->SetPTDFile(FProperties->Port().PTDFile());
    form->OnChange = [this](QObject *ASender, std::int32_t AWPID, long double ALon, long double ALat,
                            bool AViewRPForm) { ShowSelectedRoutingPoint(ASender, AWPID, ALon, ALat, AViewRPForm); };
    form->SetCurrentRP(record->RoutingPoint);
    form->OnClearSelectRoutingPoints = [this](QObject *ASender) { RPClearSelectRoutingPoints(ASender); };

    const QPointer<TmtGlobe> self(this);
    const bool accepted = form->exec() == QDialog::Accepted;
    if (!self)
        return;
    if (accepted) {
        const PPTD_PORT chosen = form->SelectedRP();
        if (chosen && chosen != record->RoutingPoint) {
            record->RoutingPoint = chosen;
            record->Changed = true;
            if (OnRoutingPointChanged) {
                FRoutingPointChanged = true;
                OnRoutingPointChanged(this, record);
            }
        }
    } else if (OnRoutingPointCancel) {
        OnRoutingPointCancel(this);
    }
    ClearSelectRoutingPoints();
    RedrawLayers();
}

void TmtGlobe::ShowSelectedRoutingPoint(QObject *, std::int32_t, long double ALon, long double ALat, bool AViewRPForm)
{
    ClearSelectRoutingPoints();
    if (TAtlasLayer *layer = GetLayer(SelectRoutingPointsLayer)) {
        auto *mark = new TGeoDataObject(&layer->Objects());
        mark->SetCentroid(DDToPointLL(ALon, ALat));
        mark->SetPresenterID(GetPresenterID(SelectRoutingPointsLayer));
    }
    const TGeoPoint point = TGeoPoint::Create(static_cast<double>(ALon), static_cast<double>(ALat));
    LocateToGeoPoint(point);
    if (AViewRPForm) {
        TAtlasChangeRoutingPointForm *form = FProperties->ViewOptions().GlobeChangeRoutingPointForm();
        const QPoint beside = PointToXY(point) + QPoint(kFormOffsetX, kFormOffsetY);
        // Hiding a modal form would end it; moving it is enough here.
        if (form->pos() != beside)
            form->move(beside);
    }
    RedrawLayers();
}

void TmtGlobe::RPClearSelectRoutingPoints(QObject *)
{
    ClearSelectRoutingPoints();
    RedrawLayers();
}
