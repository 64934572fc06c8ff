#pragma once

// The attribute table of a shapefile: a dBase III file (version 3, or $83
// with a memo file) read one record at a time. Only what titles need is
// offered: the field descriptors and the text of a field in a record.
//
// Every length and count of the header is checked against the file's size
// when it is opened, so that a damaged table is refused at once rather than
// read past its end.

#include "AtlasSysUtils.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <vector>

class EDBFException : public EAtlasException
{
public:
    using EAtlasException::EAtlasException;
};

struct TDBFField
{
    QString Name;
    char FieldType = 0;
    std::int32_t Length = 0;
    // Where the field's value starts in a record.
    std::int32_t Offset = 0;
};

class TAtlasDBFReader
{
public:
    // Raises EDBFException "Unsupported DBase III version in Stream" for
    // another version byte, and names the file and the fault for a damaged one.
    explicit TAtlasDBFReader(const QString &ADBFfilename);

    QString ClassName() const { return QStringLiteral("TAtlasDBFReader"); }

    std::int32_t RecordID() const { return iRecordID; }
    // Reads record n (from 1); n <= 0 is ignored, one beyond the table raises.
    void SetRecordID(std::int32_t ARecordID);
    std::int32_t RecordCount() const { return iRecordCount; }
    std::int32_t FieldCount() const { return static_cast<std::int32_t>(Fields.size()); }

    // Trimmed text of a field of the current record; empty for a field number
    // outside the table.
    QString GetString(std::int32_t AField) const;
    QString GetFieldName(std::int32_t AField) const;
    char GetFieldType(std::int32_t AField) const;
    std::int32_t GetFieldLength(std::int32_t AField) const;
    // Whether the current record carries the deletion mark.
    bool Deleted() const { return !Data.isEmpty() && Data.at(0) == '*'; }

    // Places the reader before the first record without reading it.
    bool First();
    // Reads the following record that is not deleted; false at the end.
    bool Next();

private:
    [[noreturn]] void Damaged(const QString &AWhat) const;
    void ReadHeader();
    void ReadFieldDescriptors();
    bool ReadRecordAt(std::int64_t AOffset);
    const TDBFField *Field(std::int32_t AField) const;

    std::int32_t iRecordID = 0;
    std::int16_t iHeaderLen = 0;
    std::int16_t iRecordLen = 0;
    QFile DBFstream;
    QByteArray Data;
    std::int32_t iRecordCount = 0;
    std::vector<TDBFField> Fields;
};
