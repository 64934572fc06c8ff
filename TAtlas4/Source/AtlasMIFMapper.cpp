/*
 * Reads a MIF text file and its MID companion as a map object source, indexing byte offsets so
 * that objects can be loaded again on demand. Opening takes the index from a cache file or builds
 * it by mapping, which depends on ReadHeader, MapNextObject and LoadObject sharing CurrentMIFLine:
 * each leaves there the line the next step begins with. The first load of an object also reads its
 * style clauses into the shared pen, brush and fonts and finds or adds a matching presenter. Those
 * style objects keep their values from one object to the next until a clause or a reset changes
 * them. Closing drops objects, index and files together.
 */
#include "AtlasMIFMapper.h"

#include "AtlasFileNames.h"
#include "AtlasMIFStyles.h"
#include "AtlasPresenters.h"
#include "SaveFile.h"

#include <QBuffer>
#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace {

// First word of the cache file. ReadMetaDataCache takes a file that begins with another word as
// foreign, and InternalOpen then leaves it unwritten.
constexpr std::uint16_t kMetaDataMagic = 259;
// Bytes one index item takes in the cache: two 32-bit integers, the MIF offset and the MID
// position. It must change together with the item loops in SaveMetaData and ReadMetaDataCache.
constexpr std::int64_t kMetaDataItemSize = 8;
constexpr std::int32_t kMIFBufferSize = 16384;
// Items by which the index's capacity grows when it is full.
constexpr std::int32_t kIndexGrowth = 64;
// The shortest point line, "0 0" and its line end.
constexpr std::int32_t kPointLineBytes = 4;
// The shortest section: its count line and one point line.
constexpr std::int32_t kSectionBytes = 2 + kPointLineBytes;

// Runs the registration during static initialization; the variable exists to give that call an
// initializer to run in.
[[maybe_unused]] const bool gRegistered = (RegisterAtlasMIFReader(), true);

// Splits at runs of blanks and tabs. Empty parts are dropped, so an indented line still has its
// keyword as token 1. Quotes have no meaning here: a quoted text with blanks in it falls into
// several tokens.
QStringList Tokens(const QString &ALine)
{
    static const QRegularExpression blanks(QStringLiteral("[ \t]+"));
    return ALine.split(blanks, Qt::SkipEmptyParts);
}

// Token ANumber counted from 1, empty when the line has fewer.
QString Token(const QStringList &ATokens, qsizetype ANumber)
{
    return ANumber >= 1 && ANumber <= ATokens.size() ? ATokens.at(ANumber - 1) : QString();
}

// A prefix test rather than a token comparison, so that a clause written without a blank, such as
// "Pen(1,2,0)", is still recognised.
bool StartsWithKeyword(const QString &ALine, const char *AKeyword)
{
    return ALine.trimmed().startsWith(QLatin1String(AKeyword), Qt::CaseInsensitive);
}

// The keywords that begin a mapped object. They must agree with the cases in LoadObject: a keyword
// accepted here but not handled there would get an index entry that loads as null.
bool IsObjectKeyword(const QString &AToken)
{
    const QString token = AToken.toLower();
    return token == QLatin1String("point") || token == QLatin1String("region") || token == QLatin1String("line")
           || token == QLatin1String("pline") || token == QLatin1String("text");
}

} // namespace

void RegisterAtlasMIFReader()
{
    RegisterGlobeClass<TAtlasMIFReader, TAtlasObjectSource, TCustomAtlas4 *>(QStringLiteral("TAtlasMIFReader"));
}

TAtlasMIFReader::TAtlasMIFReader(TCustomAtlas4 *AParentGlobe) : TAtlasFileReader(AParentGlobe)
{}

TAtlasMIFReader::~TAtlasMIFReader()
{
    // Closing here, while this class still exists, releases the files.
    SetActive(false);
}

// Always throws. The offset is the start of the line read last from the MIF file, or 0 while no
// file is open.
void TAtlasMIFReader::Damaged(const QString &AWhat) const
{
    const std::int64_t offset = FMIFReader ? FMIFReader->LineStartPosition() : 0;
    throw EAtlasException(
        QStringLiteral("Invalid MIF file %1 at offset %2: %3").arg(FileName()).arg(offset).arg(AWhat));
}

