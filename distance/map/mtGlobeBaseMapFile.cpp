/*
 * Copies the objects of a shapefile onto a named map layer and gives them presenters that set
 * their look. A load finds the file regardless of letter case, opens a reader, if need be on a
 * temporary copy, and duplicates each object into the layer before the reader is destroyed. The
 * one-presenter variant first creates the layer and its presenter, then runs the same load with a
 * callback that looks the presenter up by name. Layers must exist before objects or presenters are
 * added, as a missing one makes these functions return quietly.
 */
#include "mtGlobeBaseMapFile.h"

#include "AtlasFileNames.h"
#include "AtlasLayer.h"
#include "AtlasObjects.h"
#include "AtlasPresenters.h"
#include "mtGlobe.h"
#include "OpenGlobeFileReader.h"
#include "mtSystemInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>
#include <optional>

namespace {

// Strips just the last extension, so "a.b.shp" with "dbf" gives "a.b.dbf" in the same folder.
QString Companion(const QString &AShapeFile, const QString &AExtension)
{
    const QFileInfo info(AShapeFile);
    return info.dir().filePath(info.completeBaseName() + QLatin1Char('.') + AExtension);
}

bool CopyOver(const QString &AFrom, const QString &ATo)
{
    // QFile::copy refuses to overwrite, so an earlier copy has to go first. The result of the
    // removal is ignored because a missing target is the normal case; if an old file cannot be
    // removed, the copy fails and reports it.
    QFile::remove(ATo);
    return QFile::copy(AFrom, ATo);
}

// The copy the map reads when a base-map file is held open elsewhere: the
// shapefile and its table, and the index when the file has one, since our
// reader takes the record positions from it.
std::optional<QString> MakeTemporaryCopy(const QString &AFileName, const QString &AFallbackName)
{
    const QString target = QDir(LocalPathOf(TmtSystemInfo::GetUserTempDir())).filePath(AFallbackName);
    const QString table = FindCompanionFile(AFileName, QStringLiteral("dbf"));
    // The table is required: without it nothing is copied. The tests stop at the first failure,
    // and files copied up to then stay in place.
    if (table.isEmpty() || !CopyOver(AFileName, target) || !CopyOver(table, Companion(target, QStringLiteral("dbf"))))
        return std::nullopt;
    const QString index = FindCompanionFile(AFileName, QStringLiteral("shx"));
    if (!index.isEmpty() && !CopyOver(index, Companion(target, QStringLiteral("shx"))))
        return std::nullopt;
    return target;
}

std::unique_ptr<TAtlasObjectSource> OpenWithFallback(TmtGlobe &AGlobe, const QString &AFileName,
                                                     const TmtBaseMapFile &AFile)
{
    // With no fallback name the open happens outside the try block, so its exception reaches the
    // caller unchanged.
    if (AFile.FallbackName.isEmpty())
        return OpenGlobeFileReader(AFileName, AGlobe, AFile.Divisor, 0);
    try {
        return OpenGlobeFileReader(AFileName, AGlobe, AFile.Divisor, 0);
    } catch (const std::exception &) {
        // Reached when the direct open raised. A failed copy ends in a null reader, which the
        // caller treats as nothing to load, while an error opening the copy propagates from this
        // handler.
        const std::optional<QString> copy = MakeTemporaryCopy(AFileName, AFile.FallbackName);
        if (!copy)
            return nullptr;
        return OpenGlobeFileReader(*copy, AGlobe, AFile.Divisor, 0);
    }
}

} // namespace

