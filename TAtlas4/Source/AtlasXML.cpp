/*
 * Builds a tree of elements, writes it as text and reads it back. Each element keeps attributes,
 * text lines and children in one list in the order added; a child's name lies in its parent's
 * list, so the parent writes the tags and the root itself has none. AsString and Parse recurse
 * along this tree, Parse moving one shared position through the text. The document owns the root
 * and replaces it whole on each load, so pointers into the old tree end there.
 */
#include "AtlasXML.h"

#include "AnsiCodePage.h"
#include "AtlasSysUtils.h"
#include "SaveFile.h"

#include <QFileInfo>

#include <array>
#include <charconv>

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

struct TEntity
{
    QChar Character;
    const char *Name;
};
// "&" first when escaping, last when unescaping, so no entity is read twice.
const std::array<TEntity, 5> kEntities = {{
    {QLatin1Char('&'), "&amp;"},
    {QLatin1Char('"'), "&quot;"},
    {QLatin1Char('\''), "&apos;"},
    {QLatin1Char('<'), "&lt;"},
    {QLatin1Char('>'), "&gt;"},
}};

QString Escape(const QString &AText)
{
    QString text = AText;
    for (const TEntity &entity : kEntities)
        text.replace(entity.Character, QLatin1String(entity.Name));
    return text;
}

// The reversed order matters for text that itself looks like an entity: "&lt;" is written as
// "&amp;lt;", and undoing "&amp;" first would turn it into "<" instead of "&lt;".
QString Unescape(const QString &AText)
{
    QString text = AText;
    for (auto entity = kEntities.rbegin(); entity != kEntities.rend(); ++entity)
        text.replace(QLatin1String(entity->Name), QString(entity->Character));
    return text;
}

} // namespace

void AtlasXML_Element::AddAttribute(const QString &AIdent, const QString &AValue)
{
    // Outer blanks are not kept. A repeated name is appended rather than replaced, and
    // AttributeByName then finds the first one.
    FItems.push_back({TItemKind::ikAttribute, AIdent.trimmed(), AValue.trimmed(), nullptr});
}

void AtlasXML_Element::AddBoolAttribute(const QString &AIdent, bool AValue)
{
    AddAttribute(AIdent, AValue ? QStringLiteral("T") : QStringLiteral("F"));
}

void AtlasXML_Element::AddIntAttribute(const QString &AIdent, std::int64_t AValue)
{
    AddAttribute(AIdent, QString::number(AValue));
}

void AtlasXML_Element::AddFloatAttribute(const QString &AIdent, double AValue)
{
    // The shortest text that reads back as the same number, "." whatever the locale.
    std::array<char, 32> text{};
    // No terminating zero is written, so the length comes from the returned end pointer. The
    // shortest form of a double needs at most 24 characters, which fits the buffer.
    const auto result = std::to_chars(text.data(), text.data() + text.size(), AValue);
    AddAttribute(AIdent, QString::fromLatin1(text.data(), result.ptr - text.data()));
}

AtlasXML_Element *AtlasXML_Element::AddElement(const QString &AIdent, std::unique_ptr<AtlasXML_Element> AElement)
{
    // Taken before the move empties AElement. The pointer stays good when the list grows, because
    // the item owns the child on the heap. AElement must not be null, as AsString follows it.
    AtlasXML_Element *element = AElement.get();
    FItems.push_back({TItemKind::ikElement, AIdent.trimmed(), {}, std::move(AElement)});
    return element;
}

void AtlasXML_Element::AddTextLine(const QString &AText)
{
    FItems.push_back({TItemKind::ikText, {}, AText, nullptr});
}

void AtlasXML_Element::AddTextElement(const QString &AIdent, const QString &AText)
{
    auto element = std::make_unique<AtlasXML_Element>();
    element->AddTextLine(AText.trimmed());
    AddElement(AIdent, std::move(element));
}

void AtlasXML_Element::AddBinaryElement(const QString &AIdent, const void *ABuffer, std::int32_t ASize)
{
    // Each byte becomes two upper-case digits, high half first: 0x0A 0xFF is stored as 0AFF.
    const QByteArray bytes(static_cast<const char *>(ABuffer), ASize);
    AddTextElement(AIdent, QString::fromLatin1(bytes.toHex().toUpper()));
}

