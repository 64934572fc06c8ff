#pragma once

// The port record of "ports.ptd" and the base of the component that reads the
// file: it owns the records of the last load and keeps the lists by which the
// route code finds ports, routing points, mapped way points and turn pairs.

#include "mtDataFile.h"
#include "mtPTDNumberList.h"
#include "mtPTDSortedList.h"

#include "AnsiCodePage.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>
#include <vector>

// One port, alternative name or routing point, laid out as in the file (and
// kept so in memory). Texts are ANSI characters, zero-padded; a text that
// fills its whole field has no terminating zero.
#pragma pack(push, 1)
struct _PTD_PORT
{
    qint32 ID; // port ID; alternative names carry their port's, routing points 0
    qint32 WPID; // way point of the place in the route network
    char Name[50]; // routing points end in " (RP)"
    char CountryName[50];
    char UNCODE[10];
    char HXCODE[10];
    char CountryCode2[3]; // two letters and a zero
    double TimeZone; // hours.minutes: 5.30 is 5 h 30 min
    qint32 Priority; // class of the place; records come in descending order of it
    double Longitude;
    double Latitude;
    char NameType; // 'P' port, 'R' routing point, 'A' alternative name of a port
    char Remark[300];
};
#pragma pack(pop)

static_assert(sizeof(_PTD_PORT) == 460);
static_assert(offsetof(_PTD_PORT, ID) == 0);
static_assert(offsetof(_PTD_PORT, WPID) == 4);
static_assert(offsetof(_PTD_PORT, Name) == 8);
static_assert(offsetof(_PTD_PORT, CountryName) == 58);
static_assert(offsetof(_PTD_PORT, UNCODE) == 108);
static_assert(offsetof(_PTD_PORT, HXCODE) == 118);
static_assert(offsetof(_PTD_PORT, CountryCode2) == 128);
static_assert(offsetof(_PTD_PORT, TimeZone) == 131);
static_assert(offsetof(_PTD_PORT, Priority) == 139);
static_assert(offsetof(_PTD_PORT, Longitude) == 143);
static_assert(offsetof(_PTD_PORT, Latitude) == 151);
static_assert(offsetof(_PTD_PORT, NameType) == 159);
static_assert(offsetof(_PTD_PORT, Remark) == 160);

// Valid until the next load or UnLoad of the file that handed it out. The
// fields are not aligned: read them by value, never bind a reference to one.
using PPTD_PORT = _PTD_PORT *;

inline constexpr char kPTDNameTypePort = 'P';
inline constexpr char kPTDNameTypeRoutingPoint = 'R';
inline constexpr char kPTDNameTypeAlternative = 'A';
// The country of every routing point, whatever its record says.
inline constexpr auto kPTDRoutingPointsCountry = "Routing Points";

// A text field's bytes up to its first zero, or all of them when it has none.
template <std::size_t N>
QByteArrayView PTDBytes(const char (&AField)[N])
{
    return QByteArrayView(AField, static_cast<qsizetype>(qstrnlen(AField, N)));
}

// The text of a field's bytes.
inline QString PTDText(QByteArrayView ABytes)
{
    return FromAnsi(ABytes);
}

template <std::size_t N>
QString PTDText(const char (&AField)[N])
{
    return PTDText(PTDBytes(AField));
}

