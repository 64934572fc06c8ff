#pragma once

// The object source of a MapInfo interchange file: the .MIF holds each
// object's geometry and drawing styles, the .MID beside it one line of
// attributes per object. Only longitude/latitude tables are read.
//
// Activation indexes the .MIF once (the offset of each object's first line
// and of its .MID line), or takes the index from the source's metadata
// cache; objects are then read again from those offsets on demand. Every
// number of points, polygons or sections is checked against what is left of
// the file before it is used: a damaged file raises EAtlasException naming
// the file, and the source stays inactive and empty.

#include "AtlasAttributes.h"
#include "AtlasObjectSource.h"
#include "AtlasObjects.h"
#include "AtlasTextReader.h"

#include <QStringList>

#include <memory>
#include <vector>

struct TMIFDataItem
{
    std::int32_t MIDPosition = 0;
    std::int32_t MIFOffset = 0;
};

class TAtlasMIFReader : public TAtlasFileReader
{
public:
    explicit TAtlasMIFReader(TCustomAtlas4 *AParentGlobe);
    ~TAtlasMIFReader() override;

    QString ClassName() const override { return QStringLiteral("TAtlasMIFReader"); }

    std::int32_t TitleColumn() const { return FTitleColumn; }
    void SetTitleColumn(std::int32_t AValue) { FTitleColumn = AValue; }
    QString MIFCoordSys() const { return FMIFCoordSys; }
    QString MIDDelimiter() const { return FMIDDelimiter; }
    // One entry name=type per column of the header.
    const QStringList &MIDColumnNames() const { return FMIDColumnNames; }
    std::int32_t MIFVersion() const { return iMIFVersion; }

    // The styles of the object read last; nullptr while inactive.
    const TAtlasPen *Pen() const { return aPen.get(); }
    const TAtlasBrush *Brush() const { return aBrush.get(); }
    const TAtlasFont *Font() const { return aFont.get(); }
    const TAtlasFont *TitleFont() const { return aTitleFont.get(); }

    // The file reader's element with the coordinate system, delimiter and
    // title column; loading activates the source.
    void LoadEnvironment(const AtlasXML_Element *AElement) override;
    std::unique_ptr<AtlasXML_Element> SaveEnvironment() override;

    void SaveMetaData() override;
    void LoadMetaData() override;

protected:
    bool InternalOpen() override;
    bool InternalClose() override;
    bool ReadHeader(QIODevice &AStream) override;
    bool MapNextObject(QIODevice &AStream, std::int32_t AIndex) override;
    std::unique_ptr<TAtlasObject> LoadObject(std::int32_t AIndex, bool ANewObject) override;

private:
    enum class TCacheState : std::uint8_t { csLoaded, csAbsent, csStale, csForeign };

    [[noreturn]] void Damaged(const QString &AWhat) const;
    TCacheState ReadMetaDataCache();
    bool IndexMatchesFiles() const;
    void ReleaseFiles();

    // The next line that holds more than blanks; empty at the end.
    QString ReadNonEmptyLine();
    TPointLL ReadPoint(const QString &AX, const QString &AY);
    TPointLL ReadPointLine();
    // A count of lines of at least AMinimumBytes each that must still fit the file.
    std::int32_t ReadCount(const QString &AText, std::int32_t AMinimumBytes, const QString &AWhat);
    void ReadChain(TGeoDataObject &AObject, std::int32_t AChain, std::int32_t APoints);
    void ReadCountedChains(TGeoDataObject &AObject, std::int32_t AChains);
    QString NextMIDTitle(const QString &ADefault);

    std::unique_ptr<TAtlasObject> ReadPointObject(const QStringList &ATokens, bool ANewObject);
    std::unique_ptr<TAtlasObject> ReadLineObject(const QStringList &ATokens, bool ANewObject);
    std::unique_ptr<TAtlasObject> ReadPlineObject(const QStringList &ATokens, bool ANewObject);
    std::unique_ptr<TAtlasObject> ReadRegionObject(const QStringList &ATokens, bool ANewObject);
    std::unique_ptr<TAtlasObject> ReadTextObject(bool ANewObject);

    // Each takes the clause of the current line and reads the next one.
    bool TakePenClause();
    bool TakeBrushClause();
    void TakeFontClause();
    // The ID of a presenter of the source that draws with the current style,
    // made and added when none does yet.
    std::int32_t MatchPointPresenter(const TAtlasFont *ATitleFont);
    template <class TPresenterClass>
    std::int32_t MatchPolyPresenter();
    // The values inside the clause's parentheses.
    QStringList ClauseValues(const QString &ALine) const;
    std::int32_t ClauseInteger(const QString &AText) const;

    std::unique_ptr<TAtlasTextReader> FMIFReader;
    std::unique_ptr<TAtlasTextReader> FMIDReader;
    std::vector<TMIFDataItem> FDataItems;
    std::int32_t FTitleColumn = 0;
    QString FMIFCoordSys;
    QString FMIDDelimiter = QStringLiteral("\t");
    QStringList FMIDColumnNames;
    std::int32_t iMIFVersion = 0;
    QString CurrentMIFLine;
    QString CurrentMIDLine;
    std::unique_ptr<TAtlasPen> aPen;
    std::unique_ptr<TAtlasBrush> aBrush;
    std::unique_ptr<TAtlasFont> aFont;
    std::unique_ptr<TAtlasFont> aTitleFont;
};

void RegisterAtlasMIFReader();
