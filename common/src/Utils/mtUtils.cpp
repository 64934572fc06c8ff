/*
 * Converts values to and from the texts used in service requests, page links, the registry and the
 * display, and answers questions about files and processes. The functions are free and keep no
 * changing state between calls, so they need no set order. Several build on one another: both
 * session functions go through GetSessionRegKey, the XML string pair through the Base64 pair, and
 * both coordinate splitters through WholeUnits. Bad input mostly yields an empty text, a default
 * or false, whereas StrToFloatAny and CreateXMLDocumentFromStr throw EConvertError.
 */
#include "mtUtils.h"

#include "AnsiCodePage.h"
#include "Base64.h"
#include "DelphiNumerics.h"
#include "mtAES256.h"
#include "mtRegUtils.h"
#include "ProcessList.h"
#include "FileVersionInfo.h"
#include "Folders.h"
#include "VersionResource.h"

#include <QFile>
#include <QFileInfo>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <cmath>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace mtUtils {

namespace {

// The closing backslash matters, because GetSessionRegKey appends the encrypted id directly.
const QString kSessionRootKey = QStringLiteral("Software\\Halvex\\Halvex Common\\Session\\");

} // namespace

// SaveSession and GetSessionsJson both find the sub-key through this function, so a change to the
// narrowing or the encryption cuts them off from sessions already stored.
QString GetSessionRegKey(const QString &AUserID)
{
    // The envelope's text is in the ANSI code page, so the id is narrowed first:
    // the siblings name the key from the same bytes.
    const QString ansiUserID = FromAnsi(ToAnsi(AUserID));
    return kSessionRootKey + QString::fromLatin1(TmtAES256().Encrypt_AES256(ansiUserID, true));
}

QString GetSessionsJson(const QString &AUserID)
{
    const QString key = GetSessionRegKey(AUserID);
    // Starting from an explicit array makes a user without sessions give "[]" instead of "null".
    // The ordered variant keeps productCode ahead of sessionId in the output.
    nlohmann::ordered_json sessions = nlohmann::ordered_json::array();
    for (const QString &productCode : RegGetValueNames(key, RegCurrentUser)) {
        QString sessionID;
        RegReadString(key, productCode, QString(), sessionID, RegCurrentUser);
        sessions.push_back({{"productCode", productCode.toStdString()}, {"sessionId", sessionID.toStdString()}});
    }
    return QString::fromStdString(sessions.dump());
}

void SaveSession(const QString &AUserID, const QString &AProductCode, const QString &ASessionID)
{
    RegWriteString(GetSessionRegKey(AUserID), AProductCode, ASessionID, RegCurrentUser);
}

QString XmlStringEncode(const QString &AText)
{
    return QString::fromLatin1(Base64EncodeUTF8(AText));
}

QString XmlStringDecode(const QString &AText)
{
    return QString::fromUtf8(Base64DecodeRaw(AText));
}

QByteArray Base64EncodeUTF8(const QString &AText)
{
    return Base64Encode(AText.toUtf8());
}

QByteArray Base64DecodeRaw(const QString &AText)
{
    return Base64DecodeLenient(AText.toLatin1());
}

// A mail link returns true with both outputs empty, so callers must look at AName before treating
// the link as an event. The outputs are cleared first and hold nothing from an earlier call on any
// path.
bool ParseEventLink(const QString &ALink, QString &AName, QString &AValue)
{
    static const QString kEventMarker = QStringLiteral("#hxs:");
    AName.clear();
    AValue.clear();
    if (ALink.contains(QStringLiteral("mailto:"), Qt::CaseInsensitive))
        return true;
    const qsizetype marker = ALink.indexOf(kEventMarker);
    if (marker < 0)
        return false;
    const qsizetype start = marker + kEventMarker.size();
    // The search starts behind the marker because the marker itself begins with '#'. Base64 has no
    // '#' in its alphabet, so the next one ends the coded part.
    const qsizetype end = ALink.indexOf(QLatin1Char('#'), start);
    if (end < 0)
        return true; // an event whose coded part never closes names nothing
    // The decoded bytes are read in the ANSI code page, unlike XmlStringDecode, which reads them
    // as UTF-8.
    const QString event = FromAnsi(Base64DecodeRaw(ALink.mid(start, end - start)));
    const qsizetype bracket = event.indexOf(QLatin1Char('['));
    if (bracket < 0) {
        AName = event;
        return true;
    }
    // For "open[12]" the bracket is at 4: the name is "open", the rest after it is "12]", and
    // chopping the last character leaves "12".
    AName = event.left(bracket);
    AValue = event.mid(bracket + 1);
    AValue.chop(1);
    return true;
}

