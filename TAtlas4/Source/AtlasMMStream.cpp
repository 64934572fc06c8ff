/*
 * Presents a mapped file as a random-access QIODevice: the constructor opens, checks and maps the
 * file, and reads then copy from the mapping at the device's current position. The mapping and its
 * size stay fixed until destruction, which also ends the life of any pointer taken from Memory().
 */
#include "AtlasMMStream.h"

#include "AtlasSysUtils.h"

#include <cstring>
#include <limits>

TMemoryMapStream::TMemoryMapStream(const QString &AFilename) : FFile(AFilename)
{
    // If this or a later check throws, the destructor does not run, but FFile's own destructor
    // still closes the file.
    if (!FFile.open(QIODevice::ReadOnly))
        throw EAtlasException(QStringLiteral("Unable to open file %1").arg(AFilename));
    const qint64 size = FFile.size();
    // A mapping cannot be empty, and the stream's size is a 32-bit value.
    if (size <= 0 || size > std::numeric_limits<std::int32_t>::max())
        throw EAtlasException(QStringLiteral("Unable to create file mapping"));
    FMemory = FFile.map(0, size);
    if (FMemory == nullptr)
        throw EAtlasException(QStringLiteral("Unable to map view of file"));
    FSize = size;
    // Unbuffered, since the bytes are already in memory and a QIODevice buffer would only add a
    // copy.
    QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

TMemoryMapStream::~TMemoryMapStream()
{
    QIODevice::close();
    if (FMemory != nullptr)
        FFile.unmap(FMemory);
}

bool TMemoryMapStream::open(OpenMode AMode)
{
    // ReadWrite contains the WriteOnly bit, so it is refused too.
    if (AMode.testFlag(QIODevice::WriteOnly))
        throw EAtlasException(ClassName() + QStringLiteral(".Write: Not supported"));
    return QIODevice::open(AMode);
}

void TMemoryMapStream::SetSize(std::int64_t)
{
    throw EAtlasException(ClassName() + QStringLiteral(".SetSize: Not supported"));
}

qint64 TMemoryMapStream::readData(char *AData, qint64 AMaxSize)
{
    const qint64 position = pos();
    if (position >= FSize || AMaxSize <= 0)
        return 0;
    // The last read is cut short: at position 90 of 100 bytes, a request for 20 copies 10.
    const qint64 count = std::min(AMaxSize, FSize - position);
    std::memcpy(AData, FMemory + position, static_cast<std::size_t>(count));
    return count;
}

qint64 TMemoryMapStream::writeData(const char *, qint64)
{
    // Never reached: the device is never open for writing.
    return -1;
}
