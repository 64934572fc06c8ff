/*
 * Draws the sea-ice polygons of two chart files onto a map layer and answers clicks on them with a
 * hint text. Drawing empties both ice layers, then loads each existing file and gives its polygons
 * the presenter of their concentration class. That presenter is also the record of the class: a
 * click finds it by the object's presenter ID and compares its name. The hint's date comes from
 * the stored day string, so paths and day must be set for the same chart.
 */
#include "mtIceLine.h"

#include "AtlasLayer.h"
#include "AtlasObjects.h"
#include "AtlasPresenter.h"
#include "DelphiNumerics.h"
#include "OpenGlobeFileReader.h"
#include "mtGlobe.h"

#include <QFileInfo>

#include <array>
#include <memory>

namespace {

const QString IceLineLayer = QStringLiteral("IceLine");
const QString IcebergLayer = QStringLiteral("Iceberg");
const QString Below80Presenter = QStringLiteral("IceLine_CL18");
const QString Above80Presenter = QStringLiteral("IceLine_CL81");
const QString LineBreak = QStringLiteral("\r\n");
const QString Source = QStringLiteral("US NIC");

} // namespace

TmtIceLine::TmtIceLine(TmtGlobe &AOwner) : FGlobeModel(AOwner)
{}

TmtIceLine::~TmtIceLine()
{
    // Clearing goes through the map control, which must therefore still be alive when this object
    // is destroyed.
    ClearIceLine();
}

void TmtIceLine::DrawSeaIce()
{
    ClearIceLine();
    if (QFileInfo::exists(FFilePathForCT81))
        LoadIceLineFile(FFilePathForCT81, Above80Presenter);
    if (QFileInfo::exists(FFilePathForCT18))
        LoadIceLineFile(FFilePathForCT18, Below80Presenter);
}

void TmtIceLine::LoadIceLineFile(const QString &AFileName, const QString &APresenterName) const
{
    if (!QFileInfo::exists(AFileName))
        return;
    std::unique_ptr<TAtlasFileReader> reader;
    try {
        reader = OpenGlobeFileReader(AFileName, FGlobeModel, 0, 0);
    } catch (const std::exception &) {
        // A chart that does not read shows no ice; the next chart may.
        return;
    }
    TAtlasLayer *layer = FGlobeModel.GetLayer(IceLineLayer);
    const TAtlasPresenter *presenter = FGlobeModel.GetPresenter(APresenterName);
    if (!reader || !layer || !presenter)
        return;
    // Read once and freed: its objects stay out of the map's object cache.
    reader->SetNoCache(true);
    TAtlasObjectSource &objects = layer->Objects();
    for (std::int32_t index = 0; index < reader->Count(); ++index) {
        auto *polygon = new TGeoDataObject(&objects);
        polygon->Assign(reader->GetObject(index));
        // Title and presenter are set after Assign, so that nothing taken over from the file's
        // object replaces them.
        polygon->SetTitle(QString());
        polygon->SetPresenterID(presenter->PresenterID());
    }
}

void TmtIceLine::ClearIceLine()
{
    ClearLayerObjects(IceLineLayer);
    ClearLayerObjects(IcebergLayer);
}

void TmtIceLine::ClearLayerObjects(const QString &ALayerName) const
{
    const TAtlasLayer *layer = FGlobeModel.GetLayer(ALayerName);
    TAtlasObjectSource *objects = layer ? layer->ObjectsIfAny() : nullptr;
    if (!objects)
        return;
    // Counts down because freeing an object shortens the list; counting up would skip the one that
    // moves into its place.
    for (std::int32_t index = objects->Count() - 1; index >= 0; --index)
        FGlobeModel.FreeMapObject(objects->GetObject(index));
}

QString TmtIceLine::IceLineDateString(const QString &ADateStr)
{
    if (ADateStr.trimmed().isEmpty())
        return QString();
    // Positions count from the untrimmed text, so a leading blank would shift all the parts.
    // "20241305" has no month name and gives the day, two blanks and the year.
    return ADateStr.mid(6, 2) + QLatin1Char(' ') + MonthToStrForIceLine(ADateStr) + QLatin1Char(' ') + ADateStr.left(4);
}

QString TmtIceLine::MonthToStrForIceLine(const QString &DataStr)
{
    if (DataStr.trimmed().isEmpty())
        return QString();
    static const std::array<const char *, 12> months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // For "20240315" this reads "03", and index 2 of the table is "Mar".
    const int month = delphi::StrToInt(DataStr.mid(4, 2));
    if (month < 1 || month > 12)
        return QString();
    return QString::fromLatin1(months[static_cast<std::size_t>(month - 1)]);
}

void TmtIceLine::ObjectClickForIceLine(TAtlasObject *GlobeObject) const
{
    const TAtlasLayer *layer = GlobeObject ? FGlobeModel.GetLayer(IceLineLayer) : nullptr;
    if (!layer)
        return;
    // An object with neither of the two ice presenters leaves the present hint as it is.
    const TAtlasPresenter *presenter = layer->Presenters().ByID(GlobeObject->PresenterID(), false);
    if (!presenter)
        return;
    QString concentration;
    if (presenter->Name().compare(Below80Presenter, Qt::CaseInsensitive) == 0)
        concentration = QStringLiteral("Sea Ice less than 80%.");
    else if (presenter->Name().compare(Above80Presenter, Qt::CaseInsensitive) == 0)
        concentration = QStringLiteral("Sea Ice 80% or more.");
    else
        return;
    FGlobeModel.setToolTip(concentration + LineBreak + IceLineDateString(FIceLineDayString) + LineBreak + Source);
}

void TmtIceLine::ObjectClickForIceberg(TAtlasObject *GlobeObject) const
{
    if (!GlobeObject)
        return;
    FGlobeModel.setToolTip(GlobeObject->Title() + LineBreak + Source);
}