std::optional<double> TryStrToFloatAny(const QString &AText)
{
    // Only a text of length zero counts as 0 here; one made of blanks goes on to the parser.
    if (AText.isEmpty())
        return 0.0;
    return delphi::TryStrToFloat(AText);
}

double StrToFloatAny(const QString &AText)
{
    if (const std::optional<double> value = TryStrToFloatAny(AText))
        return *value;
    throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(AText).toStdString());
}

QString FloatToStrDot(long double AValue)
{
    return delphi::FloatToStr(AValue);
}

std::shared_ptr<pugi::xml_document> CreateXMLDocument()
{
    auto document = std::make_shared<pugi::xml_document>();
    // The declaration has to be the first node, so callers append their root element after it.
    pugi::xml_node declaration = document->append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    return document;
}

std::shared_ptr<pugi::xml_document> CreateXMLDocumentFromStr(const QString &AText)
{
    auto document = std::make_shared<pugi::xml_document>();
    const QByteArray utf8 = AText.toUtf8();
    // pugixml drops the declaration by default, so the extra flag keeps it for a later save. The
    // encoding is fixed because the buffer is UTF-8 whatever the declaration says. An empty text
    // has no root element and therefore fails too.
    const pugi::xml_parse_result result =
        document->load_buffer(utf8.constData(), static_cast<std::size_t>(utf8.size()),
                              pugi::parse_default | pugi::parse_declaration, pugi::encoding_utf8);
    if (!result)
        throw EConvertError(std::string("XML document is not well-formed: ") + result.description());
    return document;
}

QString EncodeURLParam(const QString &AText)
{
    static const QString kReserved = QStringLiteral("\"#%&*+<>@[]");
    QString encoded;
    for (const QChar c : AText) {
        const char16_t code = c.unicode();
        // The code written is the UTF-16 unit, not UTF-8 bytes: a blank becomes "%20", U+00E9
        // "%E9" and U+AC00 "%AC00". A character outside the basic plane gives two four-digit
        // groups.
        if (code < 33 || code > 128 || kReserved.contains(c))
            encoded += QLatin1Char('%')
                       + QString::number(code, 16).toUpper().rightJustified(code > 255 ? 4 : 2, QLatin1Char('0'));
        else
            encoded += c;
    }
    return encoded;
}

bool IsRemoteSession()
{
    return false;
}

namespace {

// StrToBunkerTypeDef searches only this list, so a new fuel needs an entry here as well as a text
// in BunkerTypeToStr. mtebtEmpty stays out because its text is empty.
constexpr TmteBunkerType kNamedFuels[] = {mtebtHSFO, mtebtVLSFO, mtebtULSFO, mtebtMGO, mtebtLNG};

// Whole units of a value that should be exact in the next smaller unit: without
// the allowance 12.3 degrees would truncate to 12 degrees 17 minutes 59 seconds.
int WholeUnits(long double AValue)
{
    // Rounding up can leave the caller a remainder slightly below 0, which still truncates to 0:
    // 12.9999999999 degrees becomes 13 degrees 0 minutes, not 12 degrees 60 minutes.
    return static_cast<int>(std::trunc(AValue + 1e-9L));
}

} // namespace

QString BunkerTypeToStr(TmteBunkerType AType)
{
    switch (AType) {
    case mtebtHSFO:
        return QStringLiteral("HSFO");
    case mtebtVLSFO:
        return QStringLiteral("VLSFO");
    case mtebtULSFO:
        return QStringLiteral("ULSFO");
    case mtebtMGO:
        return QStringLiteral("MGO");
    case mtebtLNG:
        return QStringLiteral("LNG");
    case mtebtEmpty:
        break;
    }
    return {};
}

TmteBunkerType StrToBunkerType(const QString &AText)
{
    return StrToBunkerTypeDef(AText, mtebtEmpty);
}

TmteBunkerType StrToBunkerTypeDef(const QString &AText, TmteBunkerType ADefault)
{
    // A blank text means no fuel even when ADefault is something else. Trimming serves this test
    // only; the comparison below takes the text as it is, so " MGO" yields ADefault.
    if (AText.trimmed().isEmpty())
        return mtebtEmpty;
    for (const TmteBunkerType fuel : kNamedFuels)
        if (AText.compare(BunkerTypeToStr(fuel), Qt::CaseInsensitive) == 0)
            return fuel;
    return ADefault;
}

