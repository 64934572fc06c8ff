/*
 * Puts emission control areas on the map as polygons with text labels and switches their
 * visibility. Each of the three polygon files is described by one constant TECAKind record, and
 * the same steps (add layers, add presenters, load areas) run on whichever record they are given.
 * The IMO record goes through the overridden steps, the local and China records through
 * LoadECAFile. The US waters come from a shapefile by a separate route that borrows the IMO
 * presenter and the folder of the IMO file. The visibility flags are read when layers are added
 * and passed on to the layers again by the setters.
 */
#include "mtGlobeSECA.h"

#include "AtlasLayer.h"
#include "AtlasObjects.h"
#include "AtlasPresenters.h"
#include "OpenGlobeFileReader.h"
#include "mtCustomUtils.h"
#include "mtGlobe.h"
#include "mtPGNFile.h"

#include <QFileInfo>

// What tells the three polygon files apart.
struct TmtGlobeSECA::TECAKind
{
    // Always writes the labels after any successful load; LastClassMatches writes them only if the
    // last polygon kept from the file has the record's ClassNo.
    enum class TLabelRule : std::uint8_t { Always, LastClassMatches };

    QString AreaLayer;
    QString TextLayer;
    // Joined with a class number this gives a presenter name, for instance "SECAArea" and 52 give
    // "SECAArea52". Adding and looking up presenters must build the name the same way.
    QString PresenterPrefix;
    qint32 ClassNo;
    quint8 Mode;
    // The local and the China record share the mode kLocalECA, so this flag is what tells the two
    // loads apart.
    bool China;
    bool SkipIgnored;
    TLabelRule LabelRule;
    std::vector<TmtAreaLabel> Labels;
};

namespace {

using TECAKind = TmtGlobeSECA::TECAKind;

// The record is built on the first call and keeps one address from then on. ECAVisible and
// ECATitleVisible compare that address, so pass the records by reference; a copy would be treated
// as the IMO kind.
const TECAKind &IMOKind()
{
    static const TECAKind kind{QStringLiteral("SECAArea"),
                               QStringLiteral("SECAAreaText"),
                               QStringLiteral("SECAArea"),
                               52,
                               TmtPGNFile::kIMOECA,
                               false,
                               false,
                               TECAKind::TLabelRule::LastClassMatches,
                               {{QStringLiteral("ECA"), 58.15, 3.0},
                                {QStringLiteral("ECA"), 58.15, 20.5},
                                {QStringLiteral("ECA"), 41.43443, -126.30627833},
                                {QStringLiteral("ECA"), 44.041769, -58.326307},
                                {QStringLiteral("ECA"), 18.303804, -157.45497}}};
    return kind;
}

const TECAKind &LocalKind()
{
    // With the Always rule the label is written even when every polygon in the file was skipped as
    // ignored.
    static const TECAKind kind{QStringLiteral("LocalECAArea"),
                               QStringLiteral("LocalECAAreaText"),
                               QStringLiteral("LocalECAArea"),
                               59,
                               TmtPGNFile::kLocalECA,
                               false,
                               true,
                               TECAKind::TLabelRule::Always,
                               {{QStringLiteral("Local ECA"), 31.9432898148148, 120.810744259259}}};
    return kind;
}

const TECAKind &ChinaKind()
{
    static const TECAKind kind{QStringLiteral("ChinaLocalECAArea"),
                               QStringLiteral("ChinaLocalECAAreaText"),
                               QStringLiteral("ChinaLocalECAArea"),
                               69,
                               TmtPGNFile::kLocalECA,
                               true,
                               true,
                               TECAKind::TLabelRule::LastClassMatches,
                               {{QStringLiteral("China Territorial Waters"), 30.4220864814815, 122.713147592593}}};
    return kind;
}

const QString SECAInUSALayer = QStringLiteral("SECAAreaInUSA");

} // namespace

TmtGlobeSECA::TmtGlobeSECA(TmtGlobe &AGlobeModel) : TmtGlobeAreaLayer(AGlobeModel, true)
{}

TmtGlobeSECA::~TmtGlobeSECA() = default;

void TmtGlobeSECA::SetFilePath(const QString &AValue)
{
    TmtGlobeAreaLayer::SetFilePath(AValue);
}

void TmtGlobeSECA::AddLayers()
{
    AddECALayers(IMOKind());
}

void TmtGlobeSECA::AddPresenters()
{
    AddECAPresenters(IMOKind());
}

void TmtGlobeSECA::LoadAreas()
{
    LoadECAAreas(IMOKind(), FFilePath);
}

void TmtGlobeSECA::SetLocalECAFilePath(const QString &AValue)
{
    FLocalECAFilePath = AValue;
    LoadECAFile(LocalKind(), FLocalECAFilePath);
}

