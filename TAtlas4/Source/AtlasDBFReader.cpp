/*
 * Opens a dBase table, checks its layout and then serves one record at a time from a single
 * buffer. The constructor reads header and descriptors in file order, because the second step
 * relies on the lengths and the file position left by the first. SetRecordID and Next load a
 * record into Data through ReadRecordAt, and the field getters and Deleted look only at what is
 * loaded or at the descriptors. A field's offset is checked once on opening, which lets GetString
 * read from Data without a further check.
 */
#include "AtlasDBFReader.h"

#include "AnsiCodePage.h"

#include <QtEndian>

#include <cstring>

namespace {

constexpr std::int64_t kHeaderSize = 32;
constexpr std::int64_t kDescriptorSize = 32;
constexpr std::int64_t kNameSize = 11;
constexpr std::int64_t kTypeOffset = 11;
constexpr std::int64_t kLengthOffset = 16;

} // namespace

TAtlasDBFReader::TAtlasDBFReader(const QString &ADBFfilename) : DBFstream(ADBFfilename)
{
    if (!DBFstream.open(QIODevice::ReadOnly))
        throw EDBFException(QStringLiteral("Unable to open file %1").arg(ADBFfilename));
    ReadHeader();
    ReadFieldDescriptors();
    // The zero-filled buffer has its full size before any read, so fields asked for before the
    // first record come back empty.
    Data = QByteArray(iRecordLen, '\0');
    First();
}

void TAtlasDBFReader::Damaged(const QString &AWhat) const
{
    throw EDBFException(QStringLiteral("Damaged DBF file %1: %2").arg(DBFstream.fileName(), AWhat));
}

void TAtlasDBFReader::ReadHeader()
{
    char header[kHeaderSize];
    if (DBFstream.read(header, kHeaderSize) != kHeaderSize)
        Damaged(QStringLiteral("the file is shorter than its 32-byte header"));
    // Read as unsigned, since $83 would be negative in a signed char and never match.
    const auto version = static_cast<std::uint8_t>(header[0]);
    if (version != 0x03 && version != 0x83)
        throw EDBFException(QStringLiteral("Unsupported DBase III version in Stream"));
    const std::uint32_t records = qFromLittleEndian<std::uint32_t>(header + 4);
    const std::uint16_t headerLen = qFromLittleEndian<std::uint16_t>(header + 8);
    const std::uint16_t recordLen = qFromLittleEndian<std::uint16_t>(header + 10);
    // The lengths are signed 16-bit values in this format's readers.
    if (headerLen > 0x7FFF || recordLen > 0x7FFF)
        Damaged(
            QStringLiteral("header length %1 or record length %2 above 32,767 bytes").arg(headerLen).arg(recordLen));
    // The smallest header accepted is 33 bytes: the fixed part and one byte after it.
    if (headerLen < kHeaderSize + 1 || headerLen > DBFstream.size())
        Damaged(QStringLiteral("header length %1 outside the file of %2 bytes").arg(headerLen).arg(DBFstream.size()));
    if (recordLen < 1)
        Damaged(QStringLiteral("record length 0"));
    // Computed in 64 bits so that a huge record count cannot wrap to a small size. With a 97-byte
    // header, 10 records of 20 bytes need 297 bytes: a file of 297 passes, one of 296 is refused.
    const std::int64_t tableEnd = headerLen + static_cast<std::int64_t>(records) * recordLen;
    if (tableEnd > DBFstream.size())
        Damaged(QStringLiteral("%1 records of %2 bytes announced, the file holds %3 bytes")
                    .arg(records)
                    .arg(recordLen)
                    .arg(DBFstream.size()));
    iRecordCount = static_cast<std::int32_t>(records);
    iHeaderLen = static_cast<std::int16_t>(headerLen);
    iRecordLen = static_cast<std::int16_t>(recordLen);
}

