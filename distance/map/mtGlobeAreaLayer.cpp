/*
 * Carries an overlay from a file path to drawn areas and labels. The path setter runs three steps
 * supplied by the subclass: layers, presenters, then areas, and those steps call back into the
 * helpers here to build presenters, outlines and labels. Layers are found by name on the shared
 * map object, and objects are tied to presenters by ID, so each step depends on the one before it.
 * File reading goes through a retry that falls back to private temporary copies.
 */
#include "mtGlobeAreaLayer.h"

#include "AtlasLayer.h"
#include "AtlasObjectSource.h"
#include "AtlasObjects.h"
#include "AtlasPresenters.h"
#include "AtlasSysUtils.h"
#include "mtGlobe.h"
#include "mtPGNFile.h"
#include "mtSystemInfo.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <stdexcept>

namespace {

const QString CRLF = QStringLiteral("\r\n");
const QString LabelFontName = QStringLiteral("Roboto");
constexpr std::int32_t LabelFontSize = 9;

} // namespace

// Passing false for AOwnPolygonFile leaves the pointer null, and PGNFileModel then throws instead
// of handing out a reference to nothing.
TmtGlobeAreaLayer::TmtGlobeAreaLayer(TmtGlobe &AGlobeModel, bool AVisible, bool AOwnPolygonFile)
    : FVisible(AVisible),
      FGlobeModel(AGlobeModel),
      FPGNFileModel(AOwnPolygonFile ? std::make_unique<TmtPGNFile>() : nullptr)
{}

TmtPGNFile &TmtGlobeAreaLayer::PGNFileModel() const
{
    if (!FPGNFileModel)
        throw std::logic_error("this area overlay has no polygon file object");
    return *FPGNFileModel;
}

// Defined here because the header only forward-declares TmtPGNFile, and unique_ptr needs the
// complete type to delete it.
TmtGlobeAreaLayer::~TmtGlobeAreaLayer() = default;

bool TmtGlobeAreaLayer::FileGiven(const QString &APath)
{
    // Trimming serves the emptiness test only; the disk is asked about the path as given. A
    // directory does not count, since isFile is false for it.
    return !APath.trimmed().isEmpty() && QFileInfo(APath).isFile();
}

void TmtGlobeAreaLayer::SetFilePath(const QString &AValue)
{
    // Stored before the check, so FilePath returns the new value even when no file is there and
    // the map stays as it was.
    FFilePath = AValue;
    if (!FileGiven(FFilePath))
        return;
    // The order matters: presenters are added to existing layers, and areas and labels take the
    // IDs of existing presenters.
    AddLayers();
    AddPresenters();
    LoadAreas();
}

