#pragma once

// Small helpers of the common library that many parts share: the coding of
// texts inside service requests, request documents, fixed texts for fuels,
// canals and anti-piracy routes, locale-free number texts, file and process
// helpers, and the session store in which every sign-in of the maker's
// programs leaves its session id.

#include <QByteArray>
#include <QChar>
#include <QString>

#include <memory>
#include <optional>

#include "DelphiNumerics.h"
#include "mtTypes.h"

namespace pugi {
class xml_document;
}

namespace mtUtils {

// Raised by StrToFloatAny and CreateXMLDocumentFromStr for text they cannot read.
using delphi::EConvertError;

// The session store in the current user's registry, "Software\Halvex\Halvex Common\Session\":
// one sub-key per user, named by the sealed user id, with one string value per
// product code holding that product's current session id.
QString GetSessionRegKey(const QString &AUserID);
// [{"productCode": ..., "sessionId": ...}, ...] in the order the values are stored.
QString GetSessionsJson(const QString &AUserID);
void SaveSession(const QString &AUserID, const QString &AProductCode, const QString &ASessionID);

// Free texts inside requests: Base64 (CRLF every 76 characters) of the UTF-8 bytes.
QString XmlStringEncode(const QString &AText);
// The inverse; a malformed text decodes leniently, as far as it goes.
QString XmlStringDecode(const QString &AText);
QByteArray Base64EncodeUTF8(const QString &AText);
QByteArray Base64DecodeRaw(const QString &AText);

// True for a mail link and for an event link of the program's pages
// ("...#hxs:" Base64 of "name[value]" "#..."); ANames and AValue are filled for event links.
bool ParseEventLink(const QString &ALink, QString &AName, QString &AValue);

// Numbers as text, independent of the locale; an empty text is 0. The Try
// form gives nothing for a text that is no number, for the loops that read
// many of them.
std::optional<double> TryStrToFloatAny(const QString &AText);
double StrToFloatAny(const QString &AText);
QString FloatToStrDot(long double AValue);

// Request documents: version "1.0", encoding "UTF-8", indented output.
std::shared_ptr<pugi::xml_document> CreateXMLDocument();
// The same document loaded from the text; a text that is not well-formed XML raises EConvertError.
std::shared_ptr<pugi::xml_document> CreateXMLDocumentFromStr(const QString &AText);

// Every character below 33, above 128, or one of "#%&*+<>@[] and the double
// quote, written as "%" and its code in upper-case hex (at least two digits).
QString EncodeURLParam(const QString &AText);
bool IsRemoteSession();

QString BunkerTypeToStr(TmteBunkerType AType);
// The fuel whose text equals AText ignoring case; mtebtEmpty for any other text.
TmteBunkerType StrToBunkerType(const QString &AText);
// mtebtEmpty for a blank text, the fuel of that text, else ADefault.
TmteBunkerType StrToBunkerTypeDef(const QString &AText, TmteBunkerType ADefault);

QString GetCanalBlockStr(bool ASuezAllowed, bool APanamaAllowed);
QString GetAntiPiracyRouteTypeStr(int AType, bool AShort);

// Keys and texts.
void FilterAlphaNumKey(QChar &AKey);
QString ExtractAlphaNum(const QString &AText, int ACount);
QString PadRight(const QString &AText, int ALength, QChar AChar);
QString PadLeft(const QString &AText, int ALength, QChar AChar);
QString ReplaceInvalidFileChars(const QString &AText);

// Files and processes.
bool IsFileInUse(const QString &AFileName);
// The size in bytes; 0 for a file that cannot be opened.
qint64 FileSizeOf(const QString &AFileName);
// "%d%d%d%d" of the file version; only this program's own file carries one.
QString GetFileVersionStr(const QString &AFileName);
bool IsProcessRunningInMySession(const QString &AExeName);
bool KillProcessInMySession(const QString &AExeName);

// Time gaps and coordinates.
double GetTimeGapByLongitude(double ALongitude);
QString GetGMTStr(double ATimeGap);
// Degrees, minutes and seconds (hundredths of a minute) of the absolute value,
// each truncated; the result and Positive tell whether the value is 0 or more.
bool DecimalToDMS(TmtrDMS &ADMS, double ADecimal);
bool DecimalToDM(TmtrDM &ADM, double ADecimal);

} // namespace mtUtils