// Returns false without raising when there is no file to read. The style objects are made before
// mapping because the clause readers write into them. Any exception after that releases everything
// acquired so far and is passed on, so a failed open leaves no half-built index behind.
bool TAtlasMIFReader::InternalOpen()
{
    const QString file = FileName();
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return false;
    aPen = std::make_unique<TAtlasPen>();
    aBrush = std::make_unique<TAtlasBrush>();
    aFont = std::make_unique<TAtlasFont>();
    aTitleFont = std::make_unique<TAtlasFont>();
    FMIDColumnNames.clear();
    SetName(QFileInfo(file).fileName());
    try {
        // The cache is read before the data files are opened, but can be checked against them only
        // afterwards, since IndexMatchesFiles needs the sizes from both readers.
        TCacheState cache = ReadMetaDataCache();
        FMIFReader = std::make_unique<TAtlasTextReader>(file);
        const QString mid = FindCompanionFile(file, QStringLiteral("mid"));
        // An empty .MID file counts as none, so objects get their default titles instead of empty
        // ones.
        if (!mid.isEmpty() && QFileInfo(mid).size() > 0)
            FMIDReader = std::make_unique<TAtlasTextReader>(mid);
        if (cache == TCacheState::csLoaded && !IndexMatchesFiles()) {
            // A cache that does not fit the files it describes is stale.
            SetCount(0);
            FDataItems.clear();
            cache = TCacheState::csStale;
        }
        if (cache != TCacheState::csLoaded) {
            MapDataFile(FMIFReader->DataStream());
            // Someone else's file under the cache's name is left alone.
            if (cache != TCacheState::csForeign)
                SaveMetaData();
        }
    } catch (...) {
        ReleaseFiles();
        throw;
    }
    return TAtlasFileReader::InternalOpen();
}

// Writes the cache if none exists by now. This has to come before ReleaseFiles, which empties the
// objects and the index that SaveMetaData writes. An existing file under the cache's name is not
// touched here, whoever wrote it.
bool TAtlasMIFReader::InternalClose()
{
    if (!Name().isEmpty() && FMIFReader) {
        const QString cache = MetaDataFilename(FileName());
        if (!cache.isEmpty() && !QFileInfo::exists(cache))
            SaveMetaData();
    }
    ReleaseFiles();
    return TAtlasFileReader::InternalClose();
}

// Objects and index go together, as SaveMetaData reads one index item for each object. Calling it
// again, or after an open that failed halfway, does no harm because each step accepts an already
// empty member.
void TAtlasMIFReader::ReleaseFiles()
{
    SetCount(0);
    FDataItems.clear();
    FMIDColumnNames.clear();
    FMIFReader.reset();
    FMIDReader.reset();
    aPen.reset();
    aBrush.reset();
    aFont.reset();
    aTitleFont.reset();
}

// Advances to the next line with visible text and makes it current. At the end of the file the
// result may be blank, so callers must cope with a line that has no keyword.
QString TAtlasMIFReader::ReadNonEmptyLine()
{
    QString line = FMIFReader->ReadLn();
    while (line.trimmed().isEmpty() && !FMIFReader->EOT())
        line = FMIFReader->ReadLn();
    CurrentMIFLine = line;
    return line;
}

// Reads up to and including the "Data" line, which stays current; MapNextObject skips it because
// it is no object keyword. The device parameter is unused, as the lines come from FMIFReader.
bool TAtlasMIFReader::ReadHeader(QIODevice &)
{
    // A tab holds unless the header has its own Delimiter line. Columns and index start empty so
    // that a repeated mapping does not append to old ones.
    FMIDDelimiter = QStringLiteral("\t");
    FMIDColumnNames.clear();
    FDataItems.clear();
    FMIFReader->SetTextBufferSize(kMIFBufferSize);
    bool inColumns = false;
    while (!FMIFReader->EOT()) {
        const QString line = ReadNonEmptyLine();
        const QStringList tokens = Tokens(line);
        const QString keyword = Token(tokens, 1);
        if (keyword.isEmpty())
            continue;
        // Tested before the column case: once inside the column list every other line is taken as
        // a column, and "Data" would become one too.
        if (keyword.compare(QLatin1String("Data"), Qt::CaseInsensitive) == 0)
            break;
        if (inColumns) {
            // Stored as name=type, so the line "City Char(20)" becomes "City=Char(20)".
            FMIDColumnNames.append(keyword + QLatin1Char('=') + Token(tokens, 2));
        } else if (keyword.compare(QLatin1String("Version"), Qt::CaseInsensitive) == 0) {
            iMIFVersion = ClauseInteger(Token(tokens, 2));
        } else if (keyword.compare(QLatin1String("Delimiter"), Qt::CaseInsensitive) == 0) {
            // The token still has its quotes, and the character after the opening one is taken:
            // from "," in quotes, three characters long, position 1 gives the comma.
            const QString quoted = Token(tokens, 2);
            if (quoted.size() < 2)
                Damaged(QStringLiteral("the delimiter line \"%1\" names no character").arg(line.trimmed()));
            FMIDDelimiter = quoted.mid(1, 1);
        } else if (keyword.compare(QLatin1String("CoordSys"), Qt::CaseInsensitive) == 0) {
            FMIFCoordSys = line;
        } else if (keyword.compare(QLatin1String("Columns"), Qt::CaseInsensitive) == 0) {
            inColumns = true;
        }
    }
    // Accepts a line such as "CoordSys Earth Projection 1, 0". The split is at blanks, so the
    // fourth token keeps its comma and is compared as "1,". Coordinates can then be read as plain
    // degrees without reprojection.
    const QStringList coordSys = Tokens(FMIFCoordSys);
    if (Token(coordSys, 2).compare(QLatin1String("Earth"), Qt::CaseInsensitive) != 0
        || Token(coordSys, 3).compare(QLatin1String("Projection"), Qt::CaseInsensitive) != 0
        || Token(coordSys, 4).compare(QLatin1String("1,"), Qt::CaseInsensitive) != 0)
        throw EAtlasException(QStringLiteral("MIF Import only supports Lat/Long tables."));
    return true;
}

