/*
 * Splits a file into lines of ANSI text, working through one buffered block at a time. Opening the
 * file loads the first block, and SetPosition can move elsewhere. ReadLn takes its bytes through
 * PeekByte, which loads the next block when the current one is used up, so a line may span blocks.
 */
#include "AtlasTextReader.h"

#include "AnsiCodePage.h"
#include "AtlasSysUtils.h"

namespace {
constexpr std::int32_t kDefaultTextBufferSize = 4096;
}

TAtlasTextReader::TAtlasTextReader(const QString &AFileName)
    : FDataStream(std::make_unique<TMemoryMapStream>(AFileName))
{
    FDataStream->open(QIODevice::ReadOnly);
    SetTextBufferSize(kDefaultTextBufferSize);
}

void TAtlasTextReader::SetTextBufferSize(std::int32_t ASize)
{
    if (ASize < 1)
        throw EAtlasException(QStringLiteral("TAtlasTextReader: invalid buffer size %1").arg(ASize));
    if (ASize == FTextBufferSize)
        return;
    FTextBufferSize = ASize;
    // The extra byte leaves room for the zero that FillBuffer writes at BufEnd after a full block.
    TextBuffer = QByteArray(ASize + 1, '\0');
    // A new size also restarts reading at the beginning of the file.
    FillBuffer(0);
}

void TAtlasTextReader::FillBuffer(std::int64_t ABlockStart)
{
    FBlockStart = ABlockStart;
    BufPos = 0;
    BufEnd = 0;
    if (ABlockStart < Size() && FDataStream->seek(ABlockStart)) {
        const qint64 read = FDataStream->read(TextBuffer.data(), FTextBufferSize);
        BufEnd = read > 0 ? static_cast<std::int32_t>(read) : 0;
    }
    TextBuffer[BufEnd] = '\0';
    FbEOT = BufEnd == 0;
}

void TAtlasTextReader::SetPosition(std::int64_t APosition)
{
    if (APosition < 0 || APosition > Size())
        throw EAtlasException(QStringLiteral("TAtlasTextReader: position %1 lies outside %2")
                                  .arg(APosition)
                                  .arg(FDataStream->FileName()));
    // With 4096-byte blocks, position 5000 gives block 4096 and BufPos 904.
    const std::int64_t block = APosition / FTextBufferSize * FTextBufferSize;
    if (block != FBlockStart || BufEnd == 0)
        FillBuffer(block);
    BufPos = static_cast<std::int32_t>(APosition - block);
    FbEOT = BufPos >= BufEnd && Position() >= Size();
}

int TAtlasTextReader::PeekByte()
{
    if (BufPos >= BufEnd) {
        if (FBlockStart + BufEnd >= Size()) {
            FbEOT = true;
            return -1;
        }
        FillBuffer(FBlockStart + BufEnd);
        if (BufEnd == 0)
            return -1;
    }
    // Unsigned, so that byte 0xFF gives 255 and not the end mark -1.
    return static_cast<unsigned char>(TextBuffer[BufPos]);
}

QString TAtlasTextReader::ReadLn()
{
    FiLineStartPosition = Position();
    QByteArray line;
    int byte = PeekByte();
    while (byte > 0 && byte != '\r' && byte != '\n') {
        line.append(static_cast<char>(byte));
        ++BufPos;
        byte = PeekByte();
    }
    // Peeking again after CR joins a CR LF pair even across two blocks.
    if (byte == '\r') {
        ++BufPos;
        byte = PeekByte();
    }
    if (byte == '\n')
        ++BufPos;
    else if (byte == 0)
        ++BufPos;
    return FromAnsi(line);
}
