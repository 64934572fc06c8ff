/*
 * Reads the service's file list and applies the rules for names, folders, copies and build
 * numbers. The functions keep no state between calls, so they can be called in any order. Names
 * and folders from the list go through PlainFileName and ExpandDestDir before InstalledPlace joins
 * them, and an empty result means that the entry is refused.
 */
#include "mtUpdaterFiles.h"

#include "CRC32.h"
#include "CodeSignature.h"
#include "SaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <pugixml.hpp>

#include <array>
#include <string_view>
#include <utility>

namespace mtUpdaterFiles {

TFileData ReadFileElement(const pugi::xml_node &ANode)
{
    TFileData file;
    file.Name = QString::fromUtf8(ANode.attribute("name").value());
    file.Build = ANode.attribute("build").as_int();
    file.DestDir = QString::fromUtf8(ANode.attribute("destdir").value());
    file.Path = QString::fromUtf8(ANode.attribute("path").value());
    file.Size = ANode.attribute("size").as_uint();
    file.Checksum = ANode.attribute("checksum").as_uint();
    return file;
}

// Returns nothing when the text is not well-formed XML. A well-formed list without file elements
// gives an empty list, so the two cases can be told apart.
std::optional<TServerFileList> ParseServerFileList(const QString &AText)
{
    pugi::xml_document document;
    const QByteArray text = AText.toUtf8();
    if (!document.load_buffer(text.constData(), static_cast<size_t>(text.size())))
        return std::nullopt;
    const pugi::xml_node root = document.document_element();
    TServerFileList list;
    list.Downgrade = ReadBoolText(QString::fromUtf8(root.attribute("downgrade").value()));
    // This and the following attributes are copied only if present; otherwise the field keeps its
    // initial value.
    if (const pugi::xml_attribute forced = root.attribute("forceUpdate"))
        list.Forced = ReadBoolText(QString::fromUtf8(forced.value()));
    if (const pugi::xml_attribute path = root.attribute("path"))
        list.ForcedPath = QString::fromUtf8(path.value());
    if (const pugi::xml_attribute name = root.attribute("name"))
        list.ForcedName = QString::fromUtf8(name.value());
    if (const pugi::xml_attribute size = root.attribute("size"))
        list.ForcedSize = size.as_uint();
    if (const pugi::xml_attribute checksum = root.attribute("checksum"))
        list.ForcedChecksum = checksum.as_uint();
    for (const pugi::xml_node child : root.children()) {
        const std::string_view name = child.name();
        if (name == "title")
            list.Title = QString::fromUtf8(child.text().get());
        else if (name == "link")
            list.Link = QString::fromUtf8(child.text().get());
        else if (name == "file")
            list.Files.push_back(ReadFileElement(child));
        else if (name == "basics")
            for (const pugi::xml_node basic : child.children())
                list.BasicFiles.push_back(ReadFileElement(basic));
    }
    return list;
}

// Keeps the part after the last separator of either kind: "sub\a.dll" gives "a.dll". A name ending
// in a separator gives empty text, as do "." and "..", which would name a folder.
QString PlainFileName(const QString &AName)
{
    QString name = AName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = name.section(QLatin1Char('/'), -1).trimmed();
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    return name;
}

bool IsProgramOrLibrary(const QString &AName)
{
    const QString name = AName.trimmed().toLower();
    // The second test accepts versioned libraries such as "libx.so.1", which do not end in ".so".
    return name.endsWith(QLatin1String(".exe")) || name.endsWith(QLatin1String(".dll"))
           || name.endsWith(QLatin1String(".so")) || name.contains(QLatin1String(".so."));
}

// The text must start with a known placeholder whose folder is set. With "C:/Prog/" as the program
// folder, "{app}\plugins" becomes "C:/Prog/plugins/", while "{app}\..\x" cleans to "C:/x" and is
// refused.
QString ExpandDestDir(const QString &ADestDir, const TmtUpdateFolders &AFolders)
{
    const std::array<std::pair<QLatin1String, QString>, 7> placeholders{{
        {QLatin1String("{app}"), AFolders.Program},
        {QLatin1String("{tmp}"), AFolders.Temp},
        {QLatin1String("{temp}"), AFolders.Temp},
        {QLatin1String("{doc}"), AFolders.UserRoot},
        {QLatin1String("{userdoc}"), AFolders.UserRoot},
        {QLatin1String("{appdata}"), AFolders.AppData},
        {QLatin1String("{comm}"), AFolders.UserRoot},
    }};
    QString rest;
    QString base;
    for (const auto &[placeholder, folder] : placeholders) {
        if (ADestDir.startsWith(placeholder, Qt::CaseInsensitive) && !folder.isEmpty()) {
            base = QDir::cleanPath(folder);
            rest = ADestDir.mid(placeholder.size());
            break;
        }
    }
    if (base.isEmpty())
        return {};
    rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString expanded = QDir::cleanPath(base + QLatin1Char('/') + rest);
    // The slash in the comparison matters: without it "C:/Prog2" would pass as lying inside
    // "C:/Prog".
    if (expanded != base && !expanded.startsWith(base + QLatin1Char('/')))
        return {};
    return expanded + QLatin1Char('/');
}

QString InstalledPlace(const TFileData &AFile, const TmtUpdateFolders &AFolders)
{
    const QString folder = ExpandDestDir(AFile.DestDir, AFolders);
    const QString name = PlainFileName(AFile.Name);
    if (folder.isEmpty() || name.isEmpty())
        return {};
    return folder + name;
}

// Accepts "true" in any case and any whole number except 0, so "1" and "-1" are true. Empty text
// and words such as "yes" are false.
bool ReadBoolText(const QString &AText)
{
    const QString text = AText.trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    bool isNumber = false;
    const qlonglong number = text.toLongLong(&isNumber);
    return isNumber && number != 0;
}

bool IsSoundCopy(const QString &APath, quint32 ASize, quint32 AChecksum, bool ASigned, const QByteArray &APublicKey)
{
    const QFileInfo copy(APath);
    if (!copy.isFile() || copy.size() != ASize)
        return false;
    quint32 crc = 0;
    CalcFileCRC32(APath, crc);
    // The signature is checked last and only if asked for; without ASigned the key is not used.
    return crc == AChecksum && (!ASigned || plat::CodeSignature::Verify(APath, APublicKey));
}

void DeleteCopy(const QString &APath)
{
    QFile::remove(APath);
    QFile::remove(plat::CodeSignature::SignatureFileOf(APath));
}

// Copies the bytes and then deletes the source with its signature file, which is not carried over.
// If reading or writing fails, the source stays. The two paths must differ, or the new file would
// be deleted too.
bool MoveReplacing(const QString &AFrom, const QString &ATo)
{
    const std::optional<QByteArray> bytes = plat::ReadWhole(AFrom);
    if (!bytes || !plat::WriteWhole(ATo, *bytes))
        return false;
    DeleteCopy(AFrom);
    return true;
}

// Compares as text, so builds of any length cannot overflow. Only the sign of the result has
// meaning.
int CompareBuildTexts(const QString &ALeft, const QString &ARight)
{
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    const auto digitsOf = [](const QString &AText) -> std::optional<QString> {
        const QString text = AText.trimmed();
        if (!digits.match(text).hasMatch())
            return std::nullopt;
        // Leading zeros are dropped so that length shows magnitude: "007" becomes "7" and is less
        // than "12" because it is shorter. Zero becomes empty text, the shortest of all.
        const qsizetype first = text.indexOf(QRegularExpression(QStringLiteral("[^0]")));
        return first < 0 ? QString() : text.mid(first);
    };
    const std::optional<QString> left = digitsOf(ALeft);
    const std::optional<QString> right = digitsOf(ARight);
    // Text that is not a number ranks below every number, and two such texts count as equal.
    if (!left || !right)
        return (left ? 1 : 0) - (right ? 1 : 0);
    if (left->size() != right->size())
        return left->size() < right->size() ? -1 : 1;
    return left->compare(*right);
}

} // namespace mtUpdaterFiles
