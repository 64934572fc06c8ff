/*
 * Builds the byte images in two steps: the Add methods append encoded records or rows to a buffer,
 * and Bytes() puts a matching header in front. Bytes() changes nothing in the fixture, so it can
 * be called again with another version or file code. Lengths and counts are derived from what was
 * added, so an undamaged fixture agrees with itself. The .SHP side mixes byte orders, big-endian
 * for the file code and lengths and little-endian for the contents, while the numbers in the .DBF
 * header are little-endian.
 */
#pragma once

// Shapefiles and dBase tables written byte by byte from a few lines of test
// data, so that each test shows the records it reads and can damage any field.

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <cstdint>
#include <utility>
#include <vector>

struct TFixturePoint
{
    double X = 0;
    double Y = 0;
};

// The .SHP main file: records appended in order, the header written last.
class TShpFixture
{
public:
    // The content is 4 + 16 = 20 bytes, which the record header gives as 10 words.
    void AddPoint(TFixturePoint APoint)
    {
        QByteArray content = Int(1);
        content += Double(APoint.X) + Double(APoint.Y);
        AddRecord(content);
    }
    // Type 3 (polyline) or 5 (polygon): one part per list.
    void AddParts(std::int32_t AType, const std::vector<std::vector<TFixturePoint>> &AParts)
    {
        QByteArray content = Int(AType) + Box();
        std::int32_t points = 0;
        for (const auto &part : AParts)
            points += static_cast<std::int32_t>(part.size());
        content += Int(static_cast<std::int32_t>(AParts.size())) + Int(points);
        // A part start is the index of its first point in the common point list, not a byte
        // offset. Parts of 4 and 4 points give 0 and 4.
        std::int32_t start = 0;
        for (const auto &part : AParts) {
            content += Int(start);
            start += static_cast<std::int32_t>(part.size());
        }
        // A second pass is needed because the starts of the whole record come before its first
        // point.
        for (const auto &part : AParts)
            content += Points(part);
        AddRecord(content);
    }
    // Has a point count but no part count and no starts, unlike the records of AddParts().
    void AddMultiPoint(const std::vector<TFixturePoint> &APoints)
    {
        AddRecord(Int(8) + Box() + Int(static_cast<std::int32_t>(APoints.size())) + Points(APoints));
    }
    // A record of a shape type that the reader does not read, with some content.
    void AddOtherType(std::int32_t AType, std::int32_t AExtraBytes = 0)
    {
        AddRecord(Int(AType) + QByteArray(AExtraBytes, '\0'));
    }
    // Offset of record n (from 0) in the file.
    std::int32_t RecordOffset(std::size_t ARecord) const { return FOffsets.at(ARecord); }

    // The header adds up to 4 + 20 + 4 + 4 + 4 + 64 = 100 bytes. The file length counts 16-bit
    // words including the header, so 408 bytes are written as 204. The shape type in the header is
    // 5 whatever the records hold, and the boxes are zero.
    QByteArray Bytes(std::int32_t AFileCode = 9994, std::int32_t AVersion = 1000) const
    {
        QByteArray header = BigInt(AFileCode) + QByteArray(20, '\0');
        header += BigInt(static_cast<std::int32_t>((100 + FRecords.size()) / 2));
        header += Int(AVersion) + Int(5) + QByteArray(64, '\0');
        return header + FRecords;
    }

    static QByteArray Int(std::int32_t AValue)
    {
        QByteArray bytes(4, '\0');
        qToLittleEndian(AValue, bytes.data());
        return bytes;
    }
    static QByteArray BigInt(std::int32_t AValue)
    {
        QByteArray bytes(4, '\0');
        qToBigEndian(AValue, bytes.data());
        return bytes;
    }
    static QByteArray Double(double AValue)
    {
        QByteArray bytes(8, '\0');
        qToLittleEndian(AValue, bytes.data());
        return bytes;
    }

private:
    static QByteArray Box() { return QByteArray(32, '\0'); }
    static QByteArray Points(const std::vector<TFixturePoint> &APoints)
    {
        QByteArray bytes;
        for (const TFixturePoint &point : APoints)
            bytes += Double(point.X) + Double(point.Y);
        return bytes;
    }
    // The offset is stored first, while FRecords still ends where the new record begins. That also
    // makes the size of FOffsets the record's number, counted from 1.
    void AddRecord(const QByteArray &AContent)
    {
        FOffsets.push_back(static_cast<std::int32_t>(100 + FRecords.size()));
        FRecords += BigInt(static_cast<std::int32_t>(FOffsets.size()));
        // The length is in 16-bit words and leaves out the 8-byte header. Contents must have an
        // even size, as the division drops an odd byte.
        FRecords += BigInt(static_cast<std::int32_t>(AContent.size() / 2));
        FRecords += AContent;
    }

    QByteArray FRecords;
    std::vector<std::int32_t> FOffsets;
};

struct TFixtureField
{
    QByteArray Name;
    char Type = 'C';
    std::uint8_t Length = 10;
};

// The .DBF table: fields, then rows of texts (a row may be marked deleted).
class TDbfFixture
{
public:
    explicit TDbfFixture(std::vector<TFixtureField> AFields) : FFields(std::move(AFields)) {}

    // Values are cut or padded with blanks to the field length, and missing ones become blanks, so
    // each row has exactly RecordLength() bytes. In a field of 10, "Antwerpen" gets one blank.
    // Values beyond the last field are ignored.
    void AddRow(const std::vector<QByteArray> &AValues, bool ADeleted = false)
    {
        QByteArray row(1, ADeleted ? '*' : ' ');
        for (std::size_t i = 0; i < FFields.size(); ++i) {
            QByteArray value = i < AValues.size() ? AValues[i] : QByteArray();
            value = value.left(FFields[i].Length);
            row += value + QByteArray(FFields[i].Length - value.size(), ' ');
        }
        FRows.push_back(row);
    }
    // Starts at 1 for the deletion mark in front of the fields.
    std::uint16_t RecordLength() const
    {
        std::uint16_t length = 1;
        for (const TFixtureField &field : FFields)
            length = static_cast<std::uint16_t>(length + field.Length);
        return length;
    }

    QByteArray Bytes(std::uint8_t AVersion = 0x03) const
    {
        const auto headerLength = static_cast<std::uint16_t>(32 + 32 * FFields.size() + 1);
        QByteArray bytes(32, '\0');
        bytes[0] = static_cast<char>(AVersion);
        // Rows marked deleted are counted too, because they still take up a place in the file.
        qToLittleEndian(static_cast<std::uint32_t>(FRows.size()), bytes.data() + 4);
        qToLittleEndian(headerLength, bytes.data() + 8);
        qToLittleEndian(RecordLength(), bytes.data() + 10);
        for (const TFixtureField &field : FFields) {
            QByteArray descriptor(32, '\0');
            // The name goes in before the type, so a 12-byte name loses its last byte to the type
            // letter at offset 11 and is left without a closing zero.
            descriptor.replace(0, field.Name.size(), field.Name);
            descriptor[11] = field.Type;
            descriptor[16] = static_cast<char>(field.Length);
            bytes += descriptor;
        }
        bytes += '\x0D';
        for (const QByteArray &row : FRows)
            bytes += row;
        return bytes + '\x1A';
    }

private:
    std::vector<TFixtureField> FFields;
    std::vector<QByteArray> FRows;
};
