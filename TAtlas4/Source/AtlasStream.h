#pragma once

// The byte encoding shared by every stream the map engine reads or writes:
// LYR layer files, the metadata caches of object sources and the records of
// presenters, pens, brushes, fonts and map objects inside them. All values
// are little-endian; texts are length-prefixed in the system ANSI code page.
//
// Every read is bounded: a stream that ends inside a value raises
// EAtlasException instead of yielding whatever the buffer held.

#include "AtlasRoot.h"

#include <QIODevice>

#include <cstdint>
#include <memory>

// Flags of an object record; bits 2, 3, 4 and 6 describe how a chain is
// encoded (the chain flags).
enum TAtlasObjectFlag : std::uint16_t {
    ofTitle = 1u << 0,
    ofID = 1u << 1,
    ofHeight = 1u << 2,
    of16Bit = 1u << 3,
    ofCompressed = 1u << 4,
    ofSingle = 1u << 5,
    ofLongCount = 1u << 6,
    ofZoomMinMax = 1u << 7,
    ofClosed = 1u << 8,
    ofGreatCircle = 1u << 9,
    ofMultiRing = 1u << 10,
    ofGUID = 1u << 11,
};
Q_DECLARE_FLAGS(TAtlasObjectFlags, TAtlasObjectFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TAtlasObjectFlags)

inline constexpr TAtlasObjectFlags kChainFlags = TAtlasObjectFlags(ofHeight) | of16Bit | ofCompressed | ofLongCount;

// The revision of presenter, pen, brush and font records being read; the
// process starts at 0, and writers always write this revision.
inline constexpr std::uint16_t kCurrentStreamVersion = 0x405;
std::uint16_t StreamVersion();
void SetStreamVersion(std::uint16_t AVersion);

// Reads from a stream it does not own.
class TAtlasStreamReader : public TAtlasRoot
{
public:
    explicit TAtlasStreamReader(QIODevice &AStream) : FDataStream(AStream) {}

    QString ClassName() const override { return QStringLiteral("TAtlasStreamReader"); }
    QIODevice &DataStream() const { return FDataStream; }
    // Bytes left before the end of the stream.
    std::int64_t Remaining() const;
    // Raises EAtlasException unless AItems items of AItemSize bytes can still
    // follow, so that no count read from a file sizes memory unchecked.
    void RequireAvailable(std::int64_t AItems, std::int64_t AItemSize, const char *AWhat) const;

    // Every other read goes through this one; raises at the end of the stream.
    virtual void ReadData(void *ABuffer, std::int64_t ACount);
    virtual void ReadBuffer(void *ABuffer, std::int64_t ASize);
    virtual bool ReadBoolean();
    virtual long double ReadDouble();
    virtual std::uint16_t ReadWord();
    virtual std::int8_t ReadShortInt();
    virtual std::int16_t ReadSmallInt();
    virtual std::int32_t ReadInteger();
    virtual QString ReadShortString();
    // The longitude of every point read is wrapped into range.
    virtual TPointLL ReadPointLL(bool AHeight, bool A16Bit);
    virtual TRect ReadRect();
    virtual TMER ReadMER();

private:
    QIODevice &FDataStream;
};

// Writes to a stream it owns.
class TAtlasStreamWriter : public TAtlasRoot
{
public:
    explicit TAtlasStreamWriter(std::unique_ptr<QIODevice> AStream);

    QString ClassName() const override { return QStringLiteral("TAtlasStreamWriter"); }
    QIODevice &DataStream() const { return *FDataStream; }

    // Raises EAtlasException when the stream takes fewer bytes than given.
    virtual void WriteData(const void *ABuffer, std::int64_t ACount);
    virtual void WriteBuffer(const void *ABuffer, std::int64_t ASize);
    virtual void WriteBoolean(bool AValue);
    virtual void WriteDouble(long double AValue);
    // Values wider than the field are cut to its width.
    virtual void WriteWord(std::int64_t AValue);
    virtual void WriteShortInt(std::int64_t AValue);
    virtual void WriteSmallInt(std::int64_t AValue);
    virtual void WriteInteger(std::int64_t AValue);
    // Cut to 255 characters; characters outside the code page become "?".
    virtual void WriteShortString(const QString &AText);
    virtual void WriteRect(const TRect &ARect);
    virtual void WritePointLL(const TPointLL &APoint, bool AHeight, bool A16Bit);
    virtual void WriteMER(const TMER &AMER);

private:
    std::unique_ptr<QIODevice> FDataStream;
};
