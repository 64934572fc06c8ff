// The reply of the distance request (GETDIST) as the envelope opens it: the
// reply document, then each of the four result sets with their "WPData" way
// points.

#include "DelphiNumerics.h"
#include "FuzzSupport.h"
#include "mtDistanceService.h"
#include "mtDataErrors.h"
#include "mtError.h"
#include "mtUtils.h"

#include <pugixml.hpp>

using namespace fuzzsupport;

DISTANCE_FUZZ_TARGET(reply_getdist)
{
    std::shared_ptr<pugi::xml_document> reply;
    Tolerating<delphi::EConvertError>::Run(
        [&] { reply = mtUtils::CreateXMLDocumentFromStr(QString::fromUtf8(Bytes(AData, ASize))); });
    if (!reply)
        return 0;
    for (const TmtBypassSECAType kind : {mtbpsNon, mtbpsNormal, mtbpsShortest, mtbpsOptimized}) {
        TDistanceData data;
        Tolerating<delphi::EConvertError, EmtDamagedDataError, EmtError>::Run([&] {
            if (data.ImportResponseXML(*reply, kind))
                data.NameLegEnds();
        });
    }
    return 0;
}