void LoadBaseMapFile(TmtGlobe &AGlobe, const TmtBaseMapFile &AFile)
{
    const QString fileName = FindFileIgnoringCase(AFile.FileName);
    if (fileName.isEmpty())
        return;
    // Opened before the layer is looked up, so an error from the file surfaces even when the layer
    // is missing.
    const std::unique_ptr<TAtlasObjectSource> reader = OpenWithFallback(AGlobe, fileName, AFile);
    TAtlasLayer *layer = AGlobe.GetLayer(AFile.LayerName);
    if (!reader || !layer)
        return;
    TAtlasObjectSource &objects = layer->Objects();
    for (std::int32_t index = 0; index < reader->Count(); ++index) {
        TAtlasObject &source = reader->GetObject(index);
        // The layer's store is the owner, so the copies remain after the reader and its own
        // objects are gone.
        auto *copy = new TGeoDataObject(&objects);
        copy->Assign(source);
        if (AFile.ClearTitles)
            copy->SetTitle(QString());
        // Set last, because Assign could bring over the source's ID. The callback therefore sees
        // the copied data, but an empty title when ClearTitles is set.
        copy->SetPresenterID(AFile.PresenterOf(*copy));
    }
}

QString LevelOneFileName(const QString &AFileName)
{
    const QFileInfo info(LocalPathOf(AFileName));
    // The dot belongs to the search text, so a name without an extension searches for "." alone,
    // finds none and comes back unchanged. "a.shp.shp" becomes "a_l1.shp_l1.shp".
    const QString extension = QLatin1Char('.') + info.suffix();
    QString name = info.fileName();
    name.replace(extension, QStringLiteral("_l1") + extension);
    return info.dir().filePath(name);
}

std::int32_t AddBaseMapPresenter(TmtGlobe &AGlobe, const QString &ALayerName, const TmtBaseMapPresenterStyle &AStyle)
{
    TAtlasLayer *layer = AGlobe.GetLayer(ALayerName);
    if (!layer)
        return 0;
    auto presenter = std::make_unique<TPolygonPresenter>(&AGlobe, 0);
    presenter->SetName(AStyle.Name);
    presenter->PolyBrush().SetBrushColor(AStyle.Brush);
    presenter->PolyPen().SetPenColor(AStyle.Pen);
    presenter->SetTitleAlignment(AStyle.Alignment);
    // An empty font name keeps the presenter's own default font; the other font settings are
    // applied regardless.
    if (!AStyle.FontName.isEmpty())
        presenter->TitleFont().SetFontName(AStyle.FontName);
    presenter->TitleFont().SetFontSize(AStyle.FontSize);
    presenter->TitleFont().SetFontStyle(AStyle.FontStyle);
    presenter->TitleFont().SetFontColor(AStyle.FontColor);
    return layer->Presenters().Add(std::move(presenter));
}

void LoadNamedBaseMapLayer(TmtGlobe &AGlobe, const QString &AFileName, const TmtNamedBaseMapLayer &ALayer)
{
    // Checked before the layer is created, so a missing file does not leave an empty layer on the
    // map.
    if (AFileName.trimmed().isEmpty() || FindFileIgnoringCase(AFileName).isEmpty())
        return;
    const QString &name = ALayer.Style.Name;
    AGlobe.AddGlobeLayer(name, ALayer.Visible, ALayer.ShowTitles);
    AddBaseMapPresenter(AGlobe, name, ALayer.Style);
    TmtBaseMapFile file;
    file.FileName = AFileName;
    file.LayerName = name;
    file.Divisor = ALayer.Divisor;
    file.FallbackName = ALayer.FallbackName;
    // The name is captured by value and the map by reference; the callback is used only during the
    // load below. Should the lookup fail, objects get ID 0.
    file.PresenterOf = [&AGlobe, name](const TAtlasObject &) {
        const TAtlasPresenter *presenter = AGlobe.GetPresenter(name);
        return presenter ? presenter->PresenterID() : 0;
    };
    LoadBaseMapFile(AGlobe, file);
}

// With the anchor at 5, a layer at 8 goes to 6. A layer at 2 goes to 5, because its removal shifts
// the anchor to 4.
void MoveLayerJustAbove(TmtGlobe &AGlobe, const QString &ALayer, const QString &AAnchor)
{
    TAtlasLayer *layer = AGlobe.GetLayer(ALayer);
    const TAtlasLayer *anchor = AGlobe.GetLayer(AAnchor);
    if (!layer || !anchor || layer == anchor)
        return;
    // Taking a layer from below the anchor moves the anchor down by one.
    layer->SetIndex(anchor->Index() + (layer->Index() > anchor->Index() ? 1 : 0));
}
