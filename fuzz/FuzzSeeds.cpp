// Writes the first inputs of every fuzz target into <folder>/<target>/: the
// plain payloads of the data files that the build installed, and small files
// made by the program's own writers in the forms the readers take.
//
// distance_fuzz_seeds <folder>

#include "Base64.h"
#include "FuzzInstalledData.h"
#include "FuzzSupport.h"
#include "InstallationSettings.h"
#include "MemData.h"
#include "RC4.h"
#include "SaveFile.h"
#include "SealedDataFile.h"
#include "ZlibCodec.h"
#include "mtAES256.h"
#include "mtDataFile.h"
#include "mtPTDFile.h"
#include "mtPTDFormat.h"
#include "mtQBXType.h"
#include "vyPortListFile.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cstdio>
#include <map>

namespace {

using TSeeds = std::multimap<QString, QByteArray>;

// The installed port data and area files; none holds more than a port data file may.
QByteArray Installed(const char *AName, const QByteArray &AKey)
{
    // The payload is returned opened because the area_pgn, area_llz and ports_ptd targets seal
    // their input themselves; a seed left sealed would be sealed twice.
    return OpenDataFile(
        TmtDataFile::ReadFileBytes(QDir(fuzzsupport::InstallationDir()).filePath(QString::fromLatin1(AName))), AKey,
        ptdfile::kMaxPayload);
}

QByteArray Int32(qint32 AValue)
{
    // The byte order is fixed here, whatever the machine: 700 (0x2BC) becomes BC 02 00 00.
    char bytes[4];
    qToLittleEndian(AValue, bytes);
    return QByteArray(bytes, 4);
}

QByteArray Double(double AValue)
{
    // The eight bytes are taken as they lie in memory, so their order is the machine's own.
    return QByteArray(reinterpret_cast<const char *>(&AValue), sizeof AValue);
}

void AddDataFiles(TSeeds &ASeeds)
{
    const QByteArray areaKey = InstallationSettings::AreaFileKey();
    // The area_pgn target strips the first byte and derives its settings from it. Byte 0 gives
    // load type 2 + 0 % 3 = 2 with the China flag off. Byte 0x81 is 129, and 129 % 3 = 0 gives
    // load type 2 again, but its high bit turns the China flag on.
    ASeeds.emplace(QStringLiteral("area_pgn"), '\x00' + Installed("seca2.pgn", areaKey));
    ASeeds.emplace(QStringLiteral("area_pgn"), '\x81' + Installed("localeca2.pgn", areaKey));
    ASeeds.emplace(QStringLiteral("area_llz"), Installed("llz.dat", areaKey));
    const QByteArray ports = Installed("ports.ptd", InstallationSettings::PortDataKey());
    // A few records of each kind of the installed file: the whole file is
    // too long for the fuzzer to mutate quickly.
    ptdfile::TmtPTDContent few = ptdfile::DecodeContent(ports, ptdfile::TmtPTDMasks::Installed());
    // The std::min keeps resize from growing a shorter list with blank records: four ports stay
    // four, while a thousand are cut to six.
    few.Ports.resize(std::min<std::size_t>(few.Ports.size(), 6));
    few.RPMap.resize(std::min<std::size_t>(few.RPMap.size(), 3));
    few.TurnPairs.resize(std::min<std::size_t>(few.TurnPairs.size(), 2));
    // Encoding uses the same masks as the decoding above, so the shortened content stays readable.
    // The leading 0 is even, which makes the target seal the content under the port data key
    // instead of the AES envelope.
    ASeeds.emplace(QStringLiteral("ports_ptd"),
                   '\x00' + ptdfile::EncodeContent(few, ptdfile::TmtPTDMasks::Installed()));

    // The cache starts with a plain 1 and then the record count, XORed with its mask. The count 2
    // must agree with the number of ids in the loop below. Each record takes 4 + 4 + 3 = 11 bytes,
    // so the whole seed is 8 + 22 = 30 bytes long.
    QByteArray cache = Int32(1) + Int32(static_cast<qint32>(2u ^ InstallationSettings::PortDataCountMask()));
    for (const qint32 id : {11, 12}) {
        cache += Int32(static_cast<qint32>(static_cast<quint32>(id) ^ InstallationSettings::PortDataIDMask()));
        cache += Int32(static_cast<qint32>(static_cast<quint32>(id + 100) ^ InstallationSettings::PortDataWPIDMask()));
        // The explicit length is needed because the literal holds a zero byte, at which a plain C
        // string would end after one byte.
        cache += QByteArray("\x01\x00\x01", 3);
    }
    ASeeds.emplace(QStringLiteral("seca_cache"), cache);
}

// Builds the encrypted form of a way-point list: three records of 4 + 8 + 8 = 20 bytes, from (700,
// 10.0, 50.0) to (702, 12.0, 52.0), joined without a header or separators. The 60 bytes are
// enciphered first and then turned into Base64, so that the result can stand as text inside an XML
// element.
QByteArray WayPointBlock()
{
    QByteArray plain;
    for (int i = 0; i < 3; ++i)
        plain += Int32(700 + i) + Double(10.0 + i) + Double(50.0 + i);
    return Base64Encode(Rc4CryptBuffer(InstallationSettings::WayPointKey(), plain));
}

void AddDocuments(TSeeds &ASeeds)
{
    const QByteArray block = WayPointBlock();
    // The two sections give their way points in different forms, the first as elements with
    // attributes and the second as the encrypted block, so one seed holds both. The block needs no
    // XML escaping, since the Base64 alphabet has no markup characters.
    const QByteArray route =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><RDML><Header><Title>Route</Title><Author>SHIPNET</Author></Header>"
        "<Body><TotalDistance>12.5</TotalDistance><Speed>14</Speed><Rhumbline>false</Rhumbline>"
        "<VeerInterval>30</VeerInterval><Piracy>1</Piracy><UseLocalECA>true</UseLocalECA>"
        "<UseChinaLocalECA>false</UseChinaLocalECA><CanalBlock>SUEZ</CanalBlock><KielAllowed>true</KielAllowed>"
        "<EnglishChannel>true</EnglishChannel><Section><FromPort>Hamburg</FromPort><ToPort>Rotterdam</ToPort>"
        "<WPList><WayPoint wpid=\"1\" name=\"a\" lon=\"9.9\" lat=\"53.5\"/><WayPoint wpid=\"2\" name=\"b\" lon=\"4.1\" "
        "lat=\"51.9\"/></WPList><RPList><RoutingPoint wpid=\"2\" wp_name=\"b\" lon=\"4.1\" lat=\"51.9\" "
        "rp_name=\"Dover\" "
        "changed=\"true\"/></RPList></Section><Section><FromPort>A</FromPort><ToPort>B</ToPort><WPData>"
        + block + "</WPData></Section></Body></RDML>";
    ASeeds.emplace(QStringLiteral("route_file"), '\x00' + route);
    ASeeds.emplace(QStringLiteral("route_file"), '\x01' + route);

    // Here too one Set lists its way point openly and the other carries the block; they also
    // differ in bypassSECAOption, 0 and 1.
    const QByteArray getdist =
        "<Response code=\"100\"><Result pcode=\"DT\" crossSECA=\"1\"><Set bypassSECAOption=\"0\" "
        "totalDistance=\"12.5\">"
        "<Section><FromPort>A</FromPort><ToPort>B</ToPort><Distance>12.5</Distance><SecaDistance>1</SecaDistance>"
        "<WPList><WayPoint wpid=\"1\" name=\"a\" lon=\"1.5\" lat=\"2\"/></WPList></Section></Set>"
        "<Set bypassSECAOption=\"1\" totalDistance=\"3\"><Section><FromPort>B</FromPort><ToPort>C</ToPort>"
        "<Distance>3</Distance><WPData>"
        + block + "</WPData></Section></Set></Result></Response>";
    ASeeds.emplace(QStringLiteral("reply_getdist"), getdist);

    // The JSON is wrapped in Base64 before it enters CustomValue, so its quotes and braces never
    // meet the XML parser.
    const QByteArray custom = Base64Encode("{\"maxVesselCount\":20}");
    ASeeds.emplace(QStringLiteral("reply_login"),
                   "<Response code=\"100\" sessionId=\"SID1\" userName=\"User\" alterDomain=\"example.org\">"
                   "<AISCharts aisOn=\"true\"/><CustomValue>"
                       + custom + "</CustomValue></Response>");

    const QByteArray ports = Base64Encode(
        "{\"maxCount\":50,\"items\":[{\"portID\":7,\"portName\":\"Own\",\"userID\":\"captain\",\"longitude\":10.5,"
        "\"latitude\":53.5,\"timezone\":1,\"remark\":\"\"}]}");
    ASeeds.emplace(QStringLiteral("reply_custom_ports"),
                   "<Response code=\"100\"><CustomValue>" + ports + "</CustomValue></Response>");

    ASeeds.emplace(
        QStringLiteral("reply_update_check"),
        "<list downgrade=\"false\" forceUpdate=\"0\" path=\"/x\" name=\"setup.exe\" size=\"10\" checksum=\"7\">"
        "<title>New</title><link>https://example.org</link>"
        "<file name=\"distance\" build=\"12\" destdir=\"{app}\\bin\" path=\"/d\" size=\"5\" checksum=\"9\"/>"
        "<basics><file name=\"ports.ptd\" build=\"3\" destdir=\"{appdata}\" path=\"/p\"/></basics></list>");

    // One value of each written kind is included: a string with escaped quotes, a dword (0x2a is
    // 42), a hex blob, a default value and an empty string in a subkey. The keys lie under
    // HKEY_CURRENT_USER because that is the root the registry_file target passes to the reader.
    ASeeds.emplace(QStringLiteral("registry_file"),
                   "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Halvex\\Distance]\r\n"
                   "\"Name\"=\"Text \\\"quoted\\\"\"\r\n\"Count\"=dword:0000002a\r\n\"Blob\"=hex:01,02,ff\r\n"
                   "@=\"default\"\r\n\r\n[HKEY_CURRENT_USER\\Software\\Halvex\\Distance\\Sub]\r\n\"Empty\"=\"\"\r\n");
    ASeeds.emplace(QStringLiteral("protected_value"), QByteArray("remembered password"));
}

// Builds one matching result in memory, a tonnage card as the base and a cargo card as its match,
// and lets the program's own writer produce the JSON. One card has a port as its area and the
// other a region, so both area types occur in the seed.
void AddCards(TSeeds &ASeeds)
{
    auto tonnage = std::make_shared<TmtQBXTonnage>();
    tonnage->SetMv(QStringLiteral("Ocean Star"));
    tonnage->SetDwt(58000);
    tonnage->SetOpenArea({{12, QStringLiteral("Hamburg"), mteatPort}});
    auto cargo = std::make_shared<TmtQBXCargo>();
    cargo->SetName(QStringLiteral("Grain"));
    cargo->SetQuantityMin(20000);
    cargo->SetLoading({{3, QStringLiteral("Baltic"), mteatRegion}});
    TmtQBXMatchingData data;
    data.SetBaseData(tonnage);
    data.SetMatchedArray({cargo});
    ASeeds.emplace(QStringLiteral("card_file"), data.ToJSON().toUtf8());
}

// Writes the same few installed ports in both list forms. Using ids from the installed file
// matters because the port_list target looks the entries up in that same data.
void AddPortLists(TSeeds &ASeeds)
{
    const TmtPTDFile &ports = fuzzsupport::InstalledPorts();
    plat::MemData dataset({{TvyPortListFile::kPortInfoField, TvyPortListFile::kPortInfoSize}});
    QByteArray older;
    for (int i = 0; i < std::min(ports.PortCount(), 3); ++i) {
        const PPTD_PORT port = ports.GetPortByIndex(i);
        // A port entry is '@' and the decimal id, in Base64: id 12 is encoded from "@12". The
        // older form takes the same id as four bare bytes.
        dataset.Append({Base64Encode('@' + QByteArray::number(port->ID))});
        older += Int32(port->ID);
    }
    // This entry starts with '!' and holds two coordinates instead of an id, so the newer form has
    // a seed for both kinds of code.
    dataset.Append({Base64Encode("!53.5_10.5")});
    // The target tests the lowest bit of the first byte: 0 saves the rest as list.ppl, 1 as
    // list.plt.
    ASeeds.emplace(QStringLiteral("port_list"), '\x00' + dataset.Save());
    ASeeds.emplace(QStringLiteral("port_list"), '\x01' + older);
}

void AddCodecs(TSeeds &ASeeds)
{
    const QString reply = QStringLiteral("<Response code=\"100\" message=\"ok\"/>");
    const TmtAES256 envelope;
    // The first byte must match the flag used for encryption: form 0 decrypts with true, form 1
    // with false.
    ASeeds.emplace(QStringLiteral("envelope"), '\x00' + envelope.Encrypt_AES256(reply, true));
    ASeeds.emplace(QStringLiteral("envelope"), '\x01' + envelope.Encrypt_AES256(reply, false));
    ASeeds.emplace(QStringLiteral("envelope"), '\x82' + envelope.EncryptAES256ByRandomIV(reply, true));
    // Form 4 gets compressed text without encryption, because the target enciphers it itself
    // before decrypting.
    ASeeds.emplace(QStringLiteral("envelope"), '\x04' + ZCompress(reply.toUtf8()));
    // The input is 104 bytes long, which leaves a remainder of 2 when divided by 3, so the encoded
    // text ends in padding.
    ASeeds.emplace(QStringLiteral("base64"), Base64Encode(QByteArray(100, '\xa5') + "text"));
    ASeeds.emplace(QStringLiteral("zlib"), ZCompress("the zlib stream of a data file"));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: distance_fuzz_seeds <folder>\n");
        return 2;
    }
    // This comes before any seed is built, since the keys and masks are taken from the
    // installation settings it selects.
    fuzzsupport::Prepare();
    TSeeds seeds;
    AddDataFiles(seeds);
    AddDocuments(seeds);
    AddCards(seeds);
    AddPortLists(seeds);
    AddCodecs(seeds);
    const QDir root(QFile::decodeName(argv[1]));
    int number = 0;
    // The map yields the seeds sorted by target name, and those of one target in the order they
    // were added.
    for (const auto &[target, bytes] : seeds) {
        // An existing folder also counts as success, so further seeds of the same target pass.
        if (!root.mkpath(target)) {
            std::fprintf(stderr, "cannot make %s\n", qPrintable(root.filePath(target)));
            return 1;
        }
        // The number runs on across targets: area_llz gets seed-1, then area_pgn gets seed-2 and
        // seed-3.
        const QString path = root.filePath(QStringLiteral("%1/seed-%2").arg(target).arg(++number));
        if (!plat::WriteWhole(path, bytes)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