AtlasXML_Element *AtlasXML_Element::ElementByName(const QString &AIdent, std::int32_t AOccurrence) const
{
    std::int32_t seen = 0;
    for (const TItem &item : FItems) {
        // The counter moves only when kind and name match, so AOccurrence counts equal names and
        // not items. Case matters here, unlike in AttributeByName.
        if (item.Kind == TItemKind::ikElement && item.Name == AIdent && seen++ == AOccurrence)
            return item.Child.get();
    }
    return nullptr;
}

QString AtlasXML_Element::GetAttributeNames(std::int32_t AIndex) const
{
    std::int32_t seen = 0;
    for (const TItem &item : FItems) {
        if (item.Kind == TItemKind::ikAttribute && seen++ == AIndex)
            return item.Name;
    }
    return {};
}

QString AtlasXML_Element::AttributeByName(const QString &AIdent, const QString &ADefault) const
{
    for (const TItem &item : FItems) {
        // A blank first match ends the search with the default, even when a later attribute of
        // that name has a value.
        if (item.Kind == TItemKind::ikAttribute && item.Name.compare(AIdent, Qt::CaseInsensitive) == 0)
            return item.Value.trimmed().isEmpty() ? ADefault : item.Value.trimmed();
    }
    return ADefault;
}

bool AtlasXML_Element::BoolAttributeByName(const QString &AIdent, bool ADefault) const
{
    // Only the exact letters written by AddBoolAttribute count; a missing, blank or other value
    // such as "true" gives the default.
    const QString value = AttributeByName(AIdent);
    if (value == QLatin1String("T"))
        return true;
    if (value == QLatin1String("F"))
        return false;
    return ADefault;
}

std::int64_t AtlasXML_Element::IntAttributeByName(const QString &AIdent, std::int64_t ADefault) const
{
    // The default travels as text, so a missing or blank attribute passes the same conversion.
    // "12.5" or a number beyond 64 bits raises.
    const QString value = AttributeByName(AIdent, QString::number(ADefault));
    bool ok = false;
    const std::int64_t number = value.toLongLong(&ok);
    if (!ok)
        throw EAtlasException(QStringLiteral("'%1' is not a valid integer value").arg(value));
    return number;
}

double AtlasXML_Element::FloatAttributeByName(const QString &AIdent, double ADefault) const
{
    const QString value = AttributeByName(AIdent);
    if (value.isEmpty())
        return ADefault;
    try {
        return static_cast<double>(StrToExtended(value));
    } catch (const EAtlasException &) {
        throw EAtlasException(QStringLiteral("'%1' is not a valid floating point value").arg(value));
    }
}

QString AtlasXML_Element::Text() const
{
    QStringList lines;
    for (const TItem &item : FItems) {
        if (item.Kind == TItemKind::ikText)
            lines.append(item.Value);
    }
    return lines.join(QLatin1Char('\n'));
}

bool AtlasXML_Element::HoldsOnlyAttributes() const
{
    for (const TItem &item : FItems) {
        if (item.Kind != TItemKind::ikAttribute)
            return false;
    }
    return true;
}

QString AtlasXML_Element::AttributeText() const
{
    QString text;
    for (const TItem &item : FItems) {
        if (item.Kind == TItemKind::ikAttribute)
            text += item.Name + QStringLiteral("=\"") + Escape(item.Value) + QStringLiteral("\" ");
    }
    return text;
}

QString AtlasXML_Element::AsString(int AIndent) const
{
    QString text;
    const QString indent(AIndent, QLatin1Char(' '));
    for (const TItem &item : FItems) {
        if (item.Kind == TItemKind::ikText) {
            text += Escape(item.Value) + kLineEnd;
        } else if (item.Kind == TItemKind::ikElement) {
            const bool complete = item.Child->HoldsOnlyAttributes();
            // The blank before the slash is needed: Parse ends a name at a blank or ">" and would
            // otherwise take the slash into the name.
            const QString tag = item.Name + QLatin1Char(' ') + item.Child->AttributeText()
                                + (complete ? QStringLiteral("/") : QString());
            text += indent + QLatin1Char('<') + tag.trimmed() + QLatin1Char('>') + kLineEnd;
            if (complete)
                continue;
            text += item.Child->AsString(AIndent + 1);
            text += indent + QStringLiteral("</") + item.Name.trimmed() + QLatin1Char('>') + kLineEnd;
        }
    }
    return text;
}

