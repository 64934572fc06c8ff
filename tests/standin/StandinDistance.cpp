/*
 * Answers a distance request with an XML reply holding one or more route variants. The request's
 * points are first looked up by name, then joined pairwise into legs under the canal limits, and
 * these legs are redrawn for each variant asked for. Each leg becomes a section with its
 * waypoints, either as readable XML or as an enciphered Base64 block. An unknown name or too few
 * points ends the work with a plain 210 reply before any leg is computed.
 */
#include "StandinDistance.h"

#include "StandinDocument.h"
#include "StandinEnvelope.h"

#include <pugixml.hpp>

#include <array>
#include <cstdint>
#include <cstring>
#include <iomanip>
#include <sstream>

namespace standin {

namespace {

// The classic locale keeps the decimal separator a point whatever the machine's settings. Fifteen
// significant digits hide binary noise: 51.95 is written as 51.95.
std::string Number(double AValue)
{
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << std::setprecision(15) << AValue;
    return text.str();
}

void AppendLittleEndian(std::string &ABytes, const void *AValue, std::size_t ASize)
{
    const auto *bytes = static_cast<const unsigned char *>(AValue);
    for (std::size_t i = 0; i < ASize; ++i)
        ABytes.push_back(static_cast<char>(bytes[i])); // the stand-in runs on little-endian machines only
}

// The cipher is its own inverse: the same call with the same key restores the bytes. The key must
// not be empty, as its size is used as a divisor.
void Rc4(const WayPointKey &AKey, std::string &ABytes)
{
    std::array<std::uint8_t, 256> state{};
    for (int i = 0; i < 256; ++i)
        state[i] = static_cast<std::uint8_t>(i);
    // Mixes the key into the table, repeating a key shorter than 256 bytes.
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + state[i] + AKey[i % AKey.size()]) & 0xFF;
        std::swap(state[i], state[j]);
    }
    // The table goes on changing with each byte, so every output byte depends on its position and
    // the text has to be processed in one run from its start.
    int i = 0, j = 0;
    for (char &byte : ABytes) {
        i = (i + 1) & 0xFF;
        j = (j + state[i]) & 0xFF;
        std::swap(state[i], state[j]);
        byte = static_cast<char>(static_cast<std::uint8_t>(byte) ^ state[(state[i] + state[j]) & 0xFF]);
    }
}

// One named point of the request with its resolved place; Via holds the places to pass after
// leaving it.
struct Stop
{
    std::string Name;
    Place Where;
    std::vector<Place> Via;
};

void AppendSection(pugi::xml_node ASet, const RouteLeg &ALeg, const WayPointKey &AKey, bool AWayPointData)
{
    pugi::xml_node section = ASet.append_child("Section");
    section.append_child("FromPort").text() = ALeg.FromPort.c_str();
    section.append_child("ToPort").text() = ALeg.ToPort.c_str();
    section.append_child("Distance").text() = Number(ALeg.Distance).c_str();
    // The stand-in knows no emission control areas; the client measures them itself.
    section.append_child("SecaDistance").text() = "0";
    // The two forms exclude each other: a section carries WPData or WPList, not both.
    if (AWayPointData) {
        section.append_child("WPData").text() = WayPointData(ALeg.WayPoints, AKey).c_str();
        return;
    }
    pugi::xml_node list = section.append_child("WPList");
    for (const Place &point : ALeg.WayPoints) {
        pugi::xml_node wayPoint = list.append_child("WayPoint");
        wayPoint.append_attribute("wpid") = point.WayPointID;
        wayPoint.append_attribute("name") = point.Name.c_str();
        wayPoint.append_attribute("lon") = Number(point.Longitude).c_str();
        wayPoint.append_attribute("lat") = Number(point.Latitude).c_str();
    }
}

// Kind 3 asks for three result sets at once. Kinds 0 to 2 give one set each, and a missing or
// other value, such as 7 or -1, counts as 0.
std::vector<int> AskedKinds(const pugi::xml_node &ARequest)
{
    const int kind = ARequest.attribute("bypassSECAOption").as_int(0);
    if (kind == 3)
        return {1, 2, 3};
    return {kind >= 0 && kind < 3 ? kind : 0};
}

// The stand-in knows no emission control areas. So that every route variant
// is a route of its own, the variants that keep out of them are drawn as the
// direct legs led off their line: the shortest-in-ECA variant furthest, the
// optimized one half as far.
std::vector<RouteLeg> VariantLegs(const std::vector<RouteLeg> &ALegs, int AKind)
{
    // Kinds 0 and 1 keep the legs as they are. The exact comparison with 0.0 below holds because
    // the value is one of three literals, not a computed result.
    const double offshore = AKind == 2 ? 1.0 : AKind == 3 ? 0.5 : 0.0;
    if (offshore == 0.0)
        return ALegs;
    std::vector<RouteLeg> variant;
    for (const RouteLeg &leg : ALegs)
        variant.push_back(Routes::Offshore(leg, offshore));
    return variant;
}

} // namespace

