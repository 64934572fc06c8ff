/*
 * Turns integers, doubles, texts, points and rectangles into the bytes of a map stream and back.
 * Each typed read ends in ReadData and each typed write in WriteData, so the end-of-stream and
 * short-write checks sit in these two methods alone. Multi-byte values pass through byte arrays
 * and Qt's endian conversion, which makes the result independent of the machine's byte order.
 * Nothing in the stream marks a field's type or place: the order of the calls is the format, so a
 * reader and its writer have to change together.
 */
#include "AtlasStream.h"

#include "AnsiCodePage.h"

#include <QtEndian>

#include <array>
#include <cstring>

namespace {

// One value for the whole process, without a lock; the reader and writer methods below don't
// consult it.
std::uint16_t gStreamVersion = 0;

constexpr std::int32_t kArcMinute = kGlobeUnitsPerMinute;

// The 16-bit form keeps whole arc-minutes; a stored value times 90,000 can
// pass the 32-bit range (32,767 arc-minutes), and such a value wraps round
// it on purpose, as the 32-bit arithmetic of the format does.
std::int32_t FromArcMinutes(std::int16_t AValue)
{
    // The product is formed in 64 bits and cut through the unsigned type, as a signed 32-bit
    // overflow would be undefined: 32,767 * 90,000 = 2,949,030,000 becomes -1,345,937,296.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(AValue) * kArcMinute));
}

// The array's size follows from T, so a buffer of the wrong width does not compile.
template <class T>
T FromLittleEndian(const std::array<std::uint8_t, sizeof(T)> &ABytes)
{
    return qFromLittleEndian<T>(ABytes.data());
}

} // namespace

std::uint16_t StreamVersion()
{
    return gStreamVersion;
}

void SetStreamVersion(std::uint16_t AVersion)
{
    gStreamVersion = AVersion;
}

std::int64_t TAtlasStreamReader::Remaining() const
{
    // A sequential device has no size to subtract a position from; it can only tell what is ready
    // to read now.
    if (FDataStream.isSequential())
        return FDataStream.bytesAvailable();
    return std::max<std::int64_t>(0, FDataStream.size() - FDataStream.pos());
}

void TAtlasStreamReader::RequireAvailable(std::int64_t AItems, std::int64_t AItemSize, const char *AWhat) const
{
    const std::int64_t left = Remaining();
    // Dividing the bytes left avoids a product that could overflow. With 10 bytes left and items
    // of 4, 10 / 4 = 2, so 2 items pass and 3 raise. A count of 0 passes; a negative one raises.
    if (AItems < 0 || (AItems > 0 && AItemSize > 0 && AItems > left / AItemSize)) {
        throw EAtlasException(QStringLiteral("Map stream damaged: %1 %2 announced at offset %3, %4 bytes left")
                                  .arg(AItems)
                                  .arg(QLatin1String(AWhat))
                                  .arg(FDataStream.pos())
                                  .arg(left));
    }
}

void TAtlasStreamReader::ReadData(void *ABuffer, std::int64_t ACount)
{
    if (ACount <= 0)
        return;
    // Taken before the read moves the position, so that the message names where the value starts.
    const std::int64_t offset = FDataStream.pos();
    const std::int64_t read = FDataStream.read(static_cast<char *>(ABuffer), ACount);
    if (read != ACount) {
        // QIODevice::read gives -1 on an error, which is reported as 0 bytes read.
        throw EAtlasException(QStringLiteral("Map stream ends inside a record: %1 bytes wanted at offset %2, %3 read")
                                  .arg(ACount)
                                  .arg(offset)
                                  .arg(std::max<std::int64_t>(read, 0)));
    }
}

void TAtlasStreamReader::ReadBuffer(void *ABuffer, std::int64_t ASize)
{
    ReadData(ABuffer, ASize);
}

bool TAtlasStreamReader::ReadBoolean()
{
    char value = 0;
    ReadData(&value, 1);
    // Any byte other than a capital T reads as false.
    return value == 'T';
}