void TAtlasDBFReader::ReadFieldDescriptors()
{
    // Continues right behind the 32 bytes that ReadHeader consumed; a seek in between would shift
    // the descriptors.
    const QByteArray descriptors = DBFstream.read(iHeaderLen - kHeaderSize);
    if (descriptors.size() != iHeaderLen - kHeaderSize)
        Damaged(QStringLiteral("the field descriptors cannot be read"));
    // The first field follows the deletion flag.
    std::int32_t offset = 1;
    // A remainder shorter than a descriptor is ignored. A 97-byte header leaves 65 bytes: two
    // descriptors and one byte over.
    for (qsizetype at = 0; at + kDescriptorSize <= descriptors.size(); at += kDescriptorSize) {
        const char *descriptor = descriptors.constData() + at;
        // A carriage return ends the list; a zero byte in its place is accepted as an end too.
        if (descriptor[0] == 0x0D || descriptor[0] == 0)
            break;
        TDBFField field;
        // A name that fills all 11 bytes has no terminating zero, hence the bounded length.
        field.Name = FromAnsi(QByteArrayView(descriptor, qstrnlen(descriptor, kNameSize)));
        field.FieldType = descriptor[kTypeOffset];
        // Going through the unsigned byte keeps lengths of 128 to 255 from turning negative.
        field.Length = static_cast<std::uint8_t>(descriptor[kLengthOffset]);
        field.Offset = offset;
        offset += field.Length;
        // The offset now points just past the field, so equality is allowed: a 10-byte field
        // starting at 1 ends at 11 and exactly fills an 11-byte record.
        if (offset > iRecordLen)
            Damaged(QStringLiteral("field %1 (\"%2\") ends at byte %3 of a record of %4 bytes")
                        .arg(Fields.size())
                        .arg(field.Name)
                        .arg(offset)
                        .arg(iRecordLen));
        Fields.push_back(field);
    }
}

bool TAtlasDBFReader::ReadRecordAt(std::int64_t AOffset)
{
    // Records are mostly read in order: the next one needs no seek, which
    // would drop the file's read buffer and cost a system call per record.
    if ((DBFstream.pos() != AOffset && !DBFstream.seek(AOffset))
        || DBFstream.read(Data.data(), iRecordLen) != iRecordLen)
        return false;
    return true;
}

void TAtlasDBFReader::SetRecordID(std::int32_t ARecordID)
{
    // Nothing is read here, so the record loaded before stays current.
    if (ARecordID <= 0)
        return;
    if (ARecordID > iRecordCount)
        Damaged(QStringLiteral("record %1 asked of a table of %2 records").arg(ARecordID).arg(iRecordCount));
    // Record 3 of a table with a 97-byte header and 20-byte records starts at 97 + 2 * 20 = 137.
    // Unlike Next, this also loads a record that carries the deletion mark.
    if (!ReadRecordAt(iHeaderLen + static_cast<std::int64_t>(ARecordID - 1) * iRecordLen))
        Damaged(QStringLiteral("record %1 cannot be read").arg(ARecordID));
    // Set only after the read succeeded, so a failed call keeps the old number.
    iRecordID = ARecordID;
}

// The shared range check of the field getters: they turn nullptr into an empty string, '\0' or 0.
const TDBFField *TAtlasDBFReader::Field(std::int32_t AField) const
{
    if (AField < 0 || AField >= FieldCount())
        return nullptr;
    return &Fields[static_cast<std::size_t>(AField)];
}

QString TAtlasDBFReader::GetString(std::int32_t AField) const
{
    const TDBFField *field = Field(AField);
    if (field == nullptr)
        return {};
    const char *value = Data.constData() + field->Offset;
    // The value ends at its first zero byte or at the field's length, whichever comes first, so it
    // cannot run into the next field.
    return FromAnsi(QByteArrayView(value, qstrnlen(value, static_cast<std::size_t>(field->Length)))).trimmed();
}

QString TAtlasDBFReader::GetFieldName(std::int32_t AField) const
{
    const TDBFField *field = Field(AField);
    return field != nullptr ? field->Name : QString();
}

char TAtlasDBFReader::GetFieldType(std::int32_t AField) const
{
    const TDBFField *field = Field(AField);
    return field != nullptr ? field->FieldType : '\0';
}

std::int32_t TAtlasDBFReader::GetFieldLength(std::int32_t AField) const
{
    const TDBFField *field = Field(AField);
    return field != nullptr ? field->Length : 0;
}

bool TAtlasDBFReader::First()
{
    iRecordID = 0;
    // Data is left as it was; the getters show the earlier record until the next one is read.
    return DBFstream.isOpen() && DBFstream.seek(iHeaderLen);
}

bool TAtlasDBFReader::Next()
{
    while (iRecordID < iRecordCount) {
        // iRecordID counts from 1, which makes it the zero-based index of the following record. A
        // failed read returns false just like the end of the table, with iRecordID not advanced.
        if (!ReadRecordAt(iHeaderLen + static_cast<std::int64_t>(iRecordID) * iRecordLen))
            return false;
        // Advanced before the deletion test, so that a deleted record is passed over instead of
        // being read again.
        ++iRecordID;
        if (!Deleted())
            return true;
    }
    return false;
}