// The text names the canals that are closed, hence the crossover: with only Panama allowed the
// answer is "SUEZ".
QString GetCanalBlockStr(bool ASuezAllowed, bool APanamaAllowed)
{
    if (ASuezAllowed && APanamaAllowed)
        return QStringLiteral("NONE");
    if (APanamaAllowed)
        return QStringLiteral("SUEZ");
    if (ASuezAllowed)
        return QStringLiteral("PANAMA");
    return QStringLiteral("BOTH");
}

QString GetAntiPiracyRouteTypeStr(int AType, bool AShort)
{
    QString text;
    switch (AType) {
    case 2:
        text = QStringLiteral("250NM outer route from Somalia east coast");
        break;
    case 3:
        text = QStringLiteral("600NM outer route from Somalia east coast");
        break;
    case 4:
        text = QStringLiteral("JWLA025 (21st Sep 2020)");
        break;
    case 5:
        text = QStringLiteral("JWLA016 (16th Dec 2010)");
        break;
    case 6:
        text = QStringLiteral("JWLA021 Up to Mumbai");
        break;
    case 7:
        text = QStringLiteral("JWLA021 Max Avoid Route");
        break;
    case 9:
        text = QStringLiteral("JWLA032 (18th Dec 2023)");
        break;
    // Every number without its own case, 8 included, is shown as the shortest route.
    default:
        text = QStringLiteral("The shortest route");
        break;
    }
    return AShort ? text : QStringLiteral("Anti Piracy : ") + text;
}

// Code 8 is backspace, kept so that the user can still delete while typing. A rejected key becomes
// the null character, which ExtractAlphaNum also relies on. Letters beyond A to Z are rejected.
void FilterAlphaNumKey(QChar &AKey)
{
    const char16_t code = AKey.unicode();
    const bool kept =
        code == 8 || (code >= u'0' && code <= u'9') || (code >= u'A' && code <= u'Z') || (code >= u'a' && code <= u'z');
    if (!kept)
        AKey = QChar(0);
}

QString ExtractAlphaNum(const QString &AText, int ACount)
{
    QString result;
    for (const QChar c : AText) {
        if (result.size() >= ACount)
            break;
        QChar key = c;
        FilterAlphaNumKey(key);
        // Backspace passes the key filter but does not belong in a text, so it is excluded here.
        // "AB-12" with a count of 3 gives "AB1".
        if (!key.isNull() && key.unicode() != 8)
            result += c;
    }
    return result;
}

// The fill goes on the right, which Qt calls left-justified. A text already longer than ALength
// comes back uncut.
QString PadRight(const QString &AText, int ALength, QChar AChar)
{
    return AText.leftJustified(ALength, AChar);
}

QString PadLeft(const QString &AText, int ALength, QChar AChar)
{
    return AText.rightJustified(ALength, AChar);
}

QString ReplaceInvalidFileChars(const QString &AText)
{
    QString result = AText;
    // Each character is replaced one for one, so the length stays the same: "a[1]/b" becomes "a(1)
    // b".
    for (QChar &c : result) {
        switch (c.unicode()) {
        case u'\\':
        case u'/':
        case u'?':
        case u'*':
            c = QLatin1Char(' ');
            break;
        case u'[':
            c = QLatin1Char('(');
            break;
        case u']':
            c = QLatin1Char(')');
            break;
        default:
            break;
        }
    }
    return result;
}

