/*
 * Turns port list files into port entries and back, choosing the format by the file suffix. A
 * "ppl" file is a dataset with one Base64 text code in each record, and a "plt" file is a bare run
 * of binary port ids that is only read. Both readers check the number of entries first and then
 * look up each one through TCodeReader, where one bad entry refuses the whole list. Writing goes
 * the other way through PortCode and the same dataset, which is emptied again however the call
 * ends.
 */
#include "vyPortListFile.h"

#include "DelphiFormat.h"
#include "SaveFile.h"
#include "mtDataErrors.h"
#include "mtError.h"
#include "mtPTDFile.h"
#include "mtUtils.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QtEndian>

#include <algorithm>

namespace {

// The size of one id in a "plt" file; it must match the 32-bit integer that ReadPLT takes from
// each step.
constexpr qsizetype kPortIDSize = 4;

// Never returns, so the code after a failed check may rely on what was checked.
[[noreturn]] void RefuseLoad(const QString &AFileName, const QString &AReason)
{
    throw EmtException(
        QStringLiteral("Cannot load the port list %1.\r\n%2").arg(QDir::toNativeSeparators(AFileName), AReason),
        mteElWarn);
}

[[noreturn]] void RefuseSave(const QString &AReason)
{
    throw EmtException(QStringLiteral("Cannot save the port list.\r\n%1").arg(AReason), mteElWarn);
}

bool HasSuffix(const QString &AFileName, const char *ASuffix)
{
    // The suffix is the part after the last dot, so "list.old.PPL" counts as "ppl".
    return QFileInfo(AFileName).suffix().compare(QLatin1String(ASuffix), Qt::CaseInsensitive) == 0;
}

QString PositionCode(double ALatitude, double ALongitude)
{
    // The latitude comes first: latitude 10 and longitude -20 give "!10_-20".
    // TCodeReader::Position relies on this order.
    return delphi::Format(QStringLiteral("!%g_%g"), {ALatitude, ALongitude});
}

// Empty for an area, which has no place, and for a port record without ids.
QString PortCode(const IvyPortData &AEntry)
{
    switch (AEntry.GetPortType()) {
    case vyeptPort: {
        const PPTD_PORT port = AEntry.GetPort();
        // The port id wins over the waypoint id. A record with ID 0 and WPID 812 gives "#812", and
        // the prefix tells the reader which of the two lookups to use.
        if (port && port->ID >= 1)
            return QStringLiteral("@%1").arg(port->ID);
        if (port && port->WPID > 0)
            return QStringLiteral("#%1").arg(port->WPID);
        return {};
    }
    case vyeptCustomPort:
    case vyeptCoordinates: {
        // A custom port is saved by its place alone, without its name; reading finds it again by
        // comparing positions.
        const TGeoPoint where = PlaceOf(AEntry);
        return PositionCode(where.Latitude, where.Longitude);
    }
    case vyeptArea:
        return {};
    }
    return {};
}

// Resolves codes and ids to entries for one file. It keeps references only, so the file name, the
// port data and the custom ports must outlive it.
class TCodeReader
{
public:
    TCodeReader(const QString &AFileName, const TmtPTDFile &APTDFile, const std::vector<TvyrCustomPort> &ACustomPorts)
        : FFileName(AFileName), FPTDFile(APTDFile), FCustomPorts(ACustomPorts)
    {}

    std::shared_ptr<IvyPortData> Entry(const QString &ACode) const
    {
        // An empty code has no first character; the zero used instead leads to the same refusal as
        // an unknown prefix.
        const char16_t prefix = ACode.isEmpty() ? u'\0' : ACode.front().unicode();
        switch (prefix) {
        case u'@':
            return Known(FPTDFile.GetPortByID(Number(ACode)), ACode);
        case u'#':
            return Known(FPTDFile.GetRoutingPoint(Number(ACode)), ACode);
        case u'!':
            return Position(ACode);
        default:
            NoCode(ACode);
        }
    }

    std::shared_ptr<IvyPortData> Port(std::int32_t AID) const
    {
        // A "plt" file has no text codes, so the number is turned into text just for the message.
        return Known(FPTDFile.GetPortByID(AID), QString::number(AID));
    }

private:
    [[noreturn]] void NoCode(const QString &ACode) const
    {
        RefuseLoad(FFileName, QStringLiteral("It holds an entry that is no port code (\"%1\").").arg(ACode));
    }

