/*
 * Looks up a child element or an attribute on a pugixml node and turns its text into a string, an
 * int or a double. The QVariant overloads do the lookup and return the text found or the default.
 * The typed overloads call them with their own default wrapped in a QVariant, then hand the result
 * to a converter shared by elements and attributes, which falls back to the same default if
 * conversion fails.
 */
#include "mtXmlUtils.h"

#include "mtUtils.h"

namespace {

// The whole trimmed text must be a decimal integer: " 12 " gives 12, while "12.5" and empty text
// give ADefault.
int ToInteger(const QVariant &AValue, int ADefault)
{
    bool ok = false;
    const int value = AValue.toString().trimmed().toInt(&ok);
    return ok ? value : ADefault;
}

QString ToText(const QVariant &AValue, bool ADecode, const QString &ADefault)
{
    const QString text = AValue.toString();
    if (!ADecode)
        return text;
    try {
        return mtUtils::XmlStringDecode(text);
    } catch (const std::exception &) {
        return ADefault;
    }
}

double ToFloat(const QVariant &AValue, double ADefault)
{
    return mtUtils::TryStrToFloatAny(AValue.toString()).value_or(ADefault);
}

pugi::xml_attribute FindAttribute(const pugi::xml_node &ANode, const QString &AName)
{
    // The named array keeps the UTF-8 bytes alive while pugixml reads the pointer from
    // constData().
    const QByteArray name = AName.toUtf8();
    return ANode.attribute(name.constData());
}

} // namespace

QVariant TmtXmlUtils::GetChildNodeValue(const pugi::xml_node &ANode, const QString &AChildNodeName,
                                        const QVariant &ADefault)
{
    const QByteArray name = AChildNodeName.toUtf8();
    const pugi::xml_node child = ANode.child(name.constData());
    if (!child)
        return ADefault;
    // An element without text has a null value.
    const pugi::xml_node text = child.first_child();
    // Only the first child counts: an element that starts with a nested element yields the default
    // even if text follows.
    if (!text || (text.type() != pugi::node_pcdata && text.type() != pugi::node_cdata))
        return ADefault;
    return QString::fromUtf8(child.child_value());
}

int TmtXmlUtils::GetChildNodeValue(const pugi::xml_node &ANode, const QString &AChildNodeName, int ADefault)
{
    // The QVariant wrapper selects the lookup overload; a plain int would select this same method
    // and recurse without end.
    return ToInteger(GetChildNodeValue(ANode, AChildNodeName, QVariant(ADefault)), ADefault);
}

QString TmtXmlUtils::GetChildNodeValue(const pugi::xml_node &ANode, const QString &AChildNodeName,
                                       const QString &ADefault, bool AIsXmlStringDecode)
{
    return ToText(GetChildNodeValue(ANode, AChildNodeName, QVariant(ADefault)), AIsXmlStringDecode, ADefault);
}

double TmtXmlUtils::GetChildNodeValue(const pugi::xml_node &ANode, const QString &AChildNodeName, double ADefault)
{
    return ToFloat(GetChildNodeValue(ANode, AChildNodeName, QVariant(ADefault)), ADefault);
}

QVariant TmtXmlUtils::GetAttibuteValue(const pugi::xml_node &ANode, const QString &AttributeName,
                                       const QVariant &ADefault)
{
    const pugi::xml_attribute attribute = FindAttribute(ANode, AttributeName);
    if (!attribute)
        return ADefault;
    return QString::fromUtf8(attribute.value());
}

int TmtXmlUtils::GetAttibuteValue(const pugi::xml_node &ANode, const QString &AttributeName, int ADefault)
{
    // A present but empty attribute arrives as empty text, which is no integer, so it also gives
    // ADefault.
    return ToInteger(GetAttibuteValue(ANode, AttributeName, QVariant(ADefault)), ADefault);
}

QString TmtXmlUtils::GetAttibuteValue(const pugi::xml_node &ANode, const QString &AttributeName,
                                      const QString &ADefault, bool AIsXmlStringDecode)
{
    return ToText(GetAttibuteValue(ANode, AttributeName, QVariant(ADefault)), AIsXmlStringDecode, ADefault);
}

double TmtXmlUtils::GetAttibuteValue(const pugi::xml_node &ANode, const QString &AttributeName, double ADefault)
{
    return ToFloat(GetAttibuteValue(ANode, AttributeName, QVariant(ADefault)), ADefault);
}