// Finds the next object's first line and records where it and its .MID line start. Lines that
// begin no known object, such as leftover style clauses, are skipped. Returns false when the file
// ends before another object is found.
bool TAtlasMIFReader::MapNextObject(QIODevice &, std::int32_t AIndex)
{
    // The object loaded last left the next object's first line current.
    while (!IsObjectKeyword(Token(Tokens(CurrentMIFLine), 1))) {
        if (FMIFReader->EOT())
            return false;
        ReadNonEmptyLine();
    }
    if (FDataItems.size() == FDataItems.capacity())
        FDataItems.reserve(FDataItems.size() + kIndexGrowth);
    // Taken before the .MID line is read, because LoadObject returns to this position to read that
    // same line again.
    const std::int64_t midPosition = FMIDReader ? FMIDReader->Position() : 0;
    FDataItems.resize(static_cast<std::size_t>(AIndex) + 1);
    FDataItems[static_cast<std::size_t>(AIndex)] = {static_cast<std::int32_t>(midPosition),
                                                    static_cast<std::int32_t>(FMIFReader->LineStartPosition())};
    // Moves past this object's line so that the next object gets the following one. A .MID file
    // with too few lines is accepted; the remaining objects then share its end position.
    if (FMIDReader && !FMIDReader->EOT())
        CurrentMIDLine = FMIDReader->ReadLn();
    return true;
}

// AX is the longitude and AY the latitude, both in decimal degrees. Text that is no number and
// values outside the globe raise different exceptions; both are turned into Damaged, which adds
// the file and offset. As Damaged throws, no path leaves here without a point.
TPointLL TAtlasMIFReader::ReadPoint(const QString &AX, const QString &AY)
{
    try {
        return DDToPointLL(StrToExtended(AX), StrToExtended(AY));
    } catch (const EAtlasException &error) {
        Damaged(QString::fromUtf8(error.what()));
    } catch (const EMathError &error) {
        Damaged(
            QStringLiteral("the point %1 %2 lies outside the globe (%3)").arg(AX, AY, QString::fromUtf8(error.what())));
    }
}

// Reads straight from the file without changing CurrentMIFLine, which keeps the object's own line
// until the geometry is done and ReadNonEmptyLine moves on.
TPointLL TAtlasMIFReader::ReadPointLine()
{
    const QStringList tokens = Tokens(FMIFReader->ReadLn());
    return ReadPoint(Token(tokens, 1), Token(tokens, 2));
}

// Checks a count from the file against the bytes left before anything is sized by it, so a damaged
// number cannot ask for a huge chain. AMinimumBytes is the least one item can occupy. Ten points
// of 4 bytes need 40, so 39 bytes left are enough, since the last line end may be missing, while
// 38 are refused.
std::int32_t TAtlasMIFReader::ReadCount(const QString &AText, std::int32_t AMinimumBytes, const QString &AWhat)
{
    bool ok = false;
    const std::int64_t count = AText.toLongLong(&ok);
    const std::int64_t left = FMIFReader->Size() - FMIFReader->Position();
    // The last line of the file may go without its line end.
    if (!ok || count < 0 || count * AMinimumBytes > left + 1)
        Damaged(QStringLiteral("%1 \"%2\" does not fit the %3 bytes left").arg(AWhat, AText).arg(left));
    return static_cast<std::int32_t>(count);
}

void TAtlasMIFReader::ReadChain(TGeoDataObject &AObject, std::int32_t AChain, std::int32_t APoints)
{
    TPointStore &chain = AObject.Chains().GetChain(AChain);
    chain.SetCount(APoints);
    for (std::int32_t i = 0; i < APoints; ++i)
        chain.PutLL(i, ReadPointLine());
}