    std::int32_t Number(const QString &ACode) const
    {
        bool ok = false;
        // Skips the prefix. The conversion fails on "@", on "@12x" and on numbers beyond the
        // integer range, and each of these refuses the file.
        const std::int32_t number = ACode.mid(1).toInt(&ok, 10);
        if (!ok)
            NoCode(ACode);
        return number;
    }

    std::shared_ptr<IvyPortData> Known(PPTD_PORT APort, const QString &ACode) const
    {
        if (!APort)
            RefuseLoad(FFileName,
                       QStringLiteral("It names a port that the port data does not know (\"%1\").").arg(ACode));
        return std::make_shared<TvyPortData>(APort);
    }

    std::shared_ptr<IvyPortData> Position(const QString &ACode) const
    {
        const qsizetype separator = ACode.indexOf(QLatin1Char('_'));
        if (separator < 0)
            NoCode(ACode);
        // In "!10_-20" the separator is at index 3, so two characters from index 1 give "10" and
        // the rest from index 4 gives "-20".
        const std::optional<double> readLatitude = mtUtils::TryStrToFloatAny(ACode.mid(1, separator - 1));
        const std::optional<double> readLongitude = mtUtils::TryStrToFloatAny(ACode.mid(separator + 1));
        if (!readLatitude || !readLongitude)
            NoCode(ACode);
        const double latitude = *readLatitude;
        const double longitude = *readLongitude;
        // The match is exact, with no tolerance, and the first custom port at the place wins. A
        // position that lost digits when it was written as text comes back as plain coordinates.
        const auto custom = std::find_if(FCustomPorts.begin(), FCustomPorts.end(), [&](const TvyrCustomPort &APort) {
            return APort.Position.Latitude == latitude && APort.Position.Longitude == longitude;
        });
        if (custom != FCustomPorts.end())
            return std::make_shared<TvyPortData>(*custom);
        // The longitude goes first here, the reverse of the order in the code.
        return std::make_shared<TvyPortData>(TvyrCoordinates{longitude, latitude, 0.0});
    }

    const QString &FFileName;
    const TmtPTDFile &FPTDFile;
    const std::vector<TvyrCustomPort> &FCustomPorts;
};

void CheckCount(const QString &AFileName, std::size_t ACount, int AMaxCount)
{
    // A list that exactly fills the table is accepted.
    if (ACount > static_cast<std::size_t>(AMaxCount))
        RefuseLoad(AFileName,
                   QStringLiteral("It holds %1 ports; a port table holds at most %2.").arg(ACount).arg(AMaxCount));
}

// The dataset holds records only while a list is read or written.
struct TRecordsKept
{
    plat::MemData &Data;
    // Runs on exceptions too, so a refused load or save does not leave records behind for the next
    // use of the dataset.
    ~TRecordsKept() { Data.Clear(); }
};

int PortInfoIndex(const plat::MemData &AMemData)
{
    const int index = AMemData.FieldIndex(QByteArray(TvyPortListFile::kPortInfoField));
    if (index < 0)
        throw EmtError(QStringLiteral("The port-list dataset has no field \"%1\".")
                           .arg(QLatin1String(TvyPortListFile::kPortInfoField)));
    return index;
}

// The codes up to the first record without one.
QStringList ReadCodes(const QString &AFileName, plat::MemData &AMemData)
{
    // Looked up before the file is opened, so a dataset without the field fails as a program error
    // and not as a bad file.
    const auto field = static_cast<std::size_t>(PortInfoIndex(AMemData));
    const TRecordsKept kept{AMemData};
    QString error;
    if (!AMemData.LoadFromFile(AFileName, &error))
        RefuseLoad(AFileName, error);
    QStringList codes;
    for (const plat::MemData::Record &record : AMemData.Records()) {
        // A record with no value gives an empty code and so ends the list, just as an empty one
        // does.
        const QByteArray value = record[field].value_or(QByteArray());
        const QString code = QString::fromUtf8(mtUtils::Base64DecodeRaw(QString::fromLatin1(value)));
        if (code.isEmpty())
            break;
        codes << code;
    }
    return codes;
}

TvyPortListFile::TPortDataArray ReadPPL(const QString &AFileName, plat::MemData &AMemData, const TCodeReader &AReader,
                                        int AMaxCount)
{
    const QStringList codes = ReadCodes(AFileName, AMemData);
    // Checked before any lookup, so a list that is too long is reported as such even if it also
    // holds unknown ports.
    CheckCount(AFileName, static_cast<std::size_t>(codes.size()), AMaxCount);
    TvyPortListFile::TPortDataArray entries;
    for (const QString &code : codes)
        entries.push_back(AReader.Entry(code));
    return entries;
}

TvyPortListFile::TPortDataArray ReadPLT(const QString &AFileName, const TCodeReader &AReader, int AMaxCount)
{
    QString error;
    const std::optional<QByteArray> read = plat::ReadWhole(AFileName, &error);
    if (!read)
        RefuseLoad(AFileName, error);
    const QByteArray &bytes = *read;
    // Ten bytes leave a remainder of two and are refused; twelve bytes are three ids, and an empty
    // file is an empty list.
    if (bytes.size() % kPortIDSize != 0)
        RefuseLoad(AFileName, QStringLiteral("The file is cut short."));
    CheckCount(AFileName, static_cast<std::size_t>(bytes.size() / kPortIDSize), AMaxCount);
    TvyPortListFile::TPortDataArray entries;
    // The byte order is fixed by the format, so the ids read the same on any processor.
    for (qsizetype offset = 0; offset < bytes.size(); offset += kPortIDSize)
        entries.push_back(AReader.Port(qFromLittleEndian<std::int32_t>(bytes.constData() + offset)));
    return entries;
}

QByteArray PortInfo(const IvyPortData &AEntry)
{
    // PortCode gives an empty code for an area as well; testing for it first lets the message name
    // the real reason.
    if (AEntry.GetPortType() == vyeptArea)
        RefuseSave(QStringLiteral("%1 is an area; a port list holds only ports and positions.").arg(AEntry.GetName()));
    const QString code = PortCode(AEntry);
    if (code.isEmpty())
        RefuseSave(QStringLiteral("%1 has no port id that a port list can hold.").arg(AEntry.GetName()));
    return mtUtils::Base64EncodeUTF8(code);
}

} // namespace

