/*
 * Converts a tree of registry keys to the text of a registration file and back. Write goes through
 * the tree with WriteKey, which turns each value into a line with ValueLine and, for raw bytes,
 * HexList. Read decodes the bytes, splits them into lines and hands them to a Parser, which builds
 * a new tree section by section and stops at the first damaged line. What one side writes the
 * other must accept, so quoting, line folding and the value forms have to change in both.
 */
#include "RegistryFileFormat.h"

#include <QStringDecoder>
#include <QStringList>

#include <optional>

namespace plat {

namespace {

const QLatin1String kCrLf("\r\n");
constexpr int kHexLineWidth = 76;

// The file is read line by line, so a line break inside a quoted text would split it in two. Such
// string values are written as hex instead, and IsWritableName refuses such names, which have no
// other form.
bool HasControlCharacter(const QString &AText)
{
    for (const QChar c : AText) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    }
    return false;
}

QString Quoted(const QString &AText)
{
    QString escaped = AText;
    // Backslashes have to be doubled first; done second, this would also double those put before
    // the quotes. The text a"b\c becomes "a\"b\\c".
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QString HexList(const QByteArray &AData, int AStartColumn)
{
    QString text;
    int column = AStartColumn;
    for (qsizetype i = 0; i < AData.size(); ++i) {
        // The cast keeps bytes from 0x80 up from being widened as negative numbers where char is
        // signed.
        text += QStringLiteral("%1").arg(static_cast<quint8>(AData.at(i)), 2, 16, QLatin1Char('0'));
        column += 2;
        // No comma may follow the last byte, because HexData refuses the empty part it would
        // leave.
        if (i + 1 == AData.size())
            break;
        text += QLatin1Char(',');
        ++column;
        // A byte and its comma take 3 columns. After the 8 characters of "A"=hex: the first line
        // breaks at 8 + 23 * 3 = 77, so it holds 23 bytes; later lines start at column 2 and hold
        // 25.
        if (column >= kHexLineWidth) {
            text += QLatin1String("\\") + kCrLf + QLatin1String("  ");
            column = 2;
        }
    }
    return text;
}

QString ValueLine(const QString &AName, const RegistryValue &AValue)
{
    const QString name = AName.isEmpty() ? QStringLiteral("@") : Quoted(AName);
    if (AValue.Type == RegSz) {
        const QString text = AValue.ToText();
        // The quoted form is used only when reading it back gives an equal value. String data that
        // FromString would not rebuild exactly falls through to the hex form below, which keeps
        // every byte.
        if (!HasControlCharacter(text) && text.isValidUtf16() && RegistryValue::FromString(text) == AValue)
            return name + QLatin1Char('=') + Quoted(text);
    }
    // A dword whose data is not 4 bytes long also goes to hex. The arg call applies to the literal
    // alone, before the name is joined on, so a name containing "%1" is left as it is.
    if (AValue.Type == RegDword && AValue.Data.size() == 4)
        return name + QStringLiteral("=dword:%1").arg(AValue.ToDword(), 8, 16, QLatin1Char('0'));
    // The type number is itself in hexadecimal: type 11 gives "hex(b)". Only plain binary data
    // goes without one.
    const QString prefix =
        name
        + (AValue.Type == RegBinary ? QStringLiteral("=hex:") : QStringLiteral("=hex(%1):").arg(AValue.Type, 0, 16));
    return prefix + HexList(AValue.Data, static_cast<int>(prefix.size()));
}

void WriteKey(const RegistryKey &AKey, const QString &APath, bool AIsRoot, QString &AText)
{
    // The root's own section is written only when it holds values; every
    // other key is written even when empty, so that empty keys survive.
    if (!AIsRoot || !AKey.Values().empty()) {
        AText += QLatin1Char('[') + APath + QLatin1Char(']') + kCrLf;
        for (const auto &[name, value] : AKey.Values())
            AText += ValueLine(name, value) + kCrLf;
        AText += kCrLf;
    }
    // A parent's section comes before those of its children, each child adding its name to the
    // path.
    for (const auto &child : AKey.Children())
        WriteKey(*child, APath + QLatin1Char('\\') + child->Name(), false, AText);
}

std::optional<QString> DecodeFile(const QByteArray &AFile)
{
    if (AFile.startsWith("\xFF\xFE")) {
        // UTF-16 takes two bytes a unit, so an odd size means half a unit is left over and the
        // file is refused.
        if (AFile.size() % 2 != 0)
            return std::nullopt;
        QStringDecoder decoder(QStringDecoder::Utf16LE);
        // The conversion runs when the result is turned into a QString, so hasError can be asked
        // only after this line.
        QString text = decoder(AFile.mid(2));
        return decoder.hasError() ? std::nullopt : std::optional<QString>(text);
    }
    // Without a UTF-16 mark the file is taken as UTF-8, with or without a mark of its own.
    const QByteArray body = AFile.startsWith("\xEF\xBB\xBF") ? AFile.mid(3) : AFile;
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder(body);
    return decoder.hasError() ? std::nullopt : std::optional<QString>(text);
}

// Reads the lines of one file, keeping track of where the damage is.
class Parser
{
public:
    // A parser serves for one Run, which moves the finished tree out of FRoot.
    Parser(QStringList ALines, const QString &ARootName)
        : FLines(std::move(ALines)), FRootName(ARootName), FRoot(std::make_unique<RegistryKey>(ARootName))
    {}

    RegistryFileReadResult Run()
    {
        if (FLines.isEmpty() || FLines.first().trimmed() != RegistryFileFormat::Header())
            return Fail(1, QStringLiteral("the header line is missing"));
        RegistryKey *current = nullptr;
        // The index is a member because HexData moves it over continuation lines, which Run must
        // not see as values. It counts from 0 and the reported lines from 1, hence the + 1; for a
        // folded value the number is that of the last line taken.
        for (FIndex = 1; FIndex < FLines.size(); ++FIndex) {
            const QString line = FLines.at(FIndex).trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
                continue;
            if (line.startsWith(QLatin1Char('['))) {
                current = Section(line);
                if (!current)
                    return Fail(FIndex + 1, FError);
                continue;
            }
            if (!current)
                return Fail(FIndex + 1, QStringLiteral("a value stands before the first key"));
            if (!Value(line, *current))
                return Fail(FIndex + 1, FError);
        }
        return {std::move(FRoot), 0, QString()};
    }

private:
    // A null root goes with each error, so a half-read tree never reaches the caller.
    RegistryFileReadResult Fail(int ALine, const QString &AError) { return {nullptr, ALine, AError}; }

    RegistryKey *Section(const QString &ALine)
    {
        if (!ALine.endsWith(QLatin1Char(']'))) {
            FError = QStringLiteral("a key line does not end with \"]\"");
            return nullptr;
        }
        // Only the outer brackets are cut off, so a "]" within a key name survives.
        const QString path = ALine.mid(1, ALine.size() - 2);
        QStringList parts = SplitKeyPath(path);
        // The root name is compared without case and then dropped, since FRoot already stands for
        // it: with the root HKEY_CURRENT_USER, [HKEY_CURRENT_USER\Software\Demo] creates Software,
        // then Demo.
        if (parts.isEmpty() || parts.first().compare(FRootName, Qt::CaseInsensitive) != 0) {
            FError = QStringLiteral("the key \"%1\" does not lie under %2").arg(path, FRootName);
            return nullptr;
        }
        parts.removeFirst();
        return &FRoot->Create(parts);
    }

    // Like the other helpers, it fills FError before it reports failure, because Run takes the
    // reason from there.
    bool Value(const QString &ALine, RegistryKey &AKey)
    {
        qsizetype pos = 0;
        QString name;
        if (ALine.startsWith(QLatin1Char('@'))) {
            // "@" stands for the unnamed value, so the name stays empty, as ValueLine expects.
            pos = 1;
        } else if (!QuotedText(ALine, pos, name)) {
            return false;
        }
        SkipBlanks(ALine, pos);
        if (pos >= ALine.size() || ALine.at(pos) != QLatin1Char('=')) {
            FError = QStringLiteral("\"=\" is missing after a value name");
            return false;
        }
        ++pos;
        SkipBlanks(ALine, pos);
        const QString data = ALine.mid(pos);
        std::optional<RegistryValue> value;
        if (data.startsWith(QLatin1Char('"')))
            value = StringData(data);
        else if (data.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive))
            value = DwordData(data.mid(6));
        else if (data.startsWith(QLatin1String("hex"), Qt::CaseInsensitive))
            value = HexData(data);
        else
            FError = QStringLiteral("the value of \"%1\" has an unknown form").arg(name);
        if (!value)
            return false;
        AKey.SetValue(name, std::move(*value));
        return true;
    }

    // Starts at the opening quote and, on success, leaves APos just behind the closing one.
    // Characters are added to AText, so it has to be empty at the call.
    bool QuotedText(const QString &ALine, qsizetype &APos, QString &AText)
    {
        if (APos >= ALine.size() || ALine.at(APos) != QLatin1Char('"')) {
            FError = QStringLiteral("a quoted text was expected");
            return false;
        }
        for (++APos; APos < ALine.size(); ++APos) {
            const QChar c = ALine.at(APos);
            if (c == QLatin1Char('"')) {
                ++APos;
                return true;
            }
            if (c == QLatin1Char('\\')) {
                if (APos + 1 >= ALine.size()
                    || (ALine.at(APos + 1) != QLatin1Char('\\') && ALine.at(APos + 1) != QLatin1Char('"'))) {
                    FError = QStringLiteral("a backslash in a quoted text is not followed by \"\\\" or a quote");
                    return false;
                }
                // Stepping over the backslash makes the line below add the escaped character
                // itself, and a quote met this way does not end the text: "a\"b" gives a"b.
                ++APos;
            }
            AText += ALine.at(APos);
        }
        FError = QStringLiteral("a quoted text is not closed");
        return false;
    }

    std::optional<RegistryValue> StringData(const QString &AData)
    {
        qsizetype pos = 0;
        QString text;
        if (!QuotedText(AData, pos, text))
            return std::nullopt;
        // Nothing may follow the closing quote, not even a comment.
        if (!AData.mid(pos).trimmed().isEmpty()) {
            FError = QStringLiteral("text follows a quoted value");
            return std::nullopt;
        }
        return RegistryValue::FromString(text);
    }

    std::optional<RegistryValue> DwordData(const QString &ADigits)
    {
        bool ok = false;
        const QString digits = ADigits.trimmed();
        const uint value = digits.toUInt(&ok, 16);
        // The length is checked too, because toUInt would take nine digits such as 000000001 as 1.
        if (!ok || digits.isEmpty() || digits.size() > 8) {
            FError = QStringLiteral("a dword value is not 1 to 8 hexadecimal digits");
            return std::nullopt;
        }
        return RegistryValue::FromDword(value);
    }

    std::optional<RegistryValue> HexData(const QString &AData)
    {
        const qsizetype colon = AData.indexOf(QLatin1Char(':'));
        // Without a colon, left(-1) gives the whole text. A type in brackets is then refused
        // below, and a bare "hex" fails later as a byte.
        const QString kind = AData.left(colon).toLower();
        std::uint32_t type = RegBinary;
        if (kind != QLatin1String("hex")) {
            bool ok = false;
            // "hex(b)" has 6 characters, so one is taken from position 4 and "b" gives type 11.
            // Any other spelling leaves ok false.
            type = kind.startsWith(QLatin1String("hex(")) && kind.endsWith(QLatin1Char(')'))
                       ? kind.mid(4, kind.size() - 5).toUInt(&ok, 16)
                       : 0;
            if (!ok || colon < 0) {
                FError = QStringLiteral("a hex value has a malformed type");
                return std::nullopt;
            }
        }
        QString list = AData.mid(colon + 1).trimmed();
        // A closing backslash joins the next line on: "01,02,\" followed by "  03" becomes
        // "01,02,03". The loop goes on while the joined text again ends with one.
        while (list.endsWith(QLatin1Char('\\'))) {
            list.chop(1);
            if (FIndex + 1 >= FLines.size()) {
                FError = QStringLiteral("a continued hex value ends with the file");
                return std::nullopt;
            }
            list += FLines.at(++FIndex).trimmed();
        }
        QByteArray bytes;
        // "hex:" with nothing behind it is an empty value. It needs this test because splitting an
        // empty text yields one empty part, which would be refused as a byte.
        if (!list.trimmed().isEmpty()) {
            for (const QString &part : list.split(QLatin1Char(','))) {
                bool ok = false;
                const QString digits = part.trimmed();
                const uint byte = digits.toUInt(&ok, 16);
                // Two digits reach at most ff, so the value fits the cast to char.
                if (!ok || digits.isEmpty() || digits.size() > 2) {
                    FError = QStringLiteral("\"%1\" is not a hexadecimal byte").arg(digits);
                    return std::nullopt;
                }
                bytes.append(static_cast<char>(byte));
            }
        }
        return RegistryValue{type, bytes};
    }

    static void SkipBlanks(const QString &ALine, qsizetype &APos)
    {
        while (APos < ALine.size() && ALine.at(APos).isSpace())
            ++APos;
    }

    QStringList FLines;
    QString FRootName;
    std::unique_ptr<RegistryKey> FRoot;
    qsizetype FIndex = 0;
    QString FError;
};

} // namespace

