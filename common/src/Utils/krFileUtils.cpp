/*
 * Loads and saves text files whole, and refreshes one file from a newer one. Plain text is split
 * into lines and joined again in both directions, which turns its line ends into CR LF; enciphered
 * text skips that step. Loading raises on failure, saving turns exceptions into false, and copying
 * gives up silently.
 */
#include "krFileUtils.h"
#include "SaveFile.h"

#include "AnsiCodePage.h"
#include "InstallationSettings.h"
#include "SealedDataFile.h"
#include "mtDataErrors.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringConverter>
#include <QStringDecoder>

namespace {

const QString kLineBreak = QStringLiteral("\r\n");
// The enciphered text files are lists and notes of a few kilobytes.
constexpr qsizetype kMaxEncipheredText = qsizetype(16) << 20;

QByteArray ReadAll(const QString &AFilePath)
{
    QString error;
    std::optional<QByteArray> bytes = plat::ReadWhole(AFilePath, &error);
    if (!bytes)
        throw EmtFileOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(AFilePath, error));
    return *std::move(bytes);
}

// The text of a file without a byte-order mark is in the ANSI code page.
QString DecodeByMark(const QByteArray &ABytes)
{
    // A UTF-32 mark is recognised by this call too, but is not accepted here: such a file is read
    // as ANSI.
    const std::optional<QStringConverter::Encoding> encoding = QStringConverter::encodingForData(ABytes);
    if (!encoding
        || (*encoding != QStringConverter::Utf8 && *encoding != QStringConverter::Utf16LE
            && *encoding != QStringConverter::Utf16BE))
        return FromAnsi(ABytes);
    // The decoder drops the mark itself.
    QStringDecoder decoder(*encoding);
    return decoder.decode(ABytes);
}

// Lines end at CR LF, CR or LF; a text that ends with a break has no empty
// line after it.
QStringList SplitLines(const QString &AText)
{
    // "a", CR LF, CR LF, "b" gives "a", an empty line and "b", since each CR LF pair is stepped
    // over as one break.
    QStringList lines;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < AText.size()) {
        const QChar c = AText.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) {
            ++i;
            continue;
        }
        lines.append(AText.mid(start, i - start));
        i += (c == QLatin1Char('\r') && i + 1 < AText.size() && AText.at(i + 1) == QLatin1Char('\n')) ? 2 : 1;
        start = i;
    }
    if (start < AText.size())
        lines.append(AText.mid(start));
    return lines;
}

QString JoinLines(const QStringList &ALines)
{
    // An empty list gives an empty text, so an empty file gains no line break.
    QString text;
    for (const QString &line : ALines)
        text += line + kLineBreak;
    return text;
}

} // namespace

QString TkrFileUtils::LoadTextFile(const QString &AFilePath, bool ADecrypt)
{
    const QByteArray bytes = ReadAll(AFilePath);
    if (ADecrypt)
        return FromAnsi(OpenDataFile(bytes, InstallationSettings::TextFileKey(), kMaxEncipheredText));
    return JoinLines(SplitLines(DecodeByMark(bytes)));
}

bool TkrFileUtils::WriteToFile(const QString &AContents, const QString &AFilePath, bool AEncrypt)
{
    // Converting, enciphering and fetching the key lie inside the try as well as the write, so an
    // exception from any of them is answered with false before the file is written.
    try {
        const QByteArray bytes = AEncrypt ? SealDataFile(ToAnsi(AContents), InstallationSettings::TextFileKey())
                                          : ToAnsi(JoinLines(SplitLines(AContents)));
        return plat::WriteWhole(AFilePath, bytes);
    } catch (const std::exception &) {
        return false;
    }
}

void CopyFileIfNewer(const QString &ASource, const QString &ADestination)
{
    const QFileInfo source(ASource);
    const QFileInfo destination(ADestination);
    // A missing destination is not created; this only refreshes a file that is already there.
    if (!source.isFile() || !destination.isFile())
        return;
    const QDateTime sourceTime = source.lastModified();
    const QDateTime destinationTime = destination.lastModified();
    if (!sourceTime.isValid() || !destinationTime.isValid() || sourceTime <= destinationTime)
        return;

    QFile input(ASource);
    if (!input.open(QIODevice::ReadOnly))
        return;
    // QSaveFile writes to a temporary file and replaces the destination only on commit, so every
    // early return below leaves the old contents.
    QSaveFile output(ADestination);
    if (!output.open(QIODevice::WriteOnly))
        return;
    constexpr qint64 kBlock = 1 << 16;
    while (!input.atEnd()) {
        const QByteArray block = input.read(kBlock);
        // A failed read also comes back as an empty block, so the error state tells it from a
        // plain end of data.
        if (block.isEmpty() && input.error() != QFileDevice::NoError)
            return;
        if (output.write(block) != block.size())
            return;
    }
    if (!plat::CommitWhole(output))
        return;
    // The time is set after the commit, on the file that now stands at the destination. With equal
    // times, the next call finds nothing newer and copies nothing.
    QFile copied(ADestination);
    if (copied.open(QIODevice::ReadWrite))
        copied.setFileTime(sourceTime, QFileDevice::FileModificationTime);
}