// Each chain is preceded by a line with its own point count, which is checked against what is left
// at that moment, after the earlier chains have been read.
void TAtlasMIFReader::ReadCountedChains(TGeoDataObject &AObject, std::int32_t AChains)
{
    for (std::int32_t k = 0; k < AChains; ++k) {
        const QString countLine = FMIFReader->ReadLn().trimmed();
        ReadChain(AObject, k, ReadCount(countLine, kPointLineBytes, QStringLiteral("the number of points")));
    }
}

// The whole .MID line becomes the title, not one column of it. The default applies only when there
// is no .MID file; an object past the end of an existing one gets an empty title.
QString TAtlasMIFReader::NextMIDTitle(const QString &ADefault)
{
    return FMIDReader ? CurrentMIDLine : ADefault;
}

// Repositions both files from the index, so objects can be loaded in any order. Returns null for a
// bad index or while the files are closed. With ANewObject true the reader also goes through the
// style clauses, sets the presenter and leaves the following line current, as MapNextObject needs;
// otherwise only geometry and title are read.
std::unique_ptr<TAtlasObject> TAtlasMIFReader::LoadObject(std::int32_t AIndex, bool ANewObject)
{
    if (!FMIFReader || AIndex < 0 || static_cast<std::size_t>(AIndex) >= FDataItems.size())
        return nullptr;
    const TMIFDataItem &item = FDataItems[static_cast<std::size_t>(AIndex)];
    FMIFReader->SetPosition(item.MIFOffset);
    // Every object has its own .MID line, read again on every load so that
    // the reader stays on the next object's line whatever kind this one is.
    CurrentMIDLine.clear();
    if (FMIDReader) {
        FMIDReader->SetPosition(item.MIDPosition);
        if (!FMIDReader->EOT())
            CurrentMIDLine = FMIDReader->ReadLn();
    }
    const QStringList tokens = Tokens(ReadNonEmptyLine());
    const QString keyword = Token(tokens, 1).toLower();
    if (keyword == QLatin1String("point"))
        return ReadPointObject(tokens, ANewObject);
    if (keyword == QLatin1String("line"))
        return ReadLineObject(tokens, ANewObject);
    if (keyword == QLatin1String("pline"))
        return ReadPlineObject(tokens, ANewObject);
    if (keyword == QLatin1String("region"))
        return ReadRegionObject(tokens, ANewObject);
    if (keyword == QLatin1String("text"))
        return ReadTextObject(ANewObject);
    return nullptr;
}

// Unlike lines and regions, a point without a .MID file has an empty title, because CurrentMIDLine
// is used directly. Its presenter is matched with no title font.
std::unique_ptr<TAtlasObject> TAtlasMIFReader::ReadPointObject(const QStringList &ATokens, bool ANewObject)
{
    auto object = std::make_unique<TGeoDataObject>(this);
    object->SetCentroid(ReadPoint(Token(ATokens, 2), Token(ATokens, 3)));
    object->SetTitle(CurrentMIDLine);
    if (ANewObject) {
        ReadNonEmptyLine();
        object->SetPresenterID(MatchPointPresenter(nullptr));
    }
    return object;
}

// Both end points stand on the keyword line, as in "Line x1 y1 x2 y2", so there is no count to
// read.
std::unique_ptr<TAtlasObject> TAtlasMIFReader::ReadLineObject(const QStringList &ATokens, bool ANewObject)
{
    auto object = std::make_unique<TGeoDataObject>(this);
    TPointStore &chain = object->Chains().GetChain(0);
    chain.SetCount(2);
    chain.PutLL(0, ReadPoint(Token(ATokens, 2), Token(ATokens, 3)));
    chain.PutLL(1, ReadPoint(Token(ATokens, 4), Token(ATokens, 5)));
    object->SetTitle(NextMIDTitle(QStringLiteral("New Polyline")));
    if (ANewObject) {
        ReadNonEmptyLine();
        if (StartsWithKeyword(CurrentMIFLine, "Pen"))
            TakePenClause();
        object->SetPresenterID(MatchPolyPresenter<TPolylinePresenter>());
    }
    return object;
}

