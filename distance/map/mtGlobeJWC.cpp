/*
 * Supplies the styles of the two JWC overlays, and the outline correction and click texts of the
 * listed areas. Each constructor hands a style record to TmtGlobeStyledArea, and JWCSAFE adds
 * nothing beyond that. A click runs from ObjectClickForJWCArea through ShowDescription to
 * GetJWCDescription, which wraps the text chosen by DescriptionBody in a heading and a contact
 * note. Both the texts and the detour are keyed by area number, so a data file with its areas in
 * another order would need new case labels and a new DetourPolygon.
 */
#include "mtGlobeJWC.h"

#include "mtGlobe.h"

namespace {

constexpr TColor LabelColor = 0x000099;
constexpr int DetourPolygon = 12;
// The detour goes in behind this zero-based vertex, so it is tied to the exact vertex order of
// area 12 in the data file.
constexpr std::size_t DetourAfterVertex = 224;

TmtAreaLayerStyle JWCStyle()
{
    TmtAreaLayerStyle style;
    style.AreaLayer = QStringLiteral("JWCArea");
    style.TextLayer = QStringLiteral("JWCAreaText");
    style.PresenterName = QStringLiteral("JWCArea83");
    style.PresenterPrefix = QStringLiteral("JWCArea");
    style.AreaColor = clRed;
    style.LabelColor = LabelColor;
    return style;
}

TmtAreaLayerStyle JWCSAFEStyle()
{
    TmtAreaLayerStyle style;
    style.AreaLayer = QStringLiteral("JWCSAFEArea");
    style.TextLayer = QStringLiteral("JWCSAFEAreaText");
    style.PresenterName = QStringLiteral("JWCSAFEArea73");
    style.PresenterPrefix = QStringLiteral("JWCSAFEArea");
    style.AreaColor = clGreen;
    style.LabelColor = LabelColor;
    return style;
}

// These sixteen points are longitude first, then latitude, and run in the direction of the outline
// from vertex 224 towards 225. Reversing them would make the outline cross itself. The list is
// built once, on first use, and then shared by reference.
const std::vector<TGeoPoint> &Detour()
{
    static const std::vector<TGeoPoint> points{
        {89.9409862963, 80.2685244444}, {90.5433687037, 80.5060987037}, {91.2705635185, 80.700057963},
        {90.8831842593, 80.8073455556}, {89.5905366667, 80.8897651852}, {88.5221046296, 81.112577963},
        {88.5888814815, 81.38684},      {90.9260768519, 81.4366996296}, {95.5782085185, 81.5290057407},
        {97.3366698148, 81.4101435185}, {97.8948475926, 81.188185},     {98.5786466667, 80.9684857407},
        {99.3948624074, 80.7266661111}, {99.0010342593, 80.4806575926}, {99.0120075926, 80.3166855556},
        {100.7643803704, 80.1583085185}};
    return points;
}

// Several numbers can share one text, because a listed region may be drawn as separate polygons:
// 0, 1, 7 and 20 give the same three countries. An empty result means that the number is not
// listed, and GetJWCDescription relies on this to leave out its heading and note.
QString DescriptionBody(int ADesNo)
{
    switch (ADesNo) {
    case 0:
    case 1:
    case 7:
    case 20:
        return QStringLiteral("Syria, Lebanon, Israel");
    case 2:
        return QStringLiteral("Saudi Arabia (Red Sea coast) excluding transits");
    case 3:
        return QStringLiteral("Yemen");
    case 4:
        return QStringLiteral("Venezuela, including all offshore installations in the Venezuelan EEZ");
    case 5:
        return QStringLiteral("Pakistan");
    case 6:
        return QStringLiteral("Libya ");
    case 8:
        return QStringLiteral("Benin, Gulf of Guinea, Nigeria, Togo");
    case 9:
        return JoinLines(
            {u"", u"Middle East",
             u"Iran, Iraq, including all Iraqi offshore oil terminals , Oman (Musandam Governorate), "
             u"Saudi Arabia (Gulf coast), United Arab Emirates",
             u"Persian or Arabian Gulf : Persian or Arabian Gulf and adjacent waters including the Gulf of "
             u"Oman and waters west of the line from Oman’s territorial"
             u"limit off Cape al-Ḥadd at 22°42.5'N, 59°54.5'E northeast to the Iran-Pakistan border at "
             u"25°10.5'N, 61°37.5'E",
             u"excepting coastal waters of adjoining territories up to 12 nautical miles offshore unless "
             u"otherwise provided."});
    case 10:
        return JoinLines({u"", u"Cabo Delgado",
                          u"The waters within 50 nautical miles of Mozambique and Tanzania enclosed by the following "
                          u"boundaries:",
                          u"a) To the north, from Mnazi Bay at 10°19.6’S, 40°18.9’E to high seas point at 9°50.7’S, "
                          u"41°7.6’E.",
                          u"b) To the south, from Baía do Lúrio at 13°30’S, 41°28.8’E to high seas point 13°30’S, "
                          u"41°02’E."});
    case 11:
        return QStringLiteral("Sea of Azov and Black Sea waters plus inland waters");
    case 21:
        return QStringLiteral("Sudan");
    default:
        break;
    }
    // The numbers 12 to 19 are handled as a range: 15 gives Russia, while 22 or -1 gives an empty
    // string.
    return ADesNo >= 12 && ADesNo <= 19 ? QStringLiteral("Russia") : QString();
}

} // namespace