// Each point takes 20 bytes: a 4-byte id, then longitude and latitude at 8 bytes each. Appending
// the fields one by one keeps struct padding out of the layout.
std::string WayPointData(const std::vector<Place> &APoints, const WayPointKey &AKey)
{
    std::string bytes;
    for (const Place &point : APoints) {
        const std::int32_t id = point.WayPointID;
        AppendLittleEndian(bytes, &id, sizeof id);
        AppendLittleEndian(bytes, &point.Longitude, sizeof point.Longitude);
        AppendLittleEndian(bytes, &point.Latitude, sizeof point.Latitude);
    }
    // Enciphered once over all the points, so a single point cannot be deciphered by starting
    // again at its offset. Base64 comes last because the result is binary and has to fit in XML
    // text.
    Rc4(AKey, bytes);
    return Base64Encode(bytes);
}

std::string AnswerGetDistance(const pugi::xml_node &ARequest, const Routes &ARoutes, const WayPointKey &AKey,
                              const DistanceReplyForm &AForm)
{
    std::vector<Stop> stops;
    for (const pugi::xml_node point : ARequest.child("RoutingPoints").children("RoutingPoint")) {
        const std::string name = point.attribute("name").value();
        const std::optional<Place> where = ARoutes.Find(name);
        // The first name that is not found ends the request, and the reply names it.
        if (!where)
            return PlainReply(210, "Unknown port [" + name + "]");
        Stop stop{name, *where, {}};
        for (const pugi::xml_node via : point.children("Via")) {
            const std::optional<Place> through = ARoutes.Find(via.attribute("name").value());
            if (!through)
                return PlainReply(210, std::string("Unknown routing point [") + via.attribute("name").value() + "]");
            stop.Via.push_back(*through);
        }
        stops.push_back(std::move(stop));
    }
    // A leg needs two ends; this check also ensures that the loop below makes at least one.
    if (stops.size() < 2)
        return PlainReply(210, "Input more than 2 ports.");

    const pugi::xml_node options = ARequest.child("RoutingPoints");
    const std::string canalBlock = options.attribute("canalBlock").value();
    ClosedCanals closed;
    // The match is exact, so a missing or differently written value leaves both Suez and Panama
    // open.
    closed.Suez = canalBlock == "SUEZ" || canalBlock == "BOTH";
    closed.Panama = canalBlock == "PANAMA" || canalBlock == "BOTH";
    // Kiel works the other way round: it is closed unless the attribute is exactly "true", so a
    // missing attribute closes it.
    closed.Kiel = std::string(options.attribute("kielAllowed").value()) != "true";
    std::vector<RouteLeg> legs;
    // Starting at 1 pairs each stop with the one before it: three stops give two legs.
    for (std::size_t i = 1; i < stops.size(); ++i) {
        // A "Via" of a point is passed on the way to the next point.
        legs.push_back(ARoutes.Leg(stops[i - 1].Name, stops[i - 1].Where, stops[i].Name, stops[i].Where,
                                   stops[i - 1].Via, closed));
    }

    pugi::xml_document reply;
    pugi::xml_node root = reply.append_child("Response");
    root.append_attribute("code") = 100;
    root.append_attribute("message") = "";
    pugi::xml_node result = root.append_child("Result");
    result.append_attribute("pcode") = ARequest.attribute("pcode").value();
    result.append_attribute("crossSECA") = "false";
    // Result sets named in the reply form replace the request's own choice, so a test can get sets
    // that were not asked for.
    for (const int kind : AForm.ResultSets.value_or(AskedKinds(ARequest))) {
        const std::vector<RouteLeg> variant = VariantLegs(legs, kind);
        // Summed from the variant's own legs, not the direct ones, so the total agrees with the
        // sections below it; unrounded distances are added and only the sum is formatted.
        double total = 0.0;
        for (const RouteLeg &leg : variant)
            total += leg.Distance;
        pugi::xml_node set = result.append_child("ResultSet");
        set.append_attribute("bypassSECAOption") = kind;
        set.append_attribute("totalDistance") = Number(total).c_str();
        for (const RouteLeg &leg : variant)
            AppendSection(set, leg, AKey, AForm.WayPointData);
    }
    return DocumentText(reply);
}

} // namespace standin