// The point count can stand in three places. Version 1 files have it after the keyword. Later ones
// have it there too, or alone on the next line when nothing follows the keyword, or use "Pline
// Multiple 2", where 2 is the number of sections and each section starts with its own count.
std::unique_ptr<TAtlasObject> TAtlasMIFReader::ReadPlineObject(const QStringList &ATokens, bool ANewObject)
{
    auto object = std::make_unique<TGeoDataObject>(this);
    const QString second = Token(ATokens, 2);
    if (iMIFVersion == 1) {
        ReadChain(*object, 0, ReadCount(second, kPointLineBytes, QStringLiteral("the number of points")));
    } else if (second.isEmpty()) {
        const QString countLine = FMIFReader->ReadLn().trimmed();
        ReadChain(*object, 0, ReadCount(countLine, kPointLineBytes, QStringLiteral("the number of points")));
    } else if (second.compare(QLatin1String("Multiple"), Qt::CaseInsensitive) != 0) {
        ReadChain(*object, 0, ReadCount(second, kPointLineBytes, QStringLiteral("the number of points")));
    } else {
        ReadCountedChains(*object,
                          ReadCount(Token(ATokens, 3), kSectionBytes, QStringLiteral("the number of sections")));
    }
    object->SetTitle(NextMIDTitle(QStringLiteral("New Polyline")));
    if (ANewObject) {
        ReadNonEmptyLine();
        // Pen and Smooth are taken in either order. Each branch moves to a new line, which is what
        // ends the loop; the first line that is neither stays current for MapNextObject.
        for (;;) {
            if (StartsWithKeyword(CurrentMIFLine, "Pen"))
                TakePenClause();
            else if (StartsWithKeyword(CurrentMIFLine, "Smooth"))
                ReadNonEmptyLine();
            else
                break;
        }
        // The brush takes part in the presenter match. Without this reset a polyline would carry
        // the brush of a region read before it, and equal polylines would end up with different
        // presenters.
        aBrush->Define(clBlack, TAtlasBrushStyle::bsSolid);
        object->SetPresenterID(MatchPolyPresenter<TPolylinePresenter>());
    }
    return object;
}

// The number after the keyword counts polygons, and each becomes one chain of the same closed
// object. A Center line is skipped, as the object keeps no value from it.
std::unique_ptr<TAtlasObject> TAtlasMIFReader::ReadRegionObject(const QStringList &ATokens, bool ANewObject)
{
    auto object = std::make_unique<TGeoDataObject>(this);
    ReadCountedChains(*object, ReadCount(Token(ATokens, 2), kSectionBytes, QStringLiteral("the number of polygons")));
    object->SetClosed(true);
    object->SetTitle(NextMIDTitle(QStringLiteral("New Polygon")));
    if (ANewObject) {
        ReadNonEmptyLine();
        for (;;) {
            if (StartsWithKeyword(CurrentMIFLine, "Pen"))
                TakePenClause();
            else if (StartsWithKeyword(CurrentMIFLine, "Brush"))
                TakeBrushClause();
            else if (StartsWithKeyword(CurrentMIFLine, "Center"))
                ReadNonEmptyLine();
            else
                break;
        }
        object->SetPresenterID(MatchPolyPresenter<TPolygonPresenter>());
    }
    return object;
}

// The text itself is the title, so the .MID line is not used for it. The string and the box stand
// on the two lines after the keyword.
std::unique_ptr<TAtlasObject> TAtlasMIFReader::ReadTextObject(bool ANewObject)
{
    auto object = std::make_unique<TGeoDataObject>(this);
    QString text = FMIFReader->ReadLn().trimmed();
    text.remove(QLatin1Char('"'));
    // A line break is written in the file as a backslash and an n, two characters; titles have one
    // line, so it becomes a blank.
    text.replace(QLatin1String("\\n"), QLatin1String(" "));
    object->SetTitle(text);
    // Two opposite corners on one line. The first is where the text is placed; the second serves
    // only to give the height.
    const QStringList box = Tokens(FMIFReader->ReadLn());
    const TPointLL first = ReadPoint(Token(box, 1), Token(box, 2));
    const TPointLL second = ReadPoint(Token(box, 3), Token(box, 4));
    object->SetCentroid(first);
    if (ANewObject) {
        ReadNonEmptyLine();
        if (StartsWithKeyword(CurrentMIFLine, "Font"))
            TakeFontClause();
        // The box's height is the text's height on the ground.
        const long double height = std::abs(static_cast<long double>(second.iLatY) - first.iLatY);
        // Must follow TakeFontClause, whose Define call sets the size from the clause and would
        // overwrite this one. The latitude difference in globe units is divided by the units in a
        // metre: a box 0.001 degrees high comes to about 111 metres.
        aTitleFont->SetFontUnit(TAtlasUnitTypes::Meter);
        aTitleFont->SetFontSize(
            static_cast<std::int32_t>(std::lround(height / GlobeUnitsPerUnit(TAtlasUnitTypes::Meter))));
        // Fixed values for the mark's pen, brush and font, so that texts differ in presenter only
        // by their title font and not by the styles of whatever object came before.
        aPen->Define(clBlack, TPenStyle::psSolid, 1, TAtlasUnitTypes::Pixel);
        aBrush->Define(clBlack, TAtlasBrushStyle::bsSolid);
        aFont->Define(QStringLiteral("Arial"), clBlack, 9, TAtlasUnitTypes::Pixel, 0, {});
        object->SetPresenterID(MatchPointPresenter(aTitleFont.get()));
    }
    return object;
}