TmtGlobeJWC::TmtGlobeJWC(TmtGlobe &AGlobeModel) : TmtGlobeStyledArea(AGlobeModel, true, JWCStyle())
{}

std::vector<TGeoPoint> TmtGlobeJWC::OutlinePath(int AIndex, const TPolyData &APolygon) const
{
    const std::vector<TGeoPoint> &vertices = APolygon.Polygon;
    // Splicing needs both vertex 224 and vertex 225, so at least 226 vertices. A shorter polygon,
    // or one of another index, is returned as it is, which also keeps the iterator arithmetic
    // below inside the vector.
    if (AIndex != DetourPolygon || vertices.size() <= DetourAfterVertex + 1)
        return vertices;
    // The end iterator is exclusive, hence the + 1 to keep vertex 224. With 300 vertices the path
    // gets 225 of them, then the 16 detour points at positions 225 to 240, and old vertex 225
    // moves to 241, for 316 points in all. The polygon itself is not changed.
    std::vector<TGeoPoint> path(vertices.begin(), vertices.begin() + DetourAfterVertex + 1);
    path.insert(path.end(), Detour().begin(), Detour().end());
    path.insert(path.end(), vertices.begin() + DetourAfterVertex + 1, vertices.end());
    return path;
}

QString TmtGlobeJWC::GetJWCDescription(int ADesNo) const
{
    const QString body = DescriptionBody(ADesNo);
    // The heading and note are added just for a listed area. An unlisted number passes an empty
    // description on, so that no heading stands over missing text.
    const QString description =
        body.isEmpty()
            ? QString()
            : QStringLiteral("Hull War, Piracy, Terrorism and Related Perils Areas by JWC.\r\n") + body
                  + QStringLiteral("\r\n\r\nContact JWC > Contact JWC or your insurance company for details. "
                                   "Halvex doesn’t have any responsbility for this area information.");
    return AreaDescriptionWithNumber(description, ADesNo, GlobeModel().Properties().AdminMode(),
                                     QStringLiteral("\r\n\r\n"));
}

void TmtGlobeJWC::ObjectClickForJWCArea(TAtlasObject *AGlobeObject) const
{
    ShowDescription(AGlobeObject, [this](int ADesNo) { return GetJWCDescription(ADesNo); });
}

TmtGlobeJWCSAFE::TmtGlobeJWCSAFE(TmtGlobe &AGlobeModel) : TmtGlobeStyledArea(AGlobeModel, true, JWCSAFEStyle())
{}
