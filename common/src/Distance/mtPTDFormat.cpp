/*
 * Converts port data between its structures and the plain byte layout: four 32-bit header
 * integers, fixed-size records, map pairs, turn pairs, then a JSON tail running to the end.
 * Writing encodes the content, seals it and stores it in one go. Reading opens one of two
 * containers and decodes the plain bytes, checking each count before the items it governs are
 * touched. Both directions must use the same masks in the same places, or counts and IDs come back
 * wrong.
 */
#include "mtPTDFormat.h"

#include "DataFileFields.h"
#include "InstallationSettings.h"
#include "SaveFile.h"
#include "SealedDataFile.h"
#include "ZlibCodec.h"
#include "mtAES256.h"
#include "mtDataErrors.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <utility>

namespace ptdfile {

// The records are copied between file and memory as they are.
static_assert(std::endian::native == std::endian::little, "the port record is laid out little-endian");

namespace {

using datafield::AppendInt32;
using datafield::Masked;

qint32 Int32At(const QByteArray &AData, qsizetype AOffset)
{
    return datafield::ReadInt32(AData.constData() + AOffset);
}

qint32 CheckedCount(std::size_t ACount, const char *AWhat)
{
    // Counts are stored as signed 32-bit integers, so a larger size is refused here rather than
    // wrapped by the cast below.
    if (ACount > static_cast<std::size_t>(std::numeric_limits<qint32>::max()))
        throw EmtDataError(QStringLiteral("A port data file holds at most %1 %2.")
                               .arg(std::numeric_limits<qint32>::max())
                               .arg(QLatin1String(AWhat)));
    return static_cast<qint32>(ACount);
}

[[noreturn]] void Damaged(const QString &AReason)
{
    throw EmtDamagedDataError(AReason);
}

// A count of items of AItemSize bytes that must fit in what follows APosition.
qint32 CheckCount(qint32 ACount, qsizetype AItemSize, const QByteArray &APlain, qsizetype APosition, const char *AWhat)
{
    const qsizetype remaining = APlain.size() - APosition;
    if (ACount < 0)
        Damaged(QStringLiteral("the %1 count %2 is negative").arg(QLatin1String(AWhat)).arg(ACount));
    // The division counts whole items only: with 20 bytes left and 8-byte pairs, 20 / 8 = 2, so a
    // count of 3 is refused. Passing this test also keeps a bad count from driving the reserve in
    // ReadPairs.
    if (ACount > remaining / AItemSize)
        Damaged(QStringLiteral("the %1 count %2 does not fit in the %3 bytes that follow")
                    .arg(QLatin1String(AWhat))
                    .arg(ACount)
                    .arg(remaining));
    return ACount;
}

void AppendPairs(QByteArray &AOut, const std::vector<TmtPTDPair> &APairs)
{
    for (const TmtPTDPair &pair : APairs) {
        AppendInt32(AOut, pair.First);
        AppendInt32(AOut, pair.Second);
    }
}

// Does no bounds check of its own, so ACount must have passed CheckCount at this same position.
// APosition is moved past the pairs: two pairs starting at 100 leave it at 116.
std::vector<TmtPTDPair> ReadPairs(const QByteArray &APlain, qsizetype &APosition, qint32 ACount)
{
    std::vector<TmtPTDPair> pairs;
    pairs.reserve(static_cast<std::size_t>(ACount));
    for (qint32 i = 0; i < ACount; ++i) {
        pairs.push_back({Int32At(APlain, APosition), Int32At(APlain, APosition + 4)});
        APosition += kPairSize;
    }
    return pairs;
}

// Copies the records out of the file's buffer into an ordinary container; the pairs and the tail
// are already separate and are just moved.
TmtPTDContent Copied(TmtPTDLoadedContent &&ALoaded)
{
    TmtPTDContent content;
    content.Ports.assign(ALoaded.Ports.begin(), ALoaded.Ports.end());
    content.RPMap = std::move(ALoaded.RPMap);
    content.TurnPairs = std::move(ALoaded.TurnPairs);
    content.JsonTail = std::move(ALoaded.JsonTail);
    return content;
}

} // namespace

TmtPTDMasks TmtPTDMasks::Installed()
{
    // The values are matched by position, so their order must follow the members: Count, ID, WPID.
    return {InstallationSettings::PortDataCountMask(), InstallationSettings::PortDataIDMask(),
            InstallationSettings::PortDataWPIDMask()};
}

QByteArray EncodeEuEtsTail(const QStringList &ANames)
{
    nlohmann::ordered_json names = nlohmann::ordered_json::array();
    for (const QString &name : ANames)
        names.push_back(name.toStdString());
    nlohmann::ordered_json tail = nlohmann::ordered_json::object();
    tail[kEuEtsMember] = std::move(names);
    return QByteArray::fromStdString(tail.dump());
}

QStringList DecodeEuEtsTail(const QByteArray &ATail)
{
    if (ATail.isEmpty())
        return {};
    // The last argument turns exceptions off, so malformed JSON yields a discarded value. A bad
    // tail therefore gives an empty name list and does not fail the load.
    const nlohmann::json tail = nlohmann::json::parse(ATail.begin(), ATail.end(), nullptr, false);
    if (tail.is_discarded() || !tail.is_object())
        return {};
    const auto member = tail.find(kEuEtsMember);
    if (member == tail.end() || !member->is_array())
        return {};
    QStringList names;
    names.reserve(static_cast<qsizetype>(member->size()));
    for (const nlohmann::json &value : *member) {
        if (value.is_string()) {
            const std::string &text = value.get_ref<const std::string &>();
            names.append(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
        } else {
            // An entry that is not a string keeps its place as its JSON text, so the number 12
            // becomes "12".
            names.append(QString::fromStdString(value.dump()));
        }
    }
    return names;
}

QByteArray EncodeContent(const TmtPTDContent &AContent, const TmtPTDMasks &AMasks, qint32 AVersion)
{
    const qint32 ports = CheckedCount(AContent.Ports.size(), "records");
    const qint32 mapPairs = CheckedCount(AContent.RPMap.size(), "map pairs");
    const qint32 turnPairs = CheckedCount(AContent.TurnPairs.size(), "turn pairs");

    QByteArray plain;
    plain.reserve(kHeaderSize + ports * kRecordSize + (mapPairs + turnPairs) * kPairSize + AContent.JsonTail.size());
    // The version is written unmasked, so a reader can compare it before it relies on any mask.
    AppendInt32(plain, AVersion);
    AppendInt32(plain, Masked(ports, AMasks.Count));
    // The pair counts have no masks of their own: map pairs borrow the ID mask and turn pairs the
    // WPID mask. DecodeContentInPlace relies on the same pairing.
    AppendInt32(plain, Masked(mapPairs, AMasks.ID));
    AppendInt32(plain, Masked(turnPairs, AMasks.WPID));
    // Each record is taken by value, so masking its IDs changes the copy and leaves the caller's
    // content as it was.
    for (_PTD_PORT record : AContent.Ports) {
        record.ID = Masked(record.ID, AMasks.ID);
        record.WPID = Masked(record.WPID, AMasks.WPID);
        plain.append(reinterpret_cast<const char *>(&record), kRecordSize);
    }
    AppendPairs(plain, AContent.RPMap);
    AppendPairs(plain, AContent.TurnPairs);
    plain.append(AContent.JsonTail);
    return plain;
}

TmtPTDLoadedContent DecodeContentInPlace(QByteArray APlain, const TmtPTDMasks &AMasks)
{
    if (APlain.size() < kHeaderSize)
        Damaged(QStringLiteral("the content of %1 bytes is shorter than its header").arg(APlain.size()));
    // A different version is a plain EmtDataError, not damage, so DecodeFileInPlace lets it
    // through without adding the file name.
    if (Int32At(APlain, 0) != kVersion)
        throw EmtDataError(QStringLiteral("Different file version."));

    qsizetype position = kHeaderSize;
    const qint32 ports = CheckCount(Masked(Int32At(APlain, 4), AMasks.Count), kRecordSize, APlain, position, "record");
    const qsizetype recordsAt = position;
    // The records are only stepped over for now. The position has to pass them before the next
    // count is checked, because each check measures the bytes left after the preceding section.
    position += ports * kRecordSize;
    TmtPTDLoadedContent content;
    const qint32 mapPairs = CheckCount(Masked(Int32At(APlain, 8), AMasks.ID), kPairSize, APlain, position, "map pair");
    content.RPMap = ReadPairs(APlain, position, mapPairs);
    const qint32 turnPairs =
        CheckCount(Masked(Int32At(APlain, 12), AMasks.WPID), kPairSize, APlain, position, "turn pair");
    content.TurnPairs = ReadPairs(APlain, position, turnPairs);
    // Whatever follows the turn pairs is the tail, with no length of its own; it is empty when the
    // pairs end the content.
    content.JsonTail = APlain.mid(position);

    // The buffer is given away here, so everything else must have been read from APlain before
    // this line. The records stay at recordsAt within it, and the loop below unmasks their IDs in
    // place.
    content.Ports = TmtPTDRecords(std::move(APlain), recordsAt, static_cast<std::size_t>(ports));
    for (_PTD_PORT &record : content.Ports) {
        record.ID = Masked(record.ID, AMasks.ID);
        record.WPID = Masked(record.WPID, AMasks.WPID);
    }
    return content;
}

TmtPTDContent DecodeContent(const QByteArray &APlain, const TmtPTDMasks &AMasks)
{
    return Copied(DecodeContentInPlace(APlain, AMasks));
}

QByteArray OpenAES256(const QByteArray &AFileBytes)
{
    // The layers come off from the outside in: the encrypted data holds a compressed stream, so
    // decryption has to run first.
    return ZDecompress(TmtAES256().Decrypt_AES256ForDataFile(AFileBytes), kMaxPayload);
}

TmtPTDContent DecodeFile(const QString &AFileName, const QByteArray &ABytes, bool AAES256Encrypt)
{
    return Copied(DecodeFileInPlace(AFileName, ABytes, AAES256Encrypt));
}

TmtPTDLoadedContent DecodeFileInPlace(const QString &AFileName, const QByteArray &ABytes, bool AAES256Encrypt)
{
    try {
        QByteArray plain = AAES256Encrypt ? OpenAES256(ABytes)
                                          : OpenDataFile(ABytes, InstallationSettings::PortDataKey(), kMaxPayload);
        return DecodeContentInPlace(std::move(plain), TmtPTDMasks::Installed());
    } catch (const EmtDamagedDataError &error) {
        // The inner reason names no file, so it is wrapped here, for example: The file "ports.ptd"
        // is damaged: the record count -1 is negative.
        throw EmtDamagedDataError(QStringLiteral("The file \"%1\" is damaged: %2.").arg(AFileName, error.Message()));
    }
}

void WriteFile(const QString &AFileName, const TmtPTDContent &AContent)
{
    // The container is sealed with the port data key, so a file written here is read back with
    // AAES256Encrypt false.
    const QByteArray bytes =
        SealDataFile(EncodeContent(AContent, TmtPTDMasks::Installed()), InstallationSettings::PortDataKey());
    QString error;
    if (!plat::WriteWhole(AFileName, bytes, &error))
        throw EmtDataError(QStringLiteral("Cannot write file \"%1\". %2").arg(AFileName, error));
}

} // namespace ptdfile