// Returns the ID of a presenter with the current styles, adding one if none matches. What is set
// on a new presenter must equal what FindMatch is asked for, or the next object with the same
// style would fail to find it and add another. A null ATitleFont leaves the new presenter's title
// font as constructed.
std::int32_t TAtlasMIFReader::MatchPointPresenter(const TAtlasFont *ATitleFont)
{
    constexpr std::int32_t kMarkSize = 6;
    const std::int32_t id =
        TPointPresenter::FindMatch(Presenters(), aPen.get(), aBrush.get(), aFont.get(), ATitleFont,
                                   TPointPresenterType::ppCircle, TAtlasUnitTypes::Pixel, kMarkSize, QString());
    if (id != 0)
        return id;
    // Made with ID 0, which FindMatch uses for "none"; the ID given to the object is the one Add
    // returns.
    auto presenter = std::make_unique<TPointPresenter>(&Globe(), 0);
    presenter->PointPen().Assign(*aPen);
    presenter->PointBrush().Assign(*aBrush);
    presenter->PointFont().Assign(*aFont);
    if (ATitleFont != nullptr)
        presenter->TitleFont().Assign(*ATitleFont);
    presenter->SetPointType(TPointPresenterType::ppCircle);
    presenter->SetPointUnit(TAtlasUnitTypes::Pixel);
    presenter->SetPointSize(kMarkSize);
    return Presenters().Add(std::move(presenter));
}

// The class is part of the match, so a polyline and a polygon with the same pen and brush still
// get separate presenters.
template <class TPresenterClass>
std::int32_t TAtlasMIFReader::MatchPolyPresenter()
{
    const std::int32_t id = TPolyPresenter::FindMatch<TPresenterClass>(Presenters(), aPen.get(), aBrush.get(), nullptr);
    if (id != 0)
        return id;
    auto presenter = std::make_unique<TPresenterClass>(&Globe(), 0);
    presenter->PolyPen().Assign(*aPen);
    presenter->PolyBrush().Assign(*aBrush);
    return Presenters().Add(std::move(presenter));
}

// Returns the comma-separated values between the first opening and the last closing parenthesis:
// "Pen (1,2,0)" gives "1", "2" and "0". Values are not trimmed and quotes are kept, so callers
// clean them up. A missing parenthesis has index -1 and is caught by the same test.
QStringList TAtlasMIFReader::ClauseValues(const QString &ALine) const
{
    const QString line = ALine.trimmed();
    const qsizetype open = line.indexOf(QLatin1Char('('));
    const qsizetype close = line.lastIndexOf(QLatin1Char(')'));
    if (open < 0 || close < open)
        Damaged(QStringLiteral("the clause \"%1\" has no values in parentheses").arg(line));
    return line.mid(open + 1, close - open - 1).split(QLatin1Char(','));
}

std::int32_t TAtlasMIFReader::ClauseInteger(const QString &AText) const
{
    bool ok = false;
    const std::int32_t value = AText.trimmed().toInt(&ok);
    if (!ok)
        Damaged(QStringLiteral("\"%1\" is not a valid integer value").arg(AText.trimmed()));
    return value;
}

// Expects the Pen line to be current and moves past it at the end. The callers' loops rely on that
// step; without it they would meet the same clause again forever.
bool TAtlasMIFReader::TakePenClause()
{
    const QStringList values = ClauseValues(CurrentMIFLine);
    if (values.size() < 3)
        Damaged(QStringLiteral("the pen clause \"%1\" needs width, pattern and colour").arg(CurrentMIFLine.trimmed()));
    bool isNumber = false;
    const std::int32_t width = values.at(0).trimmed().toInt(&isNumber);
    const TPenStyle style = MIFPenPatternToStyle(ClauseInteger(values.at(1)));
    TColor color = clBlack;
    try {
        color = MIFColorToColor(ClauseInteger(values.at(2)));
    } catch (const EAtlasException &error) {
        Damaged(QString::fromUtf8(error.what()));
    }
    // A width that is not a plain integer does not make the file damaged; it is drawn one pixel
    // wide.
    aPen->Define(color, style, isNumber ? width : 1, TAtlasUnitTypes::Pixel);
    ReadNonEmptyLine();
    return true;
}

// Pattern and foreground colour are required, and a third value, when present, is the background
// colour. Like TakePenClause it leaves the line after the clause current.
bool TAtlasMIFReader::TakeBrushClause()
{
    const QStringList values = ClauseValues(CurrentMIFLine);
    if (values.size() < 2)
        Damaged(QStringLiteral("the brush clause \"%1\" needs pattern and colour").arg(CurrentMIFLine.trimmed()));
    try {
        const TAtlasBrushStyle style = MIFBrushPatternToStyle(ClauseInteger(values.at(0)));
        aBrush->Define(MIFColorToColor(ClauseInteger(values.at(1))), style);
        if (values.size() > 2)
            aBrush->SetBrushBkColor(MIFColorToColor(ClauseInteger(values.at(2))));
    } catch (const EAtlasException &error) {
        Damaged(QString::fromUtf8(error.what()));
    }
    ReadNonEmptyLine();
    return true;
}

