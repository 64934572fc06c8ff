#pragma once

// The engine's own layer files (".LYR"): a version, an extent, the layer's
// presenters in groups by class, then groups of map-object records, each
// group tagged with the object class that reads it. Opening maps the stream
// once (the class and record position of every object) or takes that table
// from the source's metadata cache; objects are then read from their
// positions on demand.
//
// Every group count is checked against what is left of the stream before it
// is used: a damaged file raises EAtlasException naming the file, and the
// source stays inactive and empty. The presenter groups become the source's
// presenters, which the layers draw its objects with.

#include "AtlasMMStream.h"
#include "AtlasObjectSource.h"
#include "AtlasStream.h"

#include <QStringList>

#include <memory>
#include <vector>

struct TLYRDataItem
{
    std::int32_t ClassIndex = 0;
    std::int32_t Position = 0;
};

class TAtlasLYRStreamReader : public TAtlasFileReader
{
public:
    explicit TAtlasLYRStreamReader(TCustomAtlas4 *AParentGlobe);
    ~TAtlasLYRStreamReader() override;

    QString ClassName() const override { return QStringLiteral("TAtlasLYRStreamReader"); }

    QIODevice *LYRStream() const { return FLYRStream; }
    // The stream is borrowed and must stay unchanged while the source is open.
    void SetLYRStream(QIODevice *AStream);
    // The object class names, in class-index order.
    const QStringList &ObjectClasses() const { return FObjectClasses; }

    void SaveMetaData() override;
    void LoadMetaData() override;

protected:
    bool InternalOpen() override;
    bool InternalClose() override;
    bool ReadHeader(QIODevice &AStream) override;
    bool MapNextObject(QIODevice &AStream, std::int32_t AIndex) override;
    std::unique_ptr<TAtlasObject> LoadObject(std::int32_t AIndex, bool ANewObject) override;

private:
    // True when the cache gave the object table.
    bool ReadMetaDataCache();
    std::int32_t ClassIndexOf(const QString &AClassName);
    [[noreturn]] void Damaged(const QString &AWhat) const;

    std::vector<TLYRDataItem> FDataItems;
    QIODevice *FLYRStream = nullptr;
    QStringList FObjectClasses;
    std::int32_t iObjCount = 0;
    std::int32_t iObjClassIndex = 0;
    std::unique_ptr<TAtlasStreamReader> Reader;
};

class TAtlasLYRReader : public TAtlasLYRStreamReader
{
public:
    using TAtlasLYRStreamReader::TAtlasLYRStreamReader;
    ~TAtlasLYRReader() override;

    QString ClassName() const override { return QStringLiteral("TAtlasLYRReader"); }

protected:
    bool InternalOpen() override;
    bool InternalClose() override;

private:
    std::unique_ptr<TMemoryMapStream> FFileStream;
};

void RegisterAtlasLYRReaders();
