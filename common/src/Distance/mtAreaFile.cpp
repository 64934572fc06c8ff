/*
 * Converts area records to and from the binary payload of an area file, and reads and writes the
 * sealed file around it. The payload is a record count followed by the records: class number,
 * title field of fixed size, vertex count, then longitude and latitude of each vertex, with
 * numbers in little-endian order. EncodePayload and DecodePayload must agree on this layout step
 * by step. WriteFile encodes and then seals; DecodeFile opens the seal and then decodes, both with
 * the same key setting.
 */
#include "mtAreaFile.h"

#include "AnsiCodePage.h"
#include "DataFileFields.h"
#include "InstallationSettings.h"
#include "PositionRange.h"
#include "SaveFile.h"
#include "SealedDataFile.h"
#include "mtDataErrors.h"

#include <QtEndian>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace areafile {

namespace {

// Two doubles of 8 bytes, longitude and latitude.
constexpr qsizetype kVertexSize = 16;
// Class number, title and vertex count of a record without vertices.
constexpr qsizetype kRecordHeadSize = 4 + kTitleFieldSize + 4;

using datafield::AppendInt32;

// Writes the bit pattern as an integer, so the value survives exactly and the byte order does not
// depend on the machine.
void AppendDouble(QByteArray &AOut, double AValue)
{
    char bytes[8];
    qToLittleEndian(std::bit_cast<quint64>(AValue), bytes);
    AOut.append(bytes, 8);
}

// A cursor over the payload, which it only references and which must outlive it. Each read calls
// Need before touching the bytes and then moves on by the size of the field. The AWhat texts name
// the place in the error message.
class PayloadReader
{
public:
    explicit PayloadReader(const QByteArray &APayload) : FData(APayload) {}

    qsizetype Remaining() const { return FData.size() - FPosition; }

    qint32 Int32(const QString &AWhat)
    {
        Need(4, AWhat);
        const qint32 value = datafield::ReadInt32(FData.constData() + FPosition);
        FPosition += 4;
        return value;
    }

    double Double(const QString &AWhat)
    {
        Need(8, AWhat);
        const double value = std::bit_cast<double>(qFromLittleEndian<quint64>(FData.constData() + FPosition));
        FPosition += 8;
        // NaN and infinities stop here, so the range check on positions sees finite numbers only.
        if (!std::isfinite(value))
            Fail(QStringLiteral("%1 is not a finite number").arg(AWhat));
        return value;
    }

    QString Title(const QString &AWhat)
    {
        Need(kTitleFieldSize, AWhat);
        // Through a signed char, a length byte of 200 would become -56.
        const int length = static_cast<unsigned char>(FData.at(FPosition));
        const QString title = FromAnsi(FData.mid(FPosition + 1, length));
        // Skips the whole field whatever the length byte says, since the rest is padding.
        FPosition += kTitleFieldSize;
        return title;
    }

    [[noreturn]] static void Fail(const QString &AReason) { throw EmtDamagedDataError(AReason); }

private:
    void Need(qsizetype ABytes, const QString &AWhat) const
    {
        if (Remaining() < ABytes)
            Fail(QStringLiteral("the data ends inside %1").arg(AWhat));
    }

    const QByteArray &FData;
    qsizetype FPosition = 0;
};

} // namespace

// Checks each record before appending it and throws on the first that does not fit the format;
// record numbers in the messages start at 0.
QByteArray EncodePayload(const std::vector<TmtAreaRecord> &ARecords)
{
    if (ARecords.size() > static_cast<std::size_t>(std::numeric_limits<qint32>::max()))
        throw EmtDataError(
            QStringLiteral("An area file holds at most %1 records.").arg(std::numeric_limits<qint32>::max()));
    QByteArray payload;
    AppendInt32(payload, static_cast<qint32>(ARecords.size()));
    for (std::size_t i = 0; i < ARecords.size(); ++i) {
        const TmtAreaRecord &record = ARecords[i];
        if (record.Title.size() > kMaxTitleLength)
            throw EmtDataError(
                QStringLiteral("The title of record %1 is longer than %2 characters.").arg(i).arg(kMaxTitleLength));
        // Checked ahead of ToAnsi, which could not carry such characters into the file.
        if (!IsAnsiRepresentable(record.Title))
            throw EmtDataError(
                QStringLiteral("The title of record %1 has characters the ANSI code page lacks.").arg(i));
        if (record.Polygon.size() > static_cast<std::size_t>(std::numeric_limits<qint32>::max()))
            throw EmtDataError(QStringLiteral("Record %1 has too many vertices.").arg(i));

        AppendInt32(payload, record.ClassNo);
        // The field starts out as zeros, so what follows the length byte and the text is zero
        // padding.
        QByteArray title(kTitleFieldSize, '\0');
        const QByteArray text = ToAnsi(record.Title);
        title[0] = static_cast<char>(text.size());
        std::memcpy(title.data() + 1, text.constData(), static_cast<std::size_t>(text.size()));
        payload.append(title);
        AppendInt32(payload, static_cast<qint32>(record.Polygon.size()));
        for (const TGeoPoint &vertex : record.Polygon) {
            AppendDouble(payload, vertex.Longitude);
            AppendDouble(payload, vertex.Latitude);
        }
    }
    return payload;
}