// Fills the title font from name, size and colour; the style value is not used. It then takes the
// lines that belong to the font and stops at the first other one, which stays current. A blank
// line at the end of the file has no keyword and so ends the loop too.
void TAtlasMIFReader::TakeFontClause()
{
    const QStringList values = ClauseValues(CurrentMIFLine);
    if (values.size() < 4)
        Damaged(
            QStringLiteral("the font clause \"%1\" needs name, style, size and colour").arg(CurrentMIFLine.trimmed()));
    QString name = values.at(0).trimmed();
    name.remove(QLatin1Char('"'));
    const std::int32_t size = ClauseInteger(values.at(2));
    TColor color = clBlack;
    try {
        color = MIFColorToColor(ClauseInteger(values.at(3)));
    } catch (const EAtlasException &error) {
        Damaged(QString::fromUtf8(error.what()));
    }
    aTitleFont->Define(name, color, size, aTitleFont->FontUnit(), 0, {});
    for (;;) {
        const QStringList tokens = Tokens(ReadNonEmptyLine());
        const QString keyword = Token(tokens, 1);
        if (keyword.compare(QLatin1String("Angle"), Qt::CaseInsensitive) == 0) {
            long double angle = 0;
            try {
                angle = StrToExtended(Token(tokens, 2));
            } catch (const EAtlasException &error) {
                Damaged(QString::fromUtf8(error.what()));
            }
            // The finite test is needed on its own because NaN is not greater than 3600. The bound
            // also keeps the rounded and multiplied value well inside 32 bits.
            if (!std::isfinite(angle) || std::abs(angle) > 3600)
                Damaged(QStringLiteral("the text angle %1 is out of range").arg(Token(tokens, 2)));
            // Rounded to whole degrees first and then multiplied by ten, so 45.4 is stored as 450.
            aTitleFont->SetFontAngle(static_cast<std::int32_t>(std::lround(angle)) * 10);
        } else if (keyword.compare(QLatin1String("Spacing"), Qt::CaseInsensitive) != 0
                   && keyword.compare(QLatin1String("justify"), Qt::CaseInsensitive) != 0
                   && keyword.compare(QLatin1String("Label"), Qt::CaseInsensitive) != 0) {
            return;
        }
    }
}

// Writes the header values and the index after the objects. ReadMetaDataCache reads the fields
// back in exactly this order, so both must be changed together. The contents are built in memory
// first and handed over in one piece.
void TAtlasMIFReader::SaveMetaData()
{
    const QString name = MetaDataFilename(FileName());
    if (name.isEmpty())
        return;
    auto buffer = std::make_unique<QBuffer>();
    buffer->open(QIODevice::WriteOnly);
    // The writer takes over the buffer, but the object itself does not move, so this reference
    // stays valid for as long as the writer lives.
    QBuffer &bytes = *buffer;
    TAtlasStreamWriter writer(std::move(buffer));
    writer.WriteWord(kMetaDataMagic);
    WriteMetaData(writer);
    writer.WriteInteger(iMIFVersion);
    writer.WriteInteger(FTitleColumn);
    writer.WriteShortString(FMIDDelimiter);
    writer.WriteShortString(FMIFCoordSys);
    writer.WriteInteger(FMIDColumnNames.size());
    for (const QString &column : FMIDColumnNames)
        writer.WriteShortString(column);
    writer.WriteInteger(Count());
    for (std::int32_t i = 0; i < Count(); ++i) {
        writer.WriteInteger(FDataItems[static_cast<std::size_t>(i)].MIFOffset);
        writer.WriteInteger(FDataItems[static_cast<std::size_t>(i)].MIDPosition);
    }
    CommitMetaDataCache(name, bytes.data());
}

void TAtlasMIFReader::LoadMetaData()
{
    ReadMetaDataCache();
}

