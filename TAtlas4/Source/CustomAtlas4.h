#pragma once

// What layers, object sources, presenters and the canvas call on their map,
// without knowing the map control itself. The map control derives from it;
// engine units below the control hold a non-owning pointer to it.

#include "AtlasRoot.h"

#include <QString>

#include <cstdint>
#include <functional>

class TAtlasObject;

// Sent by layers and object sources to their map.
enum class TAtlasNotification : std::uint8_t {
    gnLayerCreate,
    gnLayerFree,
    gnObjectSourceCreate,
    gnObjectSourceActiveChange,
    gnObjectSourceFree,
    gnObjectFree,
    gnObjectSelectChange,
};

// Where object sources keep their metadata cache files; smdDiscard: nowhere.
enum class TSaveMetaDataLocation : std::uint8_t {
    smdInDataDirectory,
    smdWithDataFile,
    smdWithExeFile,
    smdDiscard,
};

class TCustomAtlas4
{
public:
    virtual ~TCustomAtlas4() = default;

    // Increments and returns the most-recently-used stamp.
    virtual std::int32_t NextMRU() = 0;
    // Adds delta bytes to the memory held by loaded objects, applies the
    // cache capacity and returns the new total.
    virtual std::int64_t CacheUsedDelta(std::int64_t ADelta) = 0;
    // Hands a progress message to the map's progress event; true when the
    // event asks to abort.
    virtual bool ProgressMessage(TProgressMessage AKind, const QString &AMessage) = 0;
    // The name of an existing file for a data file name, or an empty string.
    virtual QString ResolveFilename(const QString &AFilename) = 0;
    virtual void Notify(TAtlasNotification ANotification, TAtlasRoot *AObject) = 0;
    virtual void RedrawLayers() = 0;
    // The folder in which data files are looked up; ends with a path
    // delimiter when not empty.
    virtual QString DataDirectory() const = 0;
    virtual TSaveMetaDataLocation SaveMetaDataLocation() const = 0;
    // Whether the projection puts both points on the same device pixel.
    virtual bool SameDevicePoint(const TPointLL &A, const TPointLL &B) const = 0;

    // Raised each time an object source loads an object from its data.
    std::function<void(TCustomAtlas4 *ASender, TAtlasObject *AObject)> OnObjectCreate;
};
