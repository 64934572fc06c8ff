// Route files (".rdml") with their "WPData" blocks. The input is the
// document text; an odd first byte writes it enciphered as the sibling
// programs do (".rdmldrk"), so that the parser behind the cipher is reached.

#include "DelphiNumerics.h"
#include "FuzzInstalledData.h"
#include "FuzzSupport.h"
#include "mtDataErrors.h"
#include "vyRDMLUtil.h"
#include "vyTypes.h"

using namespace fuzzsupport;

DISTANCE_FUZZ_TARGET(route_file)
{
    if (ASize == 0)
        return 0;
    const bool enciphered = AData[0] & 1;
    const QByteArray text = Bytes(AData + 1, ASize - 1);
    const QString path = enciphered
                             ? WriteScratchFile(QStringLiteral("route.rdmldrk"), TvyRDMLUtil::CryptWholeFile(text))
                             : WriteScratchFile(QStringLiteral("route.rdml"), text);
    const TvyPortTableOptions options;
    Tolerating<delphi::EConvertError, EmtDataError>::Run([&] { (void)TvyRDMLUtil::IsShipNetRDML(path); });
    Tolerating<delphi::EConvertError, EmtDataError>::Run(
        [&] { (void)TvyRDMLUtil::ReadNavigationOptionByRDML(path, options); });
    Tolerating<delphi::EConvertError, EmtDataError>::Run(
        [&] { (void)TvyRDMLUtil::GetDistanceArrayFromRDML(path, InstalledPorts(), InstalledSECAAreas(), options); });
    return 0;
}