const QString &RegistryFileFormat::Header()
{
    static const QString header = QStringLiteral("Windows Registry Editor Version 5.00");
    return header;
}

QByteArray RegistryFileFormat::Write(const RegistryKey &ARoot, const QString &ARootName)
{
    QString text = Header() + kCrLf + kCrLf;
    WriteKey(ARoot, ARootName, true, text);

    // The two bytes in front are the UTF-16LE mark by which DecodeFile picks the encoding.
    return QByteArray("\xFF\xFE", 2) + Utf16LeBytes(text);
}

RegistryFileReadResult RegistryFileFormat::Read(const QByteArray &AFile, const QString &ARootName)
{
    const std::optional<QString> text = DecodeFile(AFile);
    if (!text)
        return {nullptr, 1, QStringLiteral("the file is neither UTF-16LE nor UTF-8 text")};
    QStringList lines = text->split(QLatin1Char('\n'));
    for (QString &line : lines) {
        // Splitting at the line feed and dropping a carriage return accepts both kinds of line
        // ending.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return Parser(std::move(lines), ARootName).Run();
}

bool RegistryFileFormat::IsWritableName(const QString &AName)
{
    // Names are always written as text, so one that fails here could not be kept; Registry asks
    // before it creates a key or sets a value.
    return !HasControlCharacter(AName) && AName.isValidUtf16();
}

} // namespace plat
