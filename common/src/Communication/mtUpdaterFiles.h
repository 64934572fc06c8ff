#pragma once

// The files of an update: one entry of a file list, the folders an update
// may write to and the names it builds from the list's own texts. Names and
// destination folders come from the update service, so a name is reduced to
// a plain file name and a destination must lie inside one of the folders its
// placeholder names.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

struct TFileData
{
    QString Name;
    std::int32_t Build = 0;
    QString DestDir;
    QString Path;
    quint32 Size = 0;
    quint32 Checksum = 0;
    bool NeedUpdate = false;
    bool Downloaded = false;
};

// The folders that the destination placeholders stand for, each ending in "/".
struct TmtUpdateFolders
{
    QString Program; // {app}
    QString Temp; // {tmp}, {temp}
    QString UserRoot; // {doc}, {userdoc}, {comm}: the per-user root
    QString AppData; // {appdata}
};

// The file list of an update check as the service sends it. The full
// installer's values and the texts are empty where the list is silent, so
// that the caller keeps its own.
struct TServerFileList
{
    bool Downgrade = false;
    std::optional<bool> Forced;
    std::optional<QString> ForcedPath;
    std::optional<QString> ForcedName;
    std::optional<quint32> ForcedSize;
    std::optional<quint32> ForcedChecksum;
    std::optional<QString> Title;
    std::optional<QString> Link;
    std::vector<TFileData> Files;
    std::vector<TFileData> BasicFiles;
};

namespace pugi {
class xml_node;
}

namespace mtUpdaterFiles {

// One "file" element of a list: its name, build, destination, path, size and checksum.
TFileData ReadFileElement(const pugi::xml_node &ANode);

// The list of a reply text; nothing when the text is not well-formed XML.
std::optional<TServerFileList> ParseServerFileList(const QString &AText);

// The last path element of AName ("/" and "\" both separate); empty when that
// is empty, "." or "..", so that no name reaches outside its folder.
QString PlainFileName(const QString &AName);

// Program and library files, which must carry the maker's signature.
bool IsProgramOrLibrary(const QString &AName);

// The destination folder with its placeholder replaced, "\" turned into "/"
// and a trailing "/"; empty when the folder does not begin with a placeholder
// of AFolders (the Windows and system folders have none here) or leads out of
// the folder the placeholder names.
QString ExpandDestDir(const QString &ADestDir, const TmtUpdateFolders &AFolders);

// The file's installed place, or empty when its destination is refused.
QString InstalledPlace(const TFileData &AFile, const TmtUpdateFolders &AFolders);

// Boolean text as the platform reads it: "true" or "false" in any case, or an
// integer where 0 is false; anything else is false.
bool ReadBoolText(const QString &AText);

// A downloaded copy that may be used: its size and CRC-32 are the list's
// and, when ASigned, the maker's signature beside it verifies against
// APublicKey.
bool IsSoundCopy(const QString &APath, quint32 ASize, quint32 AChecksum, bool ASigned, const QByteArray &APublicKey);
// Deletes a copy together with its signature file.
void DeleteCopy(const QString &APath);
// Puts the file at AFrom in place of ATo (which may lie on another file
// system) whole, then removes AFrom; false leaves ATo as it was.
bool MoveReplacing(const QString &AFrom, const QString &ATo);

// Builds as numbers, digit by digit, so that "999" is smaller than "1000";
// leading zeros do not count and an empty or non-numeric text is smaller than
// any number. Negative, zero or positive as for a three-way comparison.
int CompareBuildTexts(const QString &ALeft, const QString &ARight);

} // namespace mtUpdaterFiles
