#pragma once

// What every area overlay of the map shares: a file path that, once it names
// an existing file, puts the overlay's layers, presenters, areas and labels
// on the map; a visibility switch; and the steps those use. An area is one
// map object per polygon whose outline is densified along rhumb lines when
// it is loaded, so that drawing needs no geodesy; a label is a point object
// on a companion text layer that shows its title centred.

#include "AtlasColors.h"
#include "mtTypesForGlobe.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TAtlasLayer;
class TAtlasObject;
class TAtlasPresenter;
class TGeoDataObject;
class TPolygonPresenter;
class TmtGlobe;
class TmtPGNFile;

// A fixed label of an overlay, in decimal degrees.
struct TmtAreaLabel
{
    QString Text;
    double Latitude = 0.0;
    double Longitude = 0.0;
};

class TmtGlobeAreaLayer
{
public:
    // Brush alpha of the faint wash of most areas, and the brush default.
    static constexpr std::uint8_t kAreaBrushAlpha = 30;
    static constexpr std::uint8_t kDefaultBrushAlpha = 128;

    // Without its own polygon file object, the overlay reads another kind
    // of file.
    TmtGlobeAreaLayer(TmtGlobe &AGlobeModel, bool AVisible, bool AOwnPolygonFile = true);
    virtual ~TmtGlobeAreaLayer();
    TmtGlobeAreaLayer(const TmtGlobeAreaLayer &) = delete;
    TmtGlobeAreaLayer &operator=(const TmtGlobeAreaLayer &) = delete;

    QString FilePath() const { return FFilePath; }
    // Stores the path exactly as given; when a file exists there, adds the
    // layers, presenters, areas and labels. Nothing is cleared first, so a
    // second call with an existing file adds everything again.
    virtual void SetFilePath(const QString &AValue);
    bool Visible() const { return FVisible; }
    // Stores the flag and shows or hides the overlay's layers at once.
    virtual void SetVisible(bool AValue) = 0;

    // Runs ALoad on the first file; when that raises, copies the files under
    // their own names into a folder of this program's own under the
    // temporary folder (mode 0700, so no other user can plant or read the
    // copy), runs ALoad once more on the copy of the first and removes the
    // copies and their folder afterwards. False, with nothing loaded the
    // second time, when a copy cannot be made; what the second load raises
    // reaches the caller.
    static bool LoadWithRetry(const QStringList &AFiles, const std::function<void(const QString &)> &ALoad);
    // The trimmed text is not empty and a file exists at the path.
    static bool FileGiven(const QString &APath);

protected:
    virtual void AddLayers() = 0;
    virtual void AddPresenters() = 0;
    virtual void LoadAreas() = 0;

    TmtGlobe &GlobeModel() const { return FGlobeModel; }
    // Raises std::logic_error for an overlay made without one.
    TmtPGNFile &PGNFileModel() const;
    // Unloads, then loads the polygon file with the retry above.
    bool LoadPolygonFile(TmtPGNFile &AFile, const QString &APath, quint8 AMode, bool AChina) const;

    // The GDI+ area presenter with pen and brush in one colour, hatched,
    // titles not drawn; added with id 0 to the layer's store.
    TPolygonPresenter &AddAreaPresenter(TAtlasLayer &ALayer, const QString &AName, TColor AColor,
                                        std::uint8_t ABrushAlpha = kAreaBrushAlpha) const;
    // The point presenter without a symbol that draws a label's title
    // centred in "Roboto" 9.
    void AddLabelPresenter(TAtlasLayer &ALayer, TColor AColor, bool ABold) const;
    // A new area on the layer drawn by the presenter: its outline the rhumb
    // lines from each point of APath to the next (the presenter closes the
    // ring when it draws).
    TGeoDataObject &AddArea(TAtlasLayer &ALayer, const TAtlasPresenter &APresenter, const QString &ATitle,
                            const std::vector<TGeoPoint> &APath) const;
    // A label on the text layer, drawn by the layer's first presenter;
    // nothing when the layer is absent.
    void AddAreaLabel(const QString &ATextLayer, const QString &ATitle, double ALatitude, double ALongitude) const;
    void AddAreaLabels(const QString &ATextLayer, const std::vector<TmtAreaLabel> &ALabels) const;
    // For a debugger only: a polygon whose class has no presenter.
    static void DebugNoPresenter(const QString &AText);
    // The map control's hint after a click on an area.
    void SetHint(const QString &AText) const;
    // Moves the first layer to just above the second (the second's index
    // plus one) when both exist.
    void MoveLayerAbove(const QString &AMoving, const QString &ABelow) const;

    QString FFilePath;
    bool FVisible;

private:
    TmtGlobe &FGlobeModel;
    std::unique_ptr<TmtPGNFile> FPGNFileModel;
};

// The text of a description with, in admin mode, the description number
// after it: the lines joined by CR LF, then ASeparator, "Num : " and the
// number.
QString AreaDescriptionWithNumber(const QString &ADescription, int ADesNo, bool AAdminMode, const QString &ASeparator);
// Lines joined by CR LF.
QString JoinLines(std::initializer_list<const char16_t *> ALines);
