/*
 * Gives tests a map and a layer whose calls from the engine can be inspected: they are appended to
 * public lists or added to counters, which the test reads afterwards. Directory, Location and
 * PixelSize work the other way round: the test sets them first to steer the answers.
 */
#pragma once

// A map for the engine's tests: it counts MRU stamps and cached bytes,
// records notifications and progress messages, and resolves file names that
// exist.

#include "AtlasObjectSource.h"
#include "AtlasTestMap.h"

#include <QFileInfo>

#include <utility>
#include <vector>

class TTestGlobe : public TTestAtlasMap
{
public:
    std::int32_t NextMRU() override { return ++FMRU; }
    std::int64_t CacheUsedDelta(std::int64_t ADelta) override { return CacheUsed += ADelta; }
    bool ProgressMessage(TProgressMessage AKind, const QString &AMessage) override
    {
        Progress.emplace_back(AKind, AMessage);
        return false;
    }
    QString ResolveFilename(const QString &AFilename) override
    {
        return QFileInfo(AFilename).isFile() ? AFilename : QString();
    }
    void Notify(TAtlasNotification ANotification, TAtlasRoot *) override { Notifications.push_back(ANotification); }
    void RedrawLayers() override {}
    QString DataDirectory() const override { return Directory; }
    TSaveMetaDataLocation SaveMetaDataLocation() const override { return Location; }
    bool SameDevicePoint(const TPointLL &A, const TPointLL &B) const override
    {
        // Integer division puts coordinates into cells of PixelSize units, which must not be 0. It
        // cuts toward zero, so the cell around 0 is wider: with 10, both -9 and 9 fall into cell
        // 0.
        return A.iLongX / PixelSize == B.iLongX / PixelSize && A.iLatY / PixelSize == B.iLatY / PixelSize;
    }

    std::int32_t LastMRU() const { return FMRU; }

    std::int64_t CacheUsed = 0;
    std::vector<std::pair<TProgressMessage, QString>> Progress;
    std::vector<TAtlasNotification> Notifications;
    QString Directory;
    TSaveMetaDataLocation Location = TSaveMetaDataLocation::smdInDataDirectory;
    std::int32_t PixelSize = 1;

private:
    std::int32_t FMRU = 0;
};

// A layer that records what its source tells it.
class TTestLayer : public TAtlasSourceSubscriber
{
public:
    void Notify(TObjectSourceNotification ANotification, TAtlasObject *AObject) override
    {
        Received.emplace_back(ANotification, AObject);
    }
    void ObjectSourceDetached(TAtlasObjectSource *ASource) override { Detached.push_back(ASource); }

    std::int32_t CountOf(TObjectSourceNotification AKind) const
    {
        std::int32_t count = 0;
        for (const auto &received : Received)
            count += received.first == AKind ? 1 : 0;
        return count;
    }

    // Plain pointers that are not owned: an object may be gone by the time the test looks, so
    // compare them but do not follow them.
    std::vector<std::pair<TObjectSourceNotification, TAtlasObject *>> Received;
    std::vector<TAtlasObjectSource *> Detached;
};