long double TAtlasStreamReader::ReadDouble()
{
    std::array<std::uint8_t, 8> bytes{};
    ReadData(bytes.data(), 8);
    // The bits are put in order as an integer first and then copied into the double; the widening
    // to long double is exact.
    const std::uint64_t bits = FromLittleEndian<std::uint64_t>(bytes);
    double value = 0.0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::uint16_t TAtlasStreamReader::ReadWord()
{
    std::array<std::uint8_t, 2> bytes{};
    ReadData(bytes.data(), 2);
    return FromLittleEndian<std::uint16_t>(bytes);
}

std::int8_t TAtlasStreamReader::ReadShortInt()
{
    std::int8_t value = 0;
    ReadData(&value, 1);
    return value;
}

std::int16_t TAtlasStreamReader::ReadSmallInt()
{
    std::array<std::uint8_t, 2> bytes{};
    ReadData(bytes.data(), 2);
    return FromLittleEndian<std::int16_t>(bytes);
}

std::int32_t TAtlasStreamReader::ReadInteger()
{
    std::array<std::uint8_t, 4> bytes{};
    ReadData(bytes.data(), 4);
    return FromLittleEndian<std::int32_t>(bytes);
}

QString TAtlasStreamReader::ReadShortString()
{
    std::uint8_t length = 0;
    ReadData(&length, 1);
    // A length byte can't exceed 255, so the buffer holds any text the stream can announce.
    std::array<char, 255> text{};
    ReadData(text.data(), length);
    return FromAnsi(QByteArrayView(text.data(), length));
}

TPointLL TAtlasStreamReader::ReadPointLL(bool AHeight, bool A16Bit)
{
    if (A16Bit) {
        // The parts are read in statements of their own because C++ leaves the order in which call
        // arguments are evaluated open. AHeight and A16Bit must be those used for writing: they
        // decide whether the point takes 4, 6, 8 or 12 bytes.
        const std::int32_t longitude = FromArcMinutes(ReadSmallInt());
        const std::int32_t latitude = FromArcMinutes(ReadSmallInt());
        const std::int32_t height = AHeight ? FromArcMinutes(ReadSmallInt()) : 0;
        return PointLLH(longitude, latitude, height);
    }
    const std::int32_t longitude = ReadInteger();
    const std::int32_t latitude = ReadInteger();
    const std::int32_t height = AHeight ? ReadInteger() : 0;
    return PointLLH(longitude, latitude, height);
}

TRect TAtlasStreamReader::ReadRect()
{
    TRect rect;
    rect.Left = ReadInteger();
    rect.Top = ReadInteger();
    rect.Right = ReadInteger();
    rect.Bottom = ReadInteger();
    return rect;
}

TMER TAtlasStreamReader::ReadMER()
{
    TMER mer;
    mer.iLongX = ReadInteger();
    mer.iLatY = ReadInteger();
    mer.iWidthX = ReadInteger();
    mer.iHeightY = ReadInteger();
    return mer;
}

TAtlasStreamWriter::TAtlasStreamWriter(std::unique_ptr<QIODevice> AStream) : FDataStream(std::move(AStream))
{
    // Checked once here; the other methods dereference the stream without a test.
    if (FDataStream == nullptr)
        throw EAtlasException(QStringLiteral("TAtlasStreamWriter needs a stream"));
}

void TAtlasStreamWriter::WriteData(const void *ABuffer, std::int64_t ACount)
{
    if (ACount <= 0)
        return;
    // Bytes taken before a failure stay in the stream; nothing is rolled back.
    if (FDataStream->write(static_cast<const char *>(ABuffer), ACount) != ACount)
        throw EAtlasException(QStringLiteral("Map stream write failed: %1").arg(FDataStream->errorString()));
}

void TAtlasStreamWriter::WriteBuffer(const void *ABuffer, std::int64_t ASize)
{
    WriteData(ABuffer, ASize);
}

void TAtlasStreamWriter::WriteBoolean(bool AValue)
{
    const char value = AValue ? 'T' : 'F';
    WriteData(&value, 1);
}

void TAtlasStreamWriter::WriteDouble(long double AValue)
{
    // Only double precision is stored, so the extra digits of a long double are lost.
    const double value = static_cast<double>(AValue);
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    std::array<std::uint8_t, 8> bytes{};
    qToLittleEndian(bits, bytes.data());
    WriteData(bytes.data(), 8);
}

void TAtlasStreamWriter::WriteWord(std::int64_t AValue)
{
    std::array<std::uint8_t, 2> bytes{};
    // Keeps the low 16 bits: 65,537 is written as 1, and -1 as 0xFFFF, which ReadSmallInt turns
    // back into -1.
    qToLittleEndian(static_cast<std::uint16_t>(AValue), bytes.data());
    WriteData(bytes.data(), 2);
}

void TAtlasStreamWriter::WriteShortInt(std::int64_t AValue)
{
    const auto value = static_cast<std::uint8_t>(AValue);
    WriteData(&value, 1);
}

void TAtlasStreamWriter::WriteSmallInt(std::int64_t AValue)
{
    WriteWord(AValue);
}

void TAtlasStreamWriter::WriteInteger(std::int64_t AValue)
{
    std::array<std::uint8_t, 4> bytes{};
    qToLittleEndian(static_cast<std::uint32_t>(AValue), bytes.data());
    WriteData(bytes.data(), 4);
}

void TAtlasStreamWriter::WriteShortString(const QString &AText)
{
    // Cut twice: the first cut counts characters, the second bytes, since a character may take
    // more than one byte in some code pages. The length then fits its single byte.
    const QByteArray text = ToAnsi(AText.left(255)).left(255);
    const auto length = static_cast<std::uint8_t>(text.size());
    WriteData(&length, 1);
    WriteData(text.constData(), length);
}

void TAtlasStreamWriter::WriteRect(const TRect &ARect)
{
    WriteInteger(ARect.Left);
    WriteInteger(ARect.Top);
    WriteInteger(ARect.Right);
    WriteInteger(ARect.Bottom);
}

void TAtlasStreamWriter::WritePointLL(const TPointLL &APoint, bool AHeight, bool A16Bit)
{
    if (A16Bit) {
        // The division drops the part below a whole arc-minute, towards 0: 134,999 is stored as 1
        // and read back as 90,000. A 32-bit value divided by 90,000 is at most 23,860 in size, so
        // it fits 16 bits.
        WriteSmallInt(APoint.iLongX / kArcMinute);
        WriteSmallInt(APoint.iLatY / kArcMinute);
        if (AHeight)
            WriteSmallInt(APoint.iHeightZ / kArcMinute);
        return;
    }
    WriteInteger(APoint.iLongX);
    WriteInteger(APoint.iLatY);
    if (AHeight)
        WriteInteger(APoint.iHeightZ);
}

void TAtlasStreamWriter::WriteMER(const TMER &AMER)
{
    WriteInteger(AMER.iLongX);
    WriteInteger(AMER.iLatY);
    WriteInteger(AMER.iWidthX);
    WriteInteger(AMER.iHeightY);
}
