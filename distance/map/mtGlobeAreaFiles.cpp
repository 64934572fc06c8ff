/*
 * Hands a map's area overlays the paths of their data files, joined from one folder and fixed file
 * names, and switches overlays on together. Setting a path is more than an assignment: the shared
 * base setter loads the file at once when it exists, so the sequence of calls is also the sequence
 * in which content reaches the map. Both functions work on the properties object passed in and
 * keep no state.
 */
#include "mtGlobeAreaFiles.h"

#include "mtGlobe.h"
#include "mtGlobeINL.h"
#include "mtGlobeIWL.h"
#include "mtGlobeJWC.h"
#include "mtGlobeLoadLineZone.h"
#include "mtGlobePiracy.h"
#include "mtGlobePolarCode.h"
#include "mtGlobeRiskAreas.h"
#include "mtGlobeSECA.h"

#include <QDir>

void SetAreaFilePaths(TmtGlobeProperties &AProperties, const QString &AFolder, TmtPGNFile *APGNFile)
{
    const QDir folder(AFolder);
    // Joins folder and name without looking at the disk. A name with no file behind it still
    // reaches the setter, where the base class stores the path and adds nothing.
    const auto path = [&folder](const char *AName) { return folder.filePath(QLatin1String(AName)); };
    AProperties.LoadLineZone().SetFilePath(path("llz.dat"));
    AProperties.Piracy().SetFilePath(path("piracy.pgn"));
    // Must precede the SECA path setters, because a setter may start loading at once.
    AProperties.SECA().SetPGNFile(APGNFile);
    AProperties.SECA().SetFilePath(path("seca2.pgn"));
    AProperties.SECA().SetLocalECAFilePath(path("localeca.pgn"));
    AProperties.SECA().SetChinaLocalECAFilePath(path("localeca2.pgn"));
    AProperties.JWC().SetFilePath(path("jwc.pgn"));
    AProperties.ERZ().SetFilePath(path("erz.pgn"));
    AProperties.HRA().SetFilePath(path("hra.pgn"));
    AProperties.WOA().SetFilePath(path("woa.pgn"));
    AProperties.IWL().SetFilePath(path("iwl.pgn"));
    AProperties.INL().SetFilePath(path("inl.pgn"));
    AProperties.JWCSAFE().SetFilePath(path("jwcsafe.pgn"));
    AProperties.INLInUSA().SetFilePath(path("inlinusa.pgn"));
    AProperties.IWLInUSA().SetFilePath(path("iwlinusa.pgn"));
    AProperties.PolarCode().SetFilePath(path("polar.pgn"));
}

void ShowEveryAreaLayer(TmtGlobeProperties &AProperties)
{
    AProperties.SECA().SetChinaLocalECAVisible(true);
    for (TmtGlobeAreaLayer *overlay : std::initializer_list<TmtGlobeAreaLayer *>{
             &AProperties.LoadLineZone(), &AProperties.Piracy(), &AProperties.SECA(), &AProperties.JWC(),
             &AProperties.JWCSAFE(), &AProperties.ERZ(), &AProperties.HRA(), &AProperties.WOA(), &AProperties.IWL(),
             &AProperties.INL(), &AProperties.PolarCode()})
        overlay->SetVisible(true);
    // These four layers are addressed by name on the owning map, not through an overlay's
    // SetVisible.
    AProperties.Owner().VisibleLayer(QStringLiteral("IWLArea"), true);
    AProperties.Owner().VisibleLayer(QStringLiteral("IWLAreaText"), true);
    AProperties.Owner().VisibleLayer(QStringLiteral("IWLInUSAArea"), true);
    AProperties.Owner().VisibleLayer(QStringLiteral("IWLInUSAAreaText"), true);
}
