// The reply of the sign-in request (LOGIN): the session, the account facts
// and the Base64 JSON "CustomValue".

#include "DelphiNumerics.h"
#include "FuzzSupport.h"
#include "mtError.h"
#include "mtSignIn.h"
#include "mtUtils.h"

#include <pugixml.hpp>

using namespace fuzzsupport;

DISTANCE_FUZZ_TARGET(reply_login)
{
    std::shared_ptr<pugi::xml_document> reply;
    Tolerating<delphi::EConvertError>::Run(
        [&] { reply = mtUtils::CreateXMLDocumentFromStr(QString::fromUtf8(Bytes(AData, ASize))); });
    if (!reply)
        return 0;
    TmtSignIn model;
    model.SetProductCode(QStringLiteral("DT"));
    Tolerating<EmtError>::Run([&] { (void)model.ApplySession(*reply); });
    return 0;
}