void AtlasXML_Element::ParseAttributes(const QString &AText)
{
    qsizetype position = 0;
    for (;;) {
        const qsizetype equals = AText.indexOf(QLatin1Char('='), position);
        if (equals < 0)
            return;
        const qsizetype open = AText.indexOf(QLatin1Char('"'), equals);
        if (open < 0)
            return;
        const qsizetype close = AText.indexOf(QLatin1Char('"'), open + 1);
        if (close < 0)
            return;
        // Everything since the previous closing quote is the name. In a="1" b="2" the first pass
        // leaves the position at 5, so the second takes " b" and trims it. An incomplete pair ends
        // the loop and keeps those before it.
        const QString name = AText.mid(position, equals - position).trimmed();
        AddAttribute(name, Unescape(AText.mid(open + 1, close - open - 1)));
        position = close + 1;
    }
}

void AtlasXML_Element::Parse(const QString &AText, qsizetype &APosition)
{
    while (APosition < AText.size()) {
        qsizetype open = AText.indexOf(QLatin1Char('<'), APosition);
        if (open < 0)
            open = AText.size();
        const QString line = AText.mid(APosition, open - APosition).trimmed();
        if (!line.isEmpty())
            AddTextLine(Unescape(line));
        // With no further tag this is one past the end, so callers may only compare the position
        // with the size.
        APosition = open + 1;
        if (APosition >= AText.size())
            return;
        qsizetype nameEnd = APosition;
        while (nameEnd < AText.size() && AText.at(nameEnd) != QLatin1Char(' ') && AText.at(nameEnd) != QLatin1Char('>'))
            ++nameEnd;
        const QString name = AText.mid(APosition, nameEnd - APosition);
        // A closing tag ends this level whatever name it carries, leaving the position behind it
        // for the parent to go on from. An empty name is treated likewise.
        if (name.isEmpty() || name.startsWith(QLatin1Char('/'))) {
            APosition = AText.indexOf(QLatin1Char('>'), APosition);
            APosition = APosition < 0 ? AText.size() : APosition + 1;
            return;
        }
        // Values are written with ">" as an entity, so the first one found ends the tag. A cut-off
        // tag runs to the end of the text.
        qsizetype tagEnd = AText.indexOf(QLatin1Char('>'), nameEnd);
        if (tagEnd < 0)
            tagEnd = AText.size();
        QString attributes = AText.mid(nameEnd, tagEnd - nameEnd).trimmed();
        APosition = tagEnd + 1;
        const bool complete = attributes.endsWith(QLatin1Char('/'));
        if (complete)
            attributes.chop(1);
        auto child = std::make_unique<AtlasXML_Element>();
        child->ParseAttributes(attributes);
        // The child consumes its content and closing tag through the same position, so on return
        // this level continues with the next sibling.
        if (!complete)
            child->Parse(AText, APosition);
        AddElement(name, std::move(child));
    }
}

AtlasXML_Document::AtlasXML_Document() : FDocument(std::make_unique<AtlasXML_Element>())
{}

void AtlasXML_Document::SetDocument(std::unique_ptr<AtlasXML_Element> ARoot)
{
    // A null root becomes an empty one, so that Document can always dereference it.
    FDocument = ARoot ? std::move(ARoot) : std::make_unique<AtlasXML_Element>();
}

QString AtlasXML_Document::AsString() const
{
    return FDocument->AsString();
}

void AtlasXML_Document::SetAsString(const QString &AText)
{
    auto root = std::make_unique<AtlasXML_Element>();
    qsizetype position = 0;
    // Parse also returns at a stray closing tag, so it is called until the text is used up; each
    // call moves the position forward.
    while (position < AText.size())
        root->Parse(AText, position);
    FDocument = std::move(root);
}

bool AtlasXML_Document::LoadFromFile(const QString &AFileName)
{
    // A folder of that name counts as missing too. A file that exists but cannot be read raises
    // instead.
    if (!QFileInfo(AFileName).isFile()) {
        SetDocument(nullptr);
        return false;
    }
    QString error;
    const std::optional<QByteArray> contents = plat::ReadWhole(AFileName, &error);
    if (!contents)
        throw EAtlasException(QStringLiteral("Unable to read the environment %1: %2").arg(AFileName, error));
    QString text = FromAnsi(*contents);
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    SetAsString(text);
    return true;
}

void AtlasXML_Document::SaveToFile(const QString &AFileName) const
{
    QString error;
    if (!plat::WriteWhole(AFileName, ToAnsi(AsString()), &error))
        throw EAtlasException(QStringLiteral("Unable to write the environment %1: %2").arg(AFileName, error));
}