bool IsFileInUse(const QString &AFileName)
{
    if (!QFileInfo::exists(AFileName))
        return false;
    // Files are not locked by being open here; a holder that wants the file to
    // itself takes an exclusive advisory lock, which is what we test for. A
    // read-only descriptor takes the lock as well, so a file the user may
    // only read is not mistaken for one in use; one the user may not open at
    // all is held by nobody, and its reader reports why it cannot read it.
    const int fd = ::open(QFile::encodeName(AFileName).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // LOCK_NB makes the call return at once instead of waiting for the holder. A shared lock held
    // elsewhere also conflicts with LOCK_EX and counts as in use. The answer holds only for this
    // moment, as the probe lock is given up again.
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    if (!locked)
        ::flock(fd, LOCK_UN);
    ::close(fd);
    return locked;
}

qint64 FileSizeOf(const QString &AFileName)
{
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.size();
}

QString GetFileVersionStr(const QString &AFileName)
{
    // This program's own version is compiled in; other files carry theirs in a version block.
    const QString self = plat::Folders::ExecutableFile();
    // The canonical path of a missing file is empty, so without the isEmpty test an unknown
    // program path would match it.
    if (!self.isEmpty() && QFileInfo(AFileName).canonicalFilePath() == self)
        return plat::VersionResource::Program()
            .String(QStringLiteral("FileVersion"))
            .value_or(QString())
            .remove(QLatin1Char('.'));
    const auto version = plat::FileVersionInfo::Read(AFileName);
    if (!version)
        return {};
    return QString::number(version->Major) + QString::number(version->Minor) + QString::number(version->Release)
           + QString::number(version->Build);
}

bool IsProcessRunningInMySession(const QString &AExeName)
{
    return !plat::ProcessesOfThisUser(AExeName).isEmpty();
}

// Tries every matching process, but the result speaks for the last one only; it is false when none
// was found.
bool KillProcessInMySession(const QString &AExeName)
{
    bool lastSucceeded = false;
    for (const plat::ProcessEntry &process : plat::ProcessesOfThisUser(AExeName))
        lastSucceeded = plat::TerminateProcess(process.Pid);
    return lastSucceeded;
}

double GetTimeGapByLongitude(double ALongitude)
{
    // The formula below would give 3 for 58 degrees; this exact value is set to 4 instead.
    if (ALongitude == 58.0)
        return 4.0;
    // A multiple of 15 belongs to the band nearer Greenwich: 127 and 135 both give 8, and 15 gives
    // 0. West mirrors east, so -74 gives -4.
    if (ALongitude > 0)
        return std::ceil(ALongitude / 15.0) - 1.0;
    if (ALongitude < 0)
        return std::floor(ALongitude / 15.0) + 1.0;
    return 0.0;
}

// The digits after the point are minutes, not a fraction of an hour: 5.3 means 5 hours 30 minutes
// and gives "(GMT+05:30)".
QString GetGMTStr(double ATimeGap)
{
    if (ATimeGap == 0.0)
        return QStringLiteral("(GMT)");
    const long double hours = std::trunc(static_cast<long double>(ATimeGap));
    // Rounding is needed because 5.3 is stored slightly low and truncation would show 29 minutes.
    const auto minutes = delphi::Round(std::fabs(ATimeGap - hours) * 100.0L);
    const auto wholeHours = static_cast<int>(hours);
    QString hourText = QString::number(std::abs(wholeHours)).rightJustified(2, QLatin1Char('0'));
    // The sign comes from the whole gap, since -0.3 has 0 hours and would otherwise lose its
    // minus.
    if (ATimeGap < 0)
        hourText.prepend(QLatin1Char('-'));
    else
        hourText.prepend(QLatin1Char('+'));
    return QStringLiteral("(GMT") + hourText + QLatin1Char(':')
           + QString::number(minutes).rightJustified(2, QLatin1Char('0')) + QLatin1Char(')');
}

} // namespace mtUtils

namespace mtUtils {

// For 127.5125 the remainder 0.5125 gives 30.75 minutes, and 0.75 gives 45 seconds. The sign lives
// only in Positive, because -0.5 has Degree 0 and could not carry it there.
bool DecimalToDMS(TmtrDMS &ADMS, double ADecimal)
{
    const long double value = std::fabs(static_cast<long double>(ADecimal));
    ADMS.Degree = WholeUnits(value);
    const long double minutes = (value - ADMS.Degree) * 60.0L;
    ADMS.Minute = WholeUnits(minutes);
    ADMS.Second = WholeUnits((minutes - ADMS.Minute) * 60.0L);
    ADMS.Positive = ADecimal >= 0;
    return ADMS.Positive;
}

bool DecimalToDM(TmtrDM &ADM, double ADecimal)
{
    const long double value = std::fabs(static_cast<long double>(ADecimal));
    ADM.Degree = WholeUnits(value);
    const long double minutes = (value - ADM.Degree) * 60.0L;
    ADM.Minute = WholeUnits(minutes);
    // The last part is hundredths, not seconds: 35.255 leaves 15.3 minutes, stored as 15 and 30.
    ADM.MinuteHundredths = WholeUnits((minutes - ADM.Minute) * 100.0L);
    ADM.Positive = ADecimal >= 0;
    return ADM.Positive;
}

} // namespace mtUtils
