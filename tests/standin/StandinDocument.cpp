/*
 * Saves a reply document as text with two-space indents; PlainReply builds its small document and
 * also goes through DocumentText, so both kinds of reply share one format.
 */
#include "StandinDocument.h"

#include <pugixml.hpp>

#include <sstream>

namespace standin {

std::string DocumentText(const pugi::xml_document &ADocument)
{
    std::ostringstream stream;
    ADocument.save(stream, "  ");
    return stream.str();
}

std::string PlainReply(int ACode, const std::string &AMessage)
{
    pugi::xml_document reply;
    pugi::xml_node root = reply.append_child("Response");
    root.append_attribute("code") = ACode;
    root.append_attribute("message") = AMessage.c_str();
    return DocumentText(reply);
}

} // namespace standin