TvyPortListFile::TPortDataArray TvyPortListFile::Read(const QString &AFileName, plat::MemData &AMemData,
                                                      const TmtPTDFile &APTDFile,
                                                      const std::vector<TvyrCustomPort> &ACustomPorts, int AMaxCount)
{
    const TCodeReader reader(AFileName, APTDFile, ACustomPorts);
    if (HasSuffix(AFileName, "ppl"))
        return ReadPPL(AFileName, AMemData, reader, AMaxCount);
    if (HasSuffix(AFileName, "plt"))
        return ReadPLT(AFileName, reader, AMaxCount);
    // Another suffix raises nothing and gives an empty list, which the caller cannot tell from a
    // file without entries.
    return {};
}

void TvyPortListFile::Write(const QString &AFileName, plat::MemData &AMemData, const TPortDataArray &AEntries)
{
    const auto field = static_cast<std::size_t>(PortInfoIndex(AMemData));
    // Records left from an earlier use would otherwise be saved along with the new ones.
    AMemData.Clear();
    const TRecordsKept kept{AMemData};
    for (const std::shared_ptr<IvyPortData> &entry : AEntries) {
        // Empty rows are skipped and the list closes up, so A, blank, C is saved as A, C. An empty
        // code in between would end the list when it is read.
        if (!entry || entry->GetName().trimmed().isEmpty())
            continue;
        // The record has a place for each field of the dataset; those other than the port code
        // stay without a value.
        plat::MemData::Record record(AMemData.Fields().size());
        record[field] = PortInfo(*entry);
        // A position with many digits and an exponent does not fit the field;
        // cutting it would give another place back.
        if (!AMemData.Append(record))
            RefuseSave(QStringLiteral("The position of %1 is too long for a port list.").arg(entry->GetName()));
    }
    QString error;
    // Reached only when every entry has its code, so a refused entry leaves the file on disk
    // untouched. A failed write raises EmtDataError, where the refusals raise EmtException.
    if (!AMemData.SaveToFile(AFileName, &error))
        throw EmtDataError(
            QStringLiteral("Cannot write the port list %1: %2").arg(QDir::toNativeSeparators(AFileName), error));
}