// Fills the field with the text and zeros. False, leaving the field as it
// was, when the text holds a zero or a character the ANSI code page lacks, or
// needs more than AMaxBytes (at most the field's width) bytes.
template <std::size_t N>
bool PTDSetText(char (&AField)[N], const QString &AText, std::size_t AMaxBytes = N)
{
    if (AText.contains(QChar(u'\0')) || !IsAnsiRepresentable(AText))
        return false;
    const QByteArray bytes = ToAnsi(AText);
    if (static_cast<std::size_t>(bytes.size()) > std::min(AMaxBytes, N))
        return false;
    std::memset(AField, 0, N);
    std::memcpy(AField, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return true;
}

// The records of a load in the bytes that they were inflated into, so that a
// load copies none of them. The bytes are its own: the records stay where
// they are until it is emptied or destroyed.
class TmtPTDRecords
{
public:
    TmtPTDRecords() = default;
    // The ACount records at AOffset of ABytes, which must hold them.
    TmtPTDRecords(QByteArray &&ABytes, qsizetype AOffset, std::size_t ACount)
        : FBytes(std::move(ABytes)), FOffset(AOffset), FCount(ACount)
    {
        // Made its own now (data() detaches), and without the room that
        // inflating left behind it.
        FBytes.squeeze();
        FBytes.data();
    }
    // A copy of the records, for data that is made in memory.
    explicit TmtPTDRecords(const std::vector<_PTD_PORT> &ARecords)
        : TmtPTDRecords(QByteArray(reinterpret_cast<const char *>(ARecords.data()),
                                   static_cast<qsizetype>(ARecords.size() * sizeof(_PTD_PORT))),
                        0, ARecords.size())
    {}
    TmtPTDRecords(TmtPTDRecords &&) = default;
    TmtPTDRecords &operator=(TmtPTDRecords &&) = default;
    // A copy would share the bytes, and a change to either would move them.
    TmtPTDRecords(const TmtPTDRecords &) = delete;
    TmtPTDRecords &operator=(const TmtPTDRecords &) = delete;

    std::size_t size() const { return FCount; }
    bool empty() const { return FCount == 0; }
    _PTD_PORT *begin() { return FCount == 0 ? nullptr : reinterpret_cast<_PTD_PORT *>(FBytes.data() + FOffset); }
    _PTD_PORT *end() { return begin() + FCount; }
    const _PTD_PORT *begin() const
    {
        return FCount == 0 ? nullptr : reinterpret_cast<const _PTD_PORT *>(FBytes.constData() + FOffset);
    }
    const _PTD_PORT *end() const { return begin() + FCount; }
    _PTD_PORT &operator[](std::size_t AIndex) { return begin()[AIndex]; }
    const _PTD_PORT &operator[](std::size_t AIndex) const { return begin()[AIndex]; }

private:
    QByteArray FBytes;
    qsizetype FOffset = 0;
    std::size_t FCount = 0;
};

// A routing point's WPID with a way point of the route network: the way point
// that stands for the routing point (map pairs), or a place of its turn (turn pairs).
struct TmtPTDPair
{
    qint32 First = 0;
    qint32 Second = 0;

    friend bool operator==(const TmtPTDPair &, const TmtPTDPair &) = default;
};

class TmtCustomPTDFile : public TmtDataFile
{
public:
    ~TmtCustomPTDFile() override;

    // The records in the order of the name list (ascending names, letter case
    // ignored); null at or past the end and for a negative index.
    PPTD_PORT GetPortByIndex(int AIndex) const;
    int PortCount() const { return FPortNameList.Count(); }

    // The routing point of the way point itself, else of the routing point
    // that the way point is mapped to; null when neither is listed.
    PPTD_PORT GetRoutingPoint(qint32 AWPID) const;
    // For a mapped way point, whether its routing point is listed; otherwise
    // whether the way point itself is a routing point.
    bool IsRoutingPoint(qint32 AWPID) const;
    // The places of the named routing point's turn, in the order of the turn
    // pairs; pairs whose place is not listed are skipped.
    std::vector<PPTD_PORT> GetTurnRoutingPoints(const QString &ARoutingPointName) const;

    // Upper-cased names with their records: ports, alternative names and routing points.
    const TmtPTDSortedList<PPTD_PORT> &PortStringList() const { return FPortNameList; }

    // Frees every record and empties every list.
    void UnLoad() override;

protected:
    TmtCustomPTDFile();

    // Takes over the records of a load; pointers into them are handed out
    // from now on. The lists stay empty until the records are listed.
    void AdoptRecords(TmtPTDRecords &&ARecords);
    TmtPTDRecords &Records() { return FRecords; }

    // Lists a record under its WPID (unless another has it) and its name, a
    // routing point also as routing point. The name list is in order after
    // FinishNameList.
    void ListRecord(PPTD_PORT APort);
    void FinishNameList();
    // False, listing nothing, when the mapped way point is listed already.
    bool ListRPMapPair(const TmtPTDPair &APair);
    void ListTurnPair(const TmtPTDPair &APair);

    // The record listed under the name, letter case ignored, or null.
    PPTD_PORT FindName(const QString &AName) const { return FPortNameList.Find(AName, nullptr); }
    // The record listed under the WPID, or null.
    PPTD_PORT FindWPID(qint32 AWPID) const;

private:
    TmtPTDRecords FRecords;
    // One record per WPID, whatever its type; the first record wins.
    TmtPTDNumberList<PPTD_PORT> FPortList;
    TmtPTDSortedList<PPTD_PORT> FPortNameList;
    TmtPTDNumberList<PPTD_PORT> FRPList;
    // Routing-point WPID by mapped way point.
    TmtPTDNumberList<qint32> FRPMapList;
    // In file order.
    std::vector<TmtPTDPair> FRPTurnList;
};
