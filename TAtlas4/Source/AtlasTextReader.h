#pragma once

// Reads a mapped text file line by line through a buffer of its own, and can
// go back to any byte offset that a line started at: the MIF/MID reader
// records those offsets while indexing and re-reads objects from them.

#include "AtlasMMStream.h"
#include "AtlasRoot.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

class TAtlasTextReader : public TAtlasRoot
{
public:
    // Maps the file; raises EAtlasException as TMemoryMapStream does.
    explicit TAtlasTextReader(const QString &AFileName);

    QString ClassName() const override { return QStringLiteral("TAtlasTextReader"); }

    // The last buffer fill found no more data.
    bool EOT() const { return FbEOT; }
    std::int32_t TextBufferSize() const { return FTextBufferSize; }
    // A new size reallocates the buffer and reads again from the start.
    void SetTextBufferSize(std::int32_t ASize);
    TMemoryMapStream &DataStream() { return *FDataStream; }
    std::int64_t Size() const { return FDataStream->Size(); }
    // Offset in the file of the next byte to read.
    std::int64_t Position() const { return FBlockStart + BufPos; }
    void SetPosition(std::int64_t APosition);
    // Offset where the line last read began.
    std::int64_t LineStartPosition() const { return FiLineStartPosition; }
    // The bytes up to the next CR, LF, CR LF or zero byte, from the system's
    // ANSI code page.
    QString ReadLn();

private:
    void FillBuffer(std::int64_t ABlockStart);
    // The next byte without taking it, refilling at the buffer's end; -1 at
    // the end of the data.
    int PeekByte();

    bool FbEOT = false;
    std::int32_t FTextBufferSize = 0;
    std::unique_ptr<TMemoryMapStream> FDataStream;
    std::int64_t FBlockStart = 0;
    std::int32_t BufEnd = 0;
    std::int32_t BufPos = 0;
    std::int64_t FiLineStartPosition = 0;
    QByteArray TextBuffer;
};
