/*
 * Keeps records of optional byte strings under one list of fields and turns them into the binary
 * file and back. Save appends each part to a single byte array through Put; Load walks the same
 * layout with a Reader, so the two have to change together. The fields given to the constructor
 * set the order of the values in a record and must match those in a loaded file. Append and Load
 * both hold values to the field sizes.
 */
#include "MemData.h"

#include "SaveFile.h"

#include <QtEndian>

#include <cstring>
#include <utility>

namespace plat {

namespace {

const QByteArray kSignature = QByteArrayLiteral("Ver");
constexpr double kVersion = 1.91;
constexpr std::int16_t kStringType = 1;

// The width of T decides how many bytes go out. That is why Save casts its counts and lengths to a
// fixed-width integer first: a plain size() would put 8 bytes on a 64-bit build where Load reads 4
// or 2.
template <typename T>
void Put(QByteArray &AOut, T AValue)
{
    const T little = qToLittleEndian(AValue);
    AOut.append(reinterpret_cast<const char *>(&little), sizeof(T));
}

void PutDouble(QByteArray &AOut, double AValue)
{
    // Passing the bit pattern on as an integer lets Put settle the byte order for doubles too.
    std::uint64_t bits = 0;
    std::memcpy(&bits, &AValue, sizeof bits);
    Put(AOut, bits);
}

// Reads the file front to back; every read past the end marks it as cut short.
class Reader
{
public:
    explicit Reader(const QByteArray &AData) : FData(AData) {}

    bool AtEnd() const { return FPos == FData.size(); }
    bool Short() const { return FShort; }

    QByteArray Bytes(qsizetype ACount)
    {
        // Comparing with the bytes left, instead of adding ACount to FPos, cannot overflow on a
        // huge length taken from the file. A failed read moves to the end, so that later reads of
        // one byte or more fail as well.
        if (ACount < 0 || FData.size() - FPos < ACount) {
            FShort = true;
            FPos = FData.size();
            return {};
        }
        const QByteArray bytes = FData.mid(FPos, ACount);
        FPos += ACount;
        return bytes;
    }

    template <typename T>
    T Get()
    {
        const QByteArray bytes = Bytes(sizeof(T));
        // FShort is never reset, so after one failed read each later Get gives zero. Load can
        // therefore read several numbers in a row and ask Short once.
        if (FShort)
            return T{};
        return qFromLittleEndian<T>(bytes.constData());
    }

    double GetDouble()
    {
        const std::uint64_t bits = Get<std::uint64_t>();
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

private:
    // A reference, not a copy: the array has to outlive the reader, as AFile does in Load.
    const QByteArray &FData;
    qsizetype FPos = 0;
    bool FShort = false;
};

bool Fail(QString *AError, const QString &AReason)
{
    if (AError)
        *AError = AReason;
    return false;
}

QString CutShort()
{
    return QStringLiteral("The file is cut short.");
}

} // namespace

MemData::MemData(std::vector<Field> AFields) : FFields(std::move(AFields))
{}

int MemData::FieldIndex(const QByteArray &AName) const
{
    for (std::size_t i = 0; i < FFields.size(); ++i)
        if (FFields[i].Name == AName)
            return static_cast<int>(i);
    return -1;
}

bool MemData::Append(const Record &ARecord)
{
    if (ARecord.size() != FFields.size())
        return false;
    // An absent value fits a field of any size. The whole record is checked before the push, so a
    // refusal changes nothing.
    for (std::size_t i = 0; i < ARecord.size(); ++i)
        if (ARecord[i] && ARecord[i]->size() > FFields[i].Size)
            return false;
    FRecords.push_back(ARecord);
    return true;
}

QByteArray MemData::Save() const
{
    // With one field "Id" of size 10 the start takes 3 + 8 + 4 bytes and the field 4 + 2 + 2 + 3,
    // so the records begin at offset 26. A record holding "AB" then adds 1 + 4 + 2 bytes, one with
    // no value a single byte.
    QByteArray out = kSignature;
    PutDouble(out, kVersion);
    Put(out, static_cast<std::int32_t>(FFields.size()));
    for (const Field &field : FFields) {
        Put(out, field.Size);
        Put(out, kStringType);
        Put(out, static_cast<std::int16_t>(field.Name.size() + 1));
        out.append(field.Name);
        out.append('\0');
    }
    for (const Record &record : FRecords) {
        for (const Value &value : record) {
            out.append(value ? '\1' : '\0');
            if (!value)
                continue;
            Put(out, static_cast<std::int32_t>(value->size()));
            out.append(*value);
        }
    }
    return out;
}

bool MemData::SaveToFile(const QString &AFileName, QString *AError) const
{
    return WriteWhole(AFileName, Save(), AError);
}

bool MemData::Load(const QByteArray &AFile, QString *AError)
{
    Reader reader(AFile);
    // A file of fewer than three bytes gives an empty array here and is reported as foreign, not
    // as cut short.
    if (reader.Bytes(kSignature.size()) != kSignature)
        return Fail(AError, QStringLiteral("The file is not a list of this program."));
    const double version = reader.GetDouble();
    if (reader.Short())
        return Fail(AError, CutShort());
    // Exact comparison of doubles works because Save writes the very bits of this constant.
    if (version != kVersion)
        return Fail(AError, QStringLiteral("Different file version."));

    const auto fieldCount = reader.Get<std::int32_t>();
    if (reader.Short())
        return Fail(AError, CutShort());
    if (fieldCount != static_cast<std::int32_t>(FFields.size()))
        return Fail(AError, QStringLiteral("The file holds other fields than the list."));
    for (const Field &field : FFields) {
        const auto size = reader.Get<std::int32_t>();
        const auto type = reader.Get<std::int16_t>();
        const auto nameLength = reader.Get<std::int16_t>();
        const QByteArray name = reader.Bytes(nameLength);
        if (reader.Short())
            return Fail(AError, CutShort());
        if (size != field.Size || type != kStringType || name != field.Name + '\0')
            return Fail(AError, QStringLiteral("The file holds other fields than the list."));
    }

    // Records gather here and reach FRecords only after the last one has been read, so each
    // failing return leaves the old ones in place.
    std::vector<Record> records;
    while (!reader.AtEnd()) {
        Record record;
        for (const Field &field : FFields) {
            const auto flag = reader.Get<std::uint8_t>();
            if (reader.Short())
                return Fail(AError, CutShort());
            if (flag == 0) {
                record.emplace_back(std::nullopt);
                continue;
            }
            const auto length = reader.Get<std::int32_t>();
            if (reader.Short())
                return Fail(AError, CutShort());
            // The same limit as in Append, tested before the bytes are taken, so a wrong length is
            // reported as damage and not as a short file.
            if (flag != 1 || length < 0 || length > field.Size)
                return Fail(AError, QStringLiteral("The file is damaged: a record does not fit its field."));
            const QByteArray value = reader.Bytes(length);
            if (reader.Short())
                return Fail(AError, CutShort());
            record.emplace_back(value);
        }
        records.push_back(std::move(record));
    }
    FRecords = std::move(records);
    return true;
}

bool MemData::LoadFromFile(const QString &AFileName, QString *AError)
{
    const std::optional<QByteArray> bytes = ReadWhole(AFileName, AError);
    return bytes && Load(*bytes, AError);
}

} // namespace plat
