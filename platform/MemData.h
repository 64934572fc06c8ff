#pragma once

// An in-memory dataset of string fields, kept as records of their values, with
// the binary file that the dataset component of the original platform saves
// and loads. Integers are little-endian:
//   "Ver"; the format version 1.91 as an 8-byte double; int32 field count;
//   per field: int32 size, int16 type code (1, a string), int16 length of the
//   name plus one, the name, one zero byte;
//   then the records to the end of the file, per field: one byte, 1 when it
//   has a value and 0 when not, and for a value an int32 length and as many
//   bytes.
// Values are the field's bytes in the ANSI code page, as the component keeps
// its string fields; a value longer than its field's size is never held.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace plat {

class MemData
{
public:
    struct Field
    {
        QByteArray Name;
        std::int32_t Size = 0;

        friend bool operator==(const Field &, const Field &) = default;
    };
    using Value = std::optional<QByteArray>;
    // One value per field, in the order of the fields.
    using Record = std::vector<Value>;

    explicit MemData(std::vector<Field> AFields);

    const std::vector<Field> &Fields() const { return FFields; }
    // -1 when no field has that name.
    int FieldIndex(const QByteArray &AName) const;

    const std::vector<Record> &Records() const { return FRecords; }
    // False, adding nothing, unless the record has one value per field and
    // none is longer than its field.
    bool Append(const Record &ARecord);
    void Clear() { FRecords.clear(); }

    // The whole file; written to a temporary file and renamed, so that a
    // failed save leaves the old file as it was.
    QByteArray Save() const;
    bool SaveToFile(const QString &AFileName, QString *AError = nullptr) const;
    // Replaces the records with those of the file. A file that cannot be
    // read, is damaged or cut short, or has other fields than the dataset
    // gives false with the reason and leaves the records as they were.
    bool Load(const QByteArray &AFile, QString *AError = nullptr);
    bool LoadFromFile(const QString &AFileName, QString *AError = nullptr);

private:
    std::vector<Field> FFields;
    std::vector<Record> FRecords;
};

} // namespace plat