std::vector<TmtAreaRecord> DecodePayload(const QByteArray &APayload)
{
    PayloadReader reader(APayload);
    const qint32 count = reader.Int32(QStringLiteral("the record count"));
    if (count < 0)
        PayloadReader::Fail(QStringLiteral("the record count %1 is negative").arg(count));
    // Every record takes at least its head, so a larger count cannot be true. Testing this before
    // reserve keeps a damaged count from requesting a huge allocation, and dividing avoids the
    // overflow a multiplication might bring.
    if (count > reader.Remaining() / kRecordHeadSize)
        PayloadReader::Fail(QStringLiteral("the record count %1 does not fit in the %2 bytes that follow")
                                .arg(count)
                                .arg(reader.Remaining()));

    std::vector<TmtAreaRecord> records;
    records.reserve(static_cast<std::size_t>(count));
    for (qint32 i = 0; i < count; ++i) {
        const QString where = QStringLiteral("record %1").arg(i);
        TmtAreaRecord record;
        record.ClassNo = reader.Int32(where);
        record.Title = reader.Title(where);
        const qint32 vertices = reader.Int32(where);
        if (vertices < 0)
            PayloadReader::Fail(QStringLiteral("record %1 has a negative vertex count").arg(i));
        // With 40 bytes left, 40 / 16 = 2, so a count of 3 is refused.
        if (vertices > reader.Remaining() / kVertexSize)
            PayloadReader::Fail(QStringLiteral("record %1 claims %2 vertices, but only %3 bytes follow")
                                    .arg(i)
                                    .arg(vertices)
                                    .arg(reader.Remaining()));
        record.Polygon.reserve(static_cast<std::size_t>(vertices));
        for (qint32 k = 0; k < vertices; ++k) {
            const QString vertex = QStringLiteral("vertex %1 of record %2").arg(k).arg(i);
            // Separate statements fix the reading order; as arguments of one call, the two reads
            // could run in either order.
            const double longitude = reader.Double(vertex);
            const double latitude = reader.Double(vertex);
            if (!IsPositionInRange(longitude, latitude))
                PayloadReader::Fail(QStringLiteral("%1 is outside the range of a position").arg(vertex));
            record.Polygon.push_back(TGeoPoint::Create(longitude, latitude));
        }
        records.push_back(std::move(record));
    }
    // Leftover bytes mean that the counts and the data disagree, so the payload is refused as a
    // whole.
    if (reader.Remaining() != 0)
        PayloadReader::Fail(QStringLiteral("%1 bytes follow the last record").arg(reader.Remaining()));
    return records;
}

std::vector<TmtAreaRecord> DecodeFile(const QString &AFileName, const QByteArray &ABytes)
{
    try {
        return DecodePayload(OpenDataFile(ABytes, InstallationSettings::AreaFileKey(), kMaxPayload));
    } catch (const EmtDamagedDataError &error) {
        // Adds the file name to the reason. The message supplies the final period, which is why
        // the reasons given to Fail have none. Other exception types pass through unchanged.
        throw EmtDamagedDataError(QStringLiteral("The file \"%1\" is damaged: %2.").arg(AFileName, error.Message()));
    }
}

void WriteFile(const QString &AFileName, const std::vector<TmtAreaRecord> &ARecords)
{
    // Encoding comes first, so a record that is refused throws before the file is touched.
    const QByteArray bytes = SealDataFile(EncodePayload(ARecords), InstallationSettings::AreaFileKey());
    QString error;
    if (!plat::WriteWhole(AFileName, bytes, &error))
        throw EmtDataError(QStringLiteral("Cannot write file \"%1\". %2").arg(AFileName, error));
}

} // namespace areafile