// The original copies into the shared temporary folder under the file's own
// name, where another user could have planted a file of that name first; a
// folder made for this one load, readable by this user only, cannot be
// planted, and nothing is left behind in it.
bool TmtGlobeAreaLayer::LoadWithRetry(const QStringList &AFiles, const std::function<void(const QString &)> &ALoad)
{
    if (AFiles.isEmpty())
        return false;
    // A standard exception from the first attempt is swallowed on purpose and leads on to the
    // copies. Anything not derived from std::exception passes straight through.
    try {
        ALoad(AFiles.first());
        return true;
    } catch (const std::exception &) {
    }
    // The object removes the folder and its contents when it goes out of scope, which covers the
    // early returns as well as an exception from the second load.
    QTemporaryDir folder(TmtSystemInfo::GetUserTempDir() + QStringLiteral("distance-area-XXXXXX"));
    if (!folder.isValid())
        return false;
    if (!QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        return false;
    QStringList copies;
    for (const QString &file : AFiles) {
        // Keeping the original file names lets a loader that finds companion files by base name
        // find them beside the copy too.
        const QString copy = folder.filePath(QFileInfo(file).fileName());
        if (!QFile::copy(file, copy) || !QFileInfo(copy).isFile())
            return false;
        copies.append(copy);
    }
    // The copies outlive this call but not the function, so ALoad must finish reading before it
    // returns and must not keep the path for later.
    ALoad(copies.first());
    return true;
}

bool TmtGlobeAreaLayer::LoadPolygonFile(TmtPGNFile &AFile, const QString &APath, quint8 AMode, bool AChina) const
{
    return LoadWithRetry({APath}, [&AFile, AMode, AChina](const QString &AName) {
        // Unloading sits inside the callback so that it runs before both attempts; otherwise
        // whatever a failed first attempt had read could remain when the copy is loaded.
        AFile.UnLoad();
        AFile.LoadFromFile(AName, AMode, AChina);
    });
}

TPolygonPresenter &TmtGlobeAreaLayer::AddAreaPresenter(TAtlasLayer &ALayer, const QString &AName, TColor AColor,
                                                       std::uint8_t ABrushAlpha) const
{
    auto presenter = std::make_unique<TPolygonPresenter>(&FGlobeModel, 0);
    presenter->SetName(AName);
    presenter->PolyPen().SetPenColor(AColor);
    presenter->PolyPen().SetPenWidth(1);
    presenter->PolyBrush().SetBrushColor(AColor);
    presenter->PolyBrush().SetBrushStyle(TAtlasBrushStyle::bsFDiagonal);
    presenter->PolyBrush().BrushAlpha = ABrushAlpha;
    presenter->SetTitleAlignment(TTitleAlignment::taNone);
    presenter->SetUseGDIPlus(true);
    // The reference is taken before the move because the unique_ptr is empty afterwards. The
    // object itself stays at the same address, so the reference holds as long as the layer's store
    // keeps the presenter.
    TPolygonPresenter &kept = *presenter;
    ALayer.Presenters().Add(std::move(presenter));
    return kept;
}

void TmtGlobeAreaLayer::AddLabelPresenter(TAtlasLayer &ALayer, TColor AColor, bool ABold) const
{
    auto presenter = std::make_unique<TPointPresenter>(&FGlobeModel, 0);
    presenter->SetPointSize(0);
    presenter->SetTitleAlignment(TTitleAlignment::taCenter);
    presenter->TitleFont().SetFontName(LabelFontName);
    presenter->TitleFont().SetFontSize(LabelFontSize);
    presenter->TitleFont().SetFontColor(AColor);
    if (ABold)
        presenter->TitleFont().SetFontStyle(TFontStyles(fsBold));
    ALayer.Presenters().Add(std::move(presenter));
}

TGeoDataObject &TmtGlobeAreaLayer::AddArea(TAtlasLayer &ALayer, const TAtlasPresenter &APresenter,
                                           const QString &ATitle, const std::vector<TGeoPoint> &APath) const
{
    // Created with the layer's object store as its owner, so the raw pointer is not deleted here.
    auto *area = new TGeoDataObject(&ALayer.Objects());
    area->SetPresenterID(APresenter.PresenterID());
    area->SetTitle(ATitle);
    // Starting at 1 pairs each point with its predecessor: four points give three lines, 0-1, 1-2
    // and 2-3. With no point or a single one the loop does not run and the area has no outline.
    for (std::size_t k = 1; k < APath.size(); ++k) {
        const TGeoPoint &from = APath[k - 1];
        const TGeoPoint &to = APath[k];
        // The conversion takes longitude first, the reverse of the latitude-first order used by
        // the label functions below.
        FGlobeModel.DrawRhumbLine(area, DDToPointLL(from.Longitude, from.Latitude),
                                  DDToPointLL(to.Longitude, to.Latitude));
    }
    return *area;
}

void TmtGlobeAreaLayer::AddAreaLabel(const QString &ATextLayer, const QString &ATitle, double ALatitude,
                                     double ALongitude) const
{
    TAtlasLayer *layer = FGlobeModel.GetLayer(ATextLayer);
    if (!layer)
        return;
    auto *label = new TGeoDataObject(&layer->Objects());
    // A text layer without presenters still gets the label, which then keeps the presenter ID it
    // was constructed with.
    if (layer->Presenters().Count() > 0)
        label->SetPresenterID(layer->Presenters().GetPresenter(0).PresenterID());
    label->SetCentroid(DDToPointLL(ALongitude, ALatitude));
    label->SetTitle(ATitle);
}

void TmtGlobeAreaLayer::AddAreaLabels(const QString &ATextLayer, const std::vector<TmtAreaLabel> &ALabels) const
{
    for (const TmtAreaLabel &label : ALabels)
        AddAreaLabel(ATextLayer, label.Text, label.Latitude, label.Longitude);
}

void TmtGlobeAreaLayer::DebugNoPresenter(const QString &AText)
{
    qDebug().noquote() << AText;
}

void TmtGlobeAreaLayer::SetHint(const QString &AText) const
{
    FGlobeModel.setToolTip(AText);
}

void TmtGlobeAreaLayer::MoveLayerAbove(const QString &AMoving, const QString &ABelow) const
{
    TAtlasLayer *moving = FGlobeModel.GetLayer(AMoving);
    const TAtlasLayer *below = FGlobeModel.GetLayer(ABelow);
    if (moving && below)
        moving->SetIndex(below->Index() + 1);
}

QString AreaDescriptionWithNumber(const QString &ADescription, int ADesNo, bool AAdminMode, const QString &ASeparator)
{
    // Outside admin mode the separator is dropped along with the number. In admin mode "Zone" with
    // number 12 and a CR LF separator becomes "Zone", a line break and "Num : 12".
    if (!AAdminMode)
        return ADescription;
    return ADescription + ASeparator + QStringLiteral("Num : ") + QString::number(ADesNo);
}

QString JoinLines(std::initializer_list<const char16_t *> ALines)
{
    QStringList lines;
    // No length is passed, so each line must end in a null character. The join puts CR LF between
    // lines and none after the last; an empty list gives an empty string.
    for (const char16_t *line : ALines)
        lines.append(QString::fromUtf16(line));
    return lines.join(CRLF);
}
