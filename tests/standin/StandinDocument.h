#pragma once

// The reply documents of the stand-in as text: every answer of the listener
// is one "Response" document, saved the same way.

#include <string>

namespace pugi {
class xml_document;
}

namespace standin {

std::string DocumentText(const pugi::xml_document &ADocument);
// A "Response" carrying only its "code" and "message".
std::string PlainReply(int ACode, const std::string &AMessage);

} // namespace standin