// Tells InternalOpen what to do next: absent and stale lead to mapping and a new cache, foreign to
// mapping without writing, loaded to using the index. A cache older than the MIF file is stale,
// while equal times count as current.
TAtlasMIFReader::TCacheState TAtlasMIFReader::ReadMetaDataCache()
{
    const QString name = MetaDataFilename(FileName());
    if (name.isEmpty() || !QFileInfo(name).isFile())
        return TCacheState::csAbsent;
    const QDateTime cacheTime = QFileInfo(name).lastModified();
    const QDateTime fileTime = QFileInfo(FileName()).lastModified();
    if (cacheTime.isValid() && fileTime.isValid() && cacheTime < fileTime)
        return TCacheState::csStale;
    const std::optional<QByteArray> contents = plat::ReadWhole(name);
    if (!contents)
        return TCacheState::csForeign;
    QBuffer buffer;
    buffer.setData(*contents);
    buffer.open(QIODevice::ReadOnly);
    TAtlasStreamReader reader(buffer);
    try {
        if (reader.ReadWord() != kMetaDataMagic)
            return TCacheState::csForeign;
        ReadMetaData(reader);
        const std::int32_t version = reader.ReadInteger();
        const std::int32_t titleColumn = reader.ReadInteger();
        const QString delimiter = reader.ReadShortString();
        const QString coordSys = reader.ReadShortString();
        const std::int32_t columns = reader.ReadInteger();
        // Each name takes at least one byte, so a damaged count is refused before the loop starts.
        reader.RequireAvailable(columns, 1, "column names");
        QStringList columnNames;
        for (std::int32_t i = 0; i < columns; ++i)
            columnNames.append(reader.ReadShortString());
        const std::int32_t items = reader.ReadInteger();
        // Objects and index are addressed by the same number, so their counts have to agree before
        // the index is accepted.
        if (items != Count())
            throw EAtlasException(QStringLiteral("the index does not match the objects"));
        // Checked before the vector is sized: 1000 items need 8000 bytes still to be there.
        reader.RequireAvailable(items, kMetaDataItemSize, "index items");
        std::vector<TMIFDataItem> index(static_cast<std::size_t>(items));
        for (TMIFDataItem &item : index) {
            item.MIFOffset = reader.ReadInteger();
            item.MIDPosition = reader.ReadInteger();
        }
        // Set only after everything was read, so a damaged cache leaves these fields as they were.
        // They stand in for ReadHeader, which is not run when the cache is used; ReadPlineObject,
        // for one, depends on the version. ReadMetaData has already filled in objects by then,
        // which is why the handler below clears them.
        iMIFVersion = version;
        FTitleColumn = titleColumn;
        FMIDDelimiter = delimiter;
        FMIFCoordSys = coordSys;
        FMIDColumnNames = columnNames;
        FDataItems = std::move(index);
    } catch (const EAtlasException &) {
        // A damaged cache of ours is rebuilt from the files.
        SetCount(0);
        FDataItems.clear();
        return TCacheState::csStale;
    }
    return TCacheState::csLoaded;
}

// An object must start inside the MIF file, but a .MID position may equal the file's size, since
// MapNextObject records that for objects after the last line. Without a .MID file the size counts
// as 0, so an index with positions beyond 0 is rejected and built anew.
bool TAtlasMIFReader::IndexMatchesFiles() const
{
    const std::int64_t mifSize = FMIFReader->Size();
    const std::int64_t midSize = FMIDReader ? FMIDReader->Size() : 0;
    for (const TMIFDataItem &item : FDataItems) {
        if (item.MIFOffset < 0 || item.MIFOffset >= mifSize || item.MIDPosition < 0 || item.MIDPosition > midSize)
            return false;
    }
    return true;
}

// Attributes that are missing keep the current coordinate system and delimiter, while a missing
// title column becomes 0. The column is read as 64 bits and checked before narrowing, so a bad
// value raises before the reader is activated. Activation comes last because opening may replace
// these values with those of the header or the cache.
void TAtlasMIFReader::LoadEnvironment(const AtlasXML_Element *AElement)
{
    if (AElement == nullptr)
        return;
    TAtlasFileReader::LoadEnvironment(AElement);
    FMIFCoordSys = AElement->AttributeByName(QStringLiteral("MIFCoordSys"), FMIFCoordSys);
    FMIDDelimiter = AElement->AttributeByName(QStringLiteral("MIDDelimiter"), FMIDDelimiter);
    const std::int64_t column = AElement->IntAttributeByName(QStringLiteral("TitleColumn"), 0);
    if (column < std::numeric_limits<std::int32_t>::min() || column > std::numeric_limits<std::int32_t>::max())
        throw EAtlasException(QStringLiteral("Environment value %1 of TitleColumn is out of range").arg(column));
    FTitleColumn = static_cast<std::int32_t>(column);
    SetActive(true);
}

// Writes the same three attributes that LoadEnvironment reads, added to the element made by the
// base class.
std::unique_ptr<AtlasXML_Element> TAtlasMIFReader::SaveEnvironment()
{
    auto element = TAtlasFileReader::SaveEnvironment();
    element->AddAttribute(QStringLiteral("MIFCoordSys"), FMIFCoordSys);
    element->AddAttribute(QStringLiteral("MIDDelimiter"), FMIDDelimiter);
    element->AddIntAttribute(QStringLiteral("TitleColumn"), FTitleColumn);
    return element;
}
