// The user's port lists: "PPL" dataset files of Base64 port codes and older
// "PLT" files of bare port ids; the first byte chooses the form.

#include "FuzzInstalledData.h"
#include "FuzzSupport.h"
#include "MemData.h"
#include "mtError.h"
#include "vyPortListFile.h"

using namespace fuzzsupport;

DISTANCE_FUZZ_TARGET(port_list)
{
    if (ASize == 0)
        return 0;
    const QString name = AData[0] & 1 ? QStringLiteral("list.plt") : QStringLiteral("list.ppl");
    const QString path = WriteScratchFile(name, Bytes(AData + 1, ASize - 1));
    plat::MemData dataset({{TvyPortListFile::kPortInfoField, TvyPortListFile::kPortInfoSize}});
    const std::vector<TvyrCustomPort> customPorts{
        {7, QStringLiteral("Own berth"), QStringLiteral("captain"), TGeoPoint{10.5, 53.5}, 1.0, QString()}};
    Tolerating<EmtException>::Run(
        [&] { (void)TvyPortListFile::Read(path, dataset, InstalledPorts(), customPorts, 100); });
    return 0;
}
