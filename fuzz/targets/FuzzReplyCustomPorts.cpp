// The reply of the custom-port list request: Base64 JSON in "CustomValue".

#include "DelphiNumerics.h"
#include "FuzzSupport.h"
#include "mtUtils.h"
#include "vyCustomPortManager.h"

#include <pugixml.hpp>

using namespace fuzzsupport;

DISTANCE_FUZZ_TARGET(reply_custom_ports)
{
    std::shared_ptr<pugi::xml_document> reply;
    Tolerating<delphi::EConvertError>::Run(
        [&] { reply = mtUtils::CreateXMLDocumentFromStr(QString::fromUtf8(Bytes(AData, ASize))); });
    if (!reply)
        return 0;
    (void)TvyCustomPortManager::ReadCustomPortList(*reply);
    return 0;
}
