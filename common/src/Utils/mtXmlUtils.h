#pragma once

// Typed reads from XML nodes with a default: whatever is missing, empty where a
// value is needed, or fails to convert yields the default, never an error.

#include <QString>
#include <QVariant>

#include <pugixml.hpp>

class TmtXmlUtils
{
public:
    TmtXmlUtils() = delete;

    // The text of the first child element named AChildNodeName.
    static QVariant GetChildNodeValue(const pugi::xml_node &ANode, const QString &AChildNodeName,
                                      const QVariant &ADefault);
    static int GetChildNodeValue(const pugi::xml_node &ANode, const QString &AChildNodeName, int ADefault);
    static QString GetChildNodeValue(const pugi::xml_node &ANode, const QString &AChildNodeName,
                                     const QString &ADefault, bool AIsXmlStringDecode);
    static double GetChildNodeValue(const pugi::xml_node &ANode, const QString &AChildNodeName, double ADefault);

    // The attribute named AttributeName (without namespace prefix). An absent
    // attribute yields the default; a present, empty one yields its empty text.
    static QVariant GetAttibuteValue(const pugi::xml_node &ANode, const QString &AttributeName,
                                     const QVariant &ADefault);
    static int GetAttibuteValue(const pugi::xml_node &ANode, const QString &AttributeName, int ADefault);
    static QString GetAttibuteValue(const pugi::xml_node &ANode, const QString &AttributeName, const QString &ADefault,
                                    bool AIsXmlStringDecode);
    static double GetAttibuteValue(const pugi::xml_node &ANode, const QString &AttributeName, double ADefault);
};
