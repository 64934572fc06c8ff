#pragma once

// The engine's own small XML dialect for map environments: elements with
// attributes, text lines and child elements, one tag a line. Attribute
// values and text lines are written with the five characters that would end
// them or a tag (quote, apostrophe, "<", ">", "&") as entities and read back
// unescaped, so that any value round-trips.

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class AtlasXML_Element
{
public:
    AtlasXML_Element() = default;
    AtlasXML_Element(const AtlasXML_Element &) = delete;
    AtlasXML_Element &operator=(const AtlasXML_Element &) = delete;

    void AddAttribute(const QString &AIdent, const QString &AValue);
    void AddBoolAttribute(const QString &AIdent, bool AValue);
    void AddIntAttribute(const QString &AIdent, std::int64_t AValue);
    void AddFloatAttribute(const QString &AIdent, double AValue);
    // The element becomes owned; returns it for adding to.
    AtlasXML_Element *AddElement(const QString &AIdent, std::unique_ptr<AtlasXML_Element> AElement);
    void AddTextElement(const QString &AIdent, const QString &AText);
    void AddBinaryElement(const QString &AIdent, const void *ABuffer, std::int32_t ASize);
    void AddTextLine(const QString &AText);

    // The AOccurrence-th child (from 0) of that exact name; nullptr when none.
    AtlasXML_Element *ElementByName(const QString &AIdent, std::int32_t AOccurrence = 0) const;
    // Empty when there is no such attribute.
    QString GetAttributeNames(std::int32_t AIndex) const;
    // The first attribute of that name ignoring case; ADefault when it is empty.
    QString AttributeByName(const QString &AIdent, const QString &ADefault = {}) const;
    bool BoolAttributeByName(const QString &AIdent, bool ADefault) const;
    // Raise EAtlasException for a value that is not a number.
    std::int64_t IntAttributeByName(const QString &AIdent, std::int64_t ADefault) const;
    double FloatAttributeByName(const QString &AIdent, double ADefault) const;
    // The text lines, joined by line breaks.
    QString Text() const;

    QString AsString(int AIndent = 0) const;
    // Reads the items of one level from AText at APosition, up to the closing
    // tag that ends it.
    void Parse(const QString &AText, qsizetype &APosition);

private:
    enum class TItemKind : std::uint8_t { ikAttribute, ikText, ikElement };
    struct TItem
    {
        TItemKind Kind;
        QString Name;
        QString Value;
        std::unique_ptr<AtlasXML_Element> Child;
    };
    bool HoldsOnlyAttributes() const;
    QString AttributeText() const;
    void ParseAttributes(const QString &AText);

    std::vector<TItem> FItems;
};

class AtlasXML_Document
{
public:
    AtlasXML_Document();

    AtlasXML_Element &Document() { return *FDocument; }
    void SetDocument(std::unique_ptr<AtlasXML_Element> ARoot);
    QString AsString() const;
    void SetAsString(const QString &AText);
    // A missing file gives an empty document and false.
    bool LoadFromFile(const QString &AFileName);
    // Written whole in the system's ANSI code page; raises EAtlasException
    // when the file cannot be written.
    void SaveToFile(const QString &AFileName) const;

private:
    std::unique_ptr<AtlasXML_Element> FDocument;
};