void TmtGlobeSECA::SetChinaLocalECAFilePath(const QString &AValue)
{
    FChinaLocalECAFilePath = AValue;
    LoadECAFile(ChinaKind(), FChinaLocalECAFilePath);
}

// The order matters: presenters are added to layers that must already exist, and LoadECAAreas
// looks the presenters up by name for each polygon. A path that FileGiven rejects leaves the
// layers and the areas loaded earlier as they are.
void TmtGlobeSECA::LoadECAFile(const TECAKind &AKind, const QString &APath)
{
    if (!FileGiven(APath))
        return;
    AddECALayers(AKind);
    AddECAPresenters(AKind);
    LoadECAAreas(AKind, APath);
}

bool TmtGlobeSECA::ECAVisible(const TECAKind &AKind) const
{
    if (&AKind == &LocalKind())
        return FLocalECAVisible;
    if (&AKind == &ChinaKind())
        return FChinaLocalECAVisible;
    return FVisible;
}

// A title needs both flags, so labels do not float over a hidden area when the layers are first
// added.
bool TmtGlobeSECA::ECATitleVisible(const TECAKind &AKind) const
{
    if (&AKind == &LocalKind())
        return FLocalECAVisible && FLocalECAVisibleTitle;
    if (&AKind == &ChinaKind())
        return FChinaLocalECAVisible && FChinaLocalECAVisibleTitle;
    return FVisible && FVisibleTitle;
}

void TmtGlobeSECA::AddECALayers(const TECAKind &AKind)
{
    GlobeModel().AddGlobeLayer(AKind.AreaLayer, ECAVisible(AKind), true);
    GlobeModel().AddGlobeLayer(AKind.TextLayer, ECATitleVisible(AKind), true);
}

void TmtGlobeSECA::AddECAPresenters(const TECAKind &AKind)
{
    TAtlasLayer *area = GlobeModel().GetLayer(AKind.AreaLayer);
    TAtlasLayer *text = GlobeModel().GetLayer(AKind.TextLayer);
    if (!area)
        return;
    // One presenter is added, for the record's own class. A polygon of another class is drawn only
    // if a presenter of that name exists as well.
    AddAreaPresenter(*area, AKind.PresenterPrefix + QString::number(AKind.ClassNo), clGreen);
    if (text)
        AddLabelPresenter(*text, clMaroon, false);
}

void TmtGlobeSECA::LoadECAAreas(const TECAKind &AKind, const QString &APath)
{
    TAtlasLayer *area = GlobeModel().GetLayer(AKind.AreaLayer);
    TmtPGNFile &file = FPGNFile ? *FPGNFile : PGNFileModel();
    // The load fills the file object's ECA list even without a layer to draw on.
    if (!LoadPolygonFile(file, APath, AKind.Mode, AKind.China) || !area)
        return;
    // Stays empty when no polygon is kept, and an empty optional equals no class number, so such a
    // file gets no labels under LastClassMatches.
    std::optional<qint32> lastClassNo;
    for (int i = 0; i < file.PolyDataCount(); ++i) {
        const TPolyData polygon = file.GetPolyData(i);
        if (AKind.SkipIgnored && TmtCustomUtils::IsInIgnoredLocalECA(polygon))
            continue;
        // Noted after the ignored polygons are skipped but before the presenter is looked up: an
        // ignored polygon does not count as the last one, while one without a presenter does.
        lastClassNo = polygon.ClassNo;
        const TAtlasPresenter *presenter =
            GlobeModel().GetPresenter(AKind.PresenterPrefix + QString::number(polygon.ClassNo));
        if (!presenter) {
            DebugNoPresenter(QStringLiteral("no presenter: ") + AKind.PresenterPrefix
                             + QString::number(polygon.ClassNo));
            continue;
        }
        // The object is named by the polygon's index in the file, so skipped polygons leave gaps:
        // if number 1 is skipped, the names run "0", "2".
        AddArea(*area, *presenter, QString::number(i), polygon.Polygon);
    }
    const bool labelled = AKind.LabelRule == TECAKind::TLabelRule::Always || lastClassNo == AKind.ClassNo;
    if (!labelled)
        return;
    for (const TmtAreaLabel &label : AKind.Labels)
        AddECALabel(AKind, label);
}

void TmtGlobeSECA::AddECALabel(const TECAKind &AKind, const TmtAreaLabel &ALabel) const
{
    // This check takes longitude before latitude, while AddAreaLabel below takes latitude first.
    // It applies to the labels of all three kinds, whatever their SkipIgnored says.
    if (TmtCustomUtils::IsInIgnoredLocalECA(ALabel.Longitude, ALabel.Latitude))
        return;
    AddAreaLabel(AKind.TextLayer, QStringLiteral("\r\n") + ALabel.Text, ALabel.Latitude, ALabel.Longitude);
}

