// The view options' side of free-route measuring: opening, resetting and
// closing the free-route form, and the measured total it shows.

#include "AtlasLayer.h"
#include "AtlasObjectSource.h"
#include "mtGlobe.h"
#include "mtGlobeFreeRoute.h"
#include "mtGlobeViewOptions.h"

namespace {

const QString FreeRoutePointLayer = QStringLiteral("FreeRoutePoint");
const QString FreeRouteLineLayer = QStringLiteral("FreeRouteLine");

} // namespace

TmtGlobeViewOptions::~TmtGlobeViewOptions()
{
    ClearFreeRoute();
    delete FGlobeFreeRouteForm.data();
}

TAtlasFreeRouteForm *TmtGlobeViewOptions::GlobeFreeRouteForm() const
{
    return FGlobeFreeRouteForm.data();
}

void TmtGlobeViewOptions::SetFreeRoute(bool AValue)
{
    FFreeRoute = AValue;
    if (!AValue) {
        if (FGlobeFreeRouteForm)
            FGlobeFreeRouteForm->close();
        return;
    }
    if (!FGlobeFreeRouteForm) {
        OpenFreeRouteForm();
        return;
    }
    FGlobeFreeRouteForm->raise();
    FGlobeFreeRouteForm->activateWindow();
}

void TmtGlobeViewOptions::OpenFreeRouteForm()
{
    auto *form = new TAtlasFreeRouteForm(&FGlobeModel);
    FGlobeFreeRouteForm = form;
    form->move(FGlobeModel.mapToGlobal(QPoint(0, 0)) + QPoint(30, 30));
    form->show();
    form->OnClose = [this](QObject *, TCloseAction &AAction) { FreeRouteFormClose(AAction); };
    form->OnPause = [this](QObject *) { FreeRouteFormPause(); };
    form->OnChangeCalcType = [this](QObject *) { FreeRouteFormChangeCalcType(); };
    form->btnReset->OnClick = [this] { ResetFreeRoute(); };
    ResetFreeRoute();
    if (FGlobeModel.focusPolicy() != Qt::NoFocus && FGlobeModel.isEnabled() && FGlobeModel.isVisible())
        FGlobeModel.setFocus();
}

// The map is redrawn so that the legs of the cleared route leave the kept
// picture at once.
void TmtGlobeViewOptions::ResetFreeRoute()
{
    ClearFreeRoute();
    FGlobeModel.RedrawLayers();
    if (!FGlobeFreeRouteForm)
        return;
    if (QWidget *focused = FGlobeFreeRouteForm->focusWidget())
        focused->clearFocus();
    FGlobeFreeRouteForm->lblDistance->setText(FGlobeModel.FreeRouteDistanceCaption(0));
}

// Every measured object goes through the map control, which drops the link
// records with it, so that nothing is left pointing at a freed point or leg.
void TmtGlobeViewOptions::ClearFreeRoute()
{
    TAtlasLayer *points = FGlobeModel.GetLayer(FreeRoutePointLayer);
    TAtlasLayer *lines = FGlobeModel.GetLayer(FreeRouteLineLayer);
    if (!points || !lines)
        return;
    for (TAtlasLayer *layer : {lines, points}) {
        TAtlasObjectSource *objects = layer->ObjectsIfAny();
        for (std::int32_t index = objects ? objects->Count() - 1 : -1; index >= 0; --index)
            FGlobeModel.FreeMapObject(objects->GetObject(index));
    }
}

void TmtGlobeViewOptions::FreeRouteFormPause()
{
    if (FGlobeFreeRouteForm)
        FGlobeFreeRouteForm->lblDistance->setText(FGlobeModel.FreeRouteDistanceCaption(GetFreeRouteDistance()));
}

// Legs measured one way cannot be read the other way: a new choice starts
// a new route.
void TmtGlobeViewOptions::FreeRouteFormChangeCalcType()
{
    ResetFreeRoute();
    FreeRouteFormPause();
}

void TmtGlobeViewOptions::FreeRouteFormClose(TCloseAction &AAction)
{
    ResetFreeRoute();
    AAction = TCloseAction::caFree;
    FGlobeFreeRouteForm = nullptr;
    if (FGlobeModel.OnFreeRouteEnd)
        FGlobeModel.OnFreeRouteEnd(&FGlobeModel);
}

long double TmtGlobeViewOptions::GetFreeRouteDistance() const
{
    TAtlasLayer *layer = FGlobeModel.GetLayer(FreeRoutePointLayer);
    TAtlasObjectSource *points = layer ? layer->ObjectsIfAny() : nullptr;
    if (!points || points->Count() < 2)
        return 0;
    const bool rhumbline = FGlobeFreeRouteForm && FGlobeFreeRouteForm->Rhumbline();
    const TAtlasUnitTypes units = FGlobeModel.GetDistanceGlobeUnitTypes();
    long double total = 0;
    for (std::int32_t index = 1; index < points->Count(); ++index)
        total += GetDistanceLLToLLForFreeRoute(points->GetObject(index - 1).GetCentroid(),
                                               points->GetObject(index).GetCentroid(), rhumbline, units);
    return total;
}

long double TmtGlobeViewOptions::GetDistanceLLToLLForFreeRoute(const TPointLL &FromPoint, const TPointLL &ToPoint,
                                                               bool Rhumbline, TAtlasUnitTypes Units)
{
    return TmtGlobe::GetDistanceLL(FromPoint, ToPoint, Units, Rhumbline);
}