void TmtGlobeSECA::SetFilePathForSECAInUAS(const QString &AValue)
{
    FFilePathForSECAInUAS = AValue;
    // The given path acts as a switch: blank means no US waters. The file that is read is found
    // from FFilePath instead, so "data/areas.x" there leads to "data/layers/secainusa.shp".
    if (FFilePathForSECAInUAS.trimmed().isEmpty())
        return;
    GlobeModel().AddGlobeLayer(SECAInUSALayer, FVisible, true);
    if (TAtlasLayer *layer = GlobeModel().GetLayer(SECAInUSALayer))
        AddAreaPresenter(*layer, SECAInUSALayer, clGreen);
    const qsizetype slash = FFilePath.lastIndexOf(QLatin1Char('/'));
    const QString shapeFile = (slash < 0 ? QString() : FFilePath.left(slash)) + QStringLiteral("/layers/secainusa.shp");
    if (!QFileInfo(shapeFile).isFile())
        return;
    // Dropping four characters removes ".shp"; the attribute table of a shapefile has the same
    // base name with ".dbf".
    const QString attributes = shapeFile.left(shapeFile.size() - 4) + QStringLiteral(".dbf");
    LoadWithRetry({shapeFile, attributes}, [this](const QString &AName) { ReadSECAInUSA(AName); });
}

// The objects get the id of "SECAArea52", the first presenter of its own
// layer; so they are drawn by the first presenter of this layer.
void TmtGlobeSECA::ReadSECAInUSA(const QString &AShapeFile)
{
    TAtlasLayer *layer = GlobeModel().GetLayer(SECAInUSALayer);
    const TAtlasPresenter *presenter =
        GlobeModel().GetPresenter(IMOKind().PresenterPrefix + QString::number(IMOKind().ClassNo));
    if (!layer || !presenter)
        return;
    const std::unique_ptr<TAtlasFileReader> reader = OpenGlobeFileReader(AShapeFile, GlobeModel(), 0, 0);
    if (!reader)
        return;
    for (std::int32_t index = 0; index < reader->Count(); ++index) {
        auto *area = new TGeoDataObject(&layer->Objects());
        area->Assign(reader->GetObject(index));
        // Set after Assign, so that this presenter holds whatever Assign takes over from the
        // reader's object.
        area->SetPresenterID(presenter->PresenterID());
    }
}

// The US waters have no flag of their own and follow the IMO areas. The labels need both flags:
// with areas on and titles off the text layer stays hidden.
void TmtGlobeSECA::SetVisible(bool AValue)
{
    FVisible = AValue;
    GlobeModel().VisibleLayer(IMOKind().AreaLayer, FVisible);
    GlobeModel().VisibleLayer(SECAInUSALayer, FVisible);
    GlobeModel().VisibleLayer(IMOKind().TextLayer, FVisible && FVisibleTitle);
}

void TmtGlobeSECA::SetVisibleTitle(bool AValue)
{
    FVisibleTitle = AValue;
    GlobeModel().VisibleLayer(IMOKind().TextLayer, FVisibleTitle);
}

// The flag is stored as well as applied, because AddECALayers reads it when a file is loaded
// later.
void TmtGlobeSECA::SetLocalECAVisible(bool AValue)
{
    FLocalECAVisible = AValue;
    GlobeModel().VisibleLayer(LocalKind().AreaLayer, FLocalECAVisible);
    GlobeModel().VisibleLayer(LocalKind().TextLayer, FLocalECAVisible && FLocalECAVisibleTitle);
}

void TmtGlobeSECA::SetLocalECAVisibleTitle(bool AValue)
{
    FLocalECAVisibleTitle = AValue;
    GlobeModel().VisibleLayer(LocalKind().TextLayer, FLocalECAVisibleTitle);
}

void TmtGlobeSECA::SetChinaLocalECAVisible(bool AValue)
{
    FChinaLocalECAVisible = AValue;
    GlobeModel().VisibleLayer(ChinaKind().AreaLayer, FChinaLocalECAVisible);
    GlobeModel().VisibleLayer(ChinaKind().TextLayer, FChinaLocalECAVisible && FChinaLocalECAVisibleTitle);
}

void TmtGlobeSECA::SetChinaLocalECAVisibleTitle(bool AValue)
{
    FChinaLocalECAVisibleTitle = AValue;
    GlobeModel().VisibleLayer(ChinaKind().TextLayer, FChinaLocalECAVisibleTitle);
}
