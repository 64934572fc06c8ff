// The typhoon drawing of the program's map control: the positions of a
// track as pictures, its last position as a direction glyph, the current
// position, and the track lines coloured by intensity.

#include "AtlasLayer.h"
#include "AtlasObjects.h"
#include "AtlasPresenters.h"
#include "mtCustomUtils.h"
#include "mtGlobe.h"
#include "mtGlobeMarkPresenters.h"
#include "mtGlobePointPictures.h"
#include "mtGlobeTyphoonImages.h"

#include <memory>

namespace {

// Each of these layers must already exist on the map: the drawing functions look theirs up by name
// and draw nothing when it is missing.
const QString TyphoonLayer = QStringLiteral("Typhoon");
const QString CurrTyphoonLayer = QStringLiteral("CurrTyphoon");
const QString TyphoonPasseRouteLayer = QStringLiteral("TyphoonPasseRoute");
const QString TyphoonRemainRouteLayer = QStringLiteral("TyphoonRemainRoute");
using mtGlobeMarks::TitleFontName;
// Starts each title that has words, and is the whole title of the track's spots before the last,
// which therefore show no text.
const QString LineBreak = QStringLiteral("\r\n");

constexpr TColor TropicalDepressionColor = 0xFFCC00;
constexpr TColor Category2Color = 0x00CCFF;
constexpr TColor Category3Color = 0x0066FF;
constexpr TColor Category5Color = 0xCC00CC;
// The outline is 3 larger than the body at the same position and angle, so the grey shows as a rim
// around the coloured glyph.
constexpr std::int32_t OutlineGlyphSize = 19;
constexpr std::int32_t BodyGlyphSize = 16;

TGeoDataObject &AddSpotObject(TAtlasLayer &ALayer, std::unique_ptr<TPointPresenter> APresenter, long double ALon,
                              long double ALat, const QString &ATitle, PmtSpot ASpot)
{
    // The presenter moves into the layer's store and the object refers to it only by the returned
    // ID. Fonts and alignment must therefore be set before this call, as the caller's pointer is
    // empty afterwards.
    const std::int32_t presenterID = ALayer.Presenters().Add(std::move(APresenter));
    return mtGlobeMarks::AddObject(
        ALayer, presenterID, TGeoPoint::Create(static_cast<double>(ALon), static_cast<double>(ALat)), ATitle, ASpot);
}

std::unique_ptr<TPointPresenter> SpotPicturePresenter(TmtGlobe &AGlobe, const QImage &APicture)
{
    return mtGlobeMarks::PicturePresenter(AGlobe, APicture, clBlack, fsBold, TTitleAlignment::taBottom);
}

std::unique_ptr<TPointPresenter> SpotGlyphPresenter(TmtGlobe &AGlobe, TColor AColor, std::int32_t ASize,
                                                    std::int32_t AAngle)
{
    return mtGlobeMarks::GlyphPresenter(AGlobe, mtGlobePointPictures::SymbolVessel, AColor, ASize, AAngle);
}

// The index of the first base spot, 0 when no spot is one.
std::size_t BaseSpotIndex(const TmtTyphoon &ATyphoon)
{
    // A result of 0 has two meanings, base at the first spot or no base at all. Both route
    // functions treat them alike: no passed part, and the whole track as remaining.
    for (std::size_t index = 0; index < ATyphoon.Spots.size(); ++index)
        if (ATyphoon.Spots[index]->Base)
            return index;
    return 0;
}

// Longitudes of exactly -90 and +90 move 1e-7 degrees outwards, as every
// leg the map draws does.
void MoveOffSeam(long double &ALongitude)
{
    // The parameter is a reference, so the caller's longitude itself changes. A value already
    // moved no longer equals 90 or -90, so a second call leaves it alone.
    if (ALongitude == 90.0L)
        ALongitude = 90.0000001L;
    else if (ALongitude == -90.0L)
        ALongitude = -90.0000001L;
}

} // namespace

// Compares the upper-cased level with the two storm names first, then lets the last character
// after trimming decide. "Cat3 " is trimmed to "CAT3", ends in 3 and gives Category3Color. A blank
// level gives black rather than ADefault, which is kept for levels with some other ending.
TColor TmtGlobe::GetTyphoonLevelColor(const QString &ALevel, TColor ADefault)
{
    const QString level = ALevel.toUpper();
    if (level == QLatin1String("TD"))
        return TropicalDepressionColor;
    if (level == QLatin1String("TS"))
        return clLime;
    const QString trimmed = level.trimmed();
    if (trimmed.isEmpty())
        return clBlack;
    switch (trimmed.back().unicode()) {
    case u'1':
        return clYellow;
    case u'2':
        return Category2Color;
    case u'3':
        return Category3Color;
    case u'4':
        return clRed;
    case u'5':
        return Category5Color;
    default:
        return ADefault;
    }
}

QString TmtGlobe::GetTyphoonTimeText(delphi::TDateTime AGMTTime)
{
    return TmtCustomUtils::GetTimeStr(QStringLiteral("ddhh"), AGMTTime, TmtCustomUtils::LocalTimeGap(), true);
}

// A track of one spot has no previous spot: its glyph points up.
void TmtGlobe::AddTyphoonImg(PmtTyphoon ATyphoon)
{
    TAtlasLayer *layer = GetLayer(TyphoonLayer);
    if (!layer || !ATyphoon || ATyphoon->Spots.empty())
        return;
    try {
        const TmtGlobeTyphoonImages &images = Properties().TyphoonOptions().TyphoonImages();
        bool basePassed = false;
        // The check for an empty track above has to come first, since size() - 1 is unsigned and
        // would wrap to a huge number.
        const std::size_t last = ATyphoon->Spots.size() - 1;
        for (std::size_t index = 0; index < last; ++index) {
            TmtSpot &spot = *ATyphoon->Spots[index];
            const bool north = spot.Lat > 0;
            // The base spot counts as remaining, although basePassed is set only further down.
            // With five spots and the base at index 2, spots 0 and 1 get the passed picture, 2 and
            // 3 the remaining one, and 4 the glyph after the loop.
            const bool remaining = spot.Base || basePassed;
            const QImage &picture = remaining ? (north ? images.RightRemain() : images.LeftRemain())
                                              : (north ? images.RightPass() : images.LeftPass());
            std::unique_ptr<TPointPresenter> presenter = SpotPicturePresenter(*this, picture);
            if (spot.Base) {
                presenter->TitleFont().SetFontColor(clRed);
                basePassed = true;
            } else if (basePassed) {
                // Changes the caller's spot. The base spot and those before it keep the Circle
                // value they came with.
                spot.Circle = true;
            }
            AddSpotObject(*layer, std::move(presenter), spot.Lon, spot.Lat, LineBreak, &spot);
        }
        TmtSpot &spot = *ATyphoon->Spots[last];
        std::int32_t angle = 0;
        // The glyph points along the last leg, from the spot before it to the last one.
        if (last > 0) {
            const TmtSpot &previous = *ATyphoon->Spots[last - 1];
            angle = GetCPVoyageAngle(static_cast<double>(previous.Lon), static_cast<double>(previous.Lat),
                                     static_cast<double>(spot.Lon), static_cast<double>(spot.Lat));
        }
        std::unique_ptr<TPointPresenter> outline = SpotGlyphPresenter(*this, clGray, OutlineGlyphSize, angle);
        outline->SetTitleAlignment(TTitleAlignment::taNone);
        // Both objects of the last spot share this one record, so Circle is false only while the
        // outline is added; the value set before the body is the one that stays.
        spot.Circle = false;
        AddSpotObject(*layer, std::move(outline), spot.Lon, spot.Lat, QString(), &spot);

        std::unique_ptr<TPointPresenter> body = SpotGlyphPresenter(*this, clBlack, BodyGlyphSize, angle);
        // The presenter's present colour is passed as the default, so an unknown level leaves the
        // glyph as it was made.
        body->PointFont().SetFontColor(GetTyphoonLevelColor(spot.Level, body->PointFont().FontColor()));
        body->TitleFont().Define(TitleFontName, clWhite, 10, body->TitleFont().FontUnit(), 0, fsBold);
        body->SetTitleAlignment(TTitleAlignment::taBottom);
        // The loop stops before the last spot, so a track whose only base is its last spot ends
        // with Circle false here.
        spot.Circle = basePassed;
        AddSpotObject(*layer, std::move(body), spot.Lon, spot.Lat, LineBreak + GetTyphoonTimeText(spot.SpotTime),
                      &spot);
    } catch (...) {
        // The exception ends here and does not reach the caller. Objects added before it are not
        // taken back, and the redraw shows them.
        RedrawLayers();
    }
}

void TmtGlobe::AddCurrTyphoonImg(PmtSpot ASpot)
{
    TAtlasLayer *layer = GetLayer(CurrTyphoonLayer);
    if (!layer || !ASpot)
        return;
    try {
        const TmtGlobeTyphoonImages &images = Properties().TyphoonOptions().TyphoonImages();
        std::unique_ptr<TPointPresenter> presenter =
            SpotPicturePresenter(*this, ASpot->Lat > 0 ? images.Right() : images.Left());
        presenter->TitleFont().SetFontColor(clRed);
        const QString upper = ASpot->Level.toUpper();
        // Levels other than TD and TS lose their last character: "CAT3" is titled "CAT". The
        // comparison ignores case, but the title keeps the spelling of the record. An empty level
        // stays empty, because left() with a negative length returns the whole string.
        const QString level = upper == QLatin1String("TD") || upper == QLatin1String("TS")
                                  ? ASpot->Level
                                  : ASpot->Level.left(ASpot->Level.size() - 1);
        const QString text = ASpot->name + QStringLiteral(" (") + level + QStringLiteral(")") + LineBreak
                             + GetTyphoonTimeText(TmtCustomUtils::GetGMTTime());
        ASpot->Circle = true;
        AddSpotObject(*layer, std::move(presenter), ASpot->EstimateLon, ASpot->EstimateLat, LineBreak + text, ASpot);
    } catch (...) {
        RedrawLayers();
    }
}

namespace {

// The segments ending at spots AFirstEnd to ALastEnd, one polyline presenter each.
std::int32_t DrawTyphoonSegments(TmtGlobe &AGlobe, TAtlasLayer &ALayer, TmtTyphoon &ATyphoon, std::size_t AFirstEnd,
                                 std::size_t ALastEnd, std::int32_t ALineWidth, bool ADotLine)
{
    std::int32_t presenterID = 0;
    // The index names the end of a segment and index - 1 its start, so it must begin at 1 or
    // higher. When ALastEnd is below the first end, nothing is drawn and the result is 0;
    // otherwise it is the ID of the last presenter added.
    for (std::size_t index = std::max<std::size_t>(AFirstEnd, 1); index <= ALastEnd; ++index) {
        TmtSpot &from = *ATyphoon.Spots[index - 1];
        TmtSpot &to = *ATyphoon.Spots[index];
        // Both ends are moved before the line is drawn, and the new longitudes stay in the
        // caller's track.
        for (TmtSpot *spot : {&from, &to})
            MoveOffSeam(spot->Lon);
        auto presenter = std::make_unique<TPolylinePresenter>(&AGlobe, 0);
        // A segment takes its colour from the level at its start, not at its end.
        presenter->PolyPen().SetPenColor(TmtGlobe::GetTyphoonLevelColor(from.Level, presenter->PolyPen().PenColor()));
        // A dotted line is one wide whatever ALineWidth says.
        presenter->PolyPen().SetPenWidth(ADotLine ? 1 : ALineWidth);
        presenter->PolyPen().SetPenStyle(ADotLine ? TPenStyle::psDot : TPenStyle::psSolid);
        presenter->TitleFont().SetFontName(TitleFontName);
        presenter->TitleFont().SetFontSize(10);
        presenter->TitleFont().SetFontColor(clWindowText);
        presenter->SetTitleAlignment(TTitleAlignment::taNone);
        presenterID = ALayer.Presenters().Add(std::move(presenter));
        auto *line = new TGeoDataObject(&ALayer.Objects());
        line->SetPresenterID(presenterID);
        AGlobe.DrawGreatCircleLine(line, DDToPointLL(from.Lon, from.Lat), DDToPointLL(to.Lon, to.Lat));
        line->SetClosed(true);
    }
    return presenterID;
}

} // namespace

std::int32_t TmtGlobe::DrawTyphoonPasseRoute(PmtTyphoon ATyphoon, std::int32_t LineWidth, bool DotLine)
{
    TAtlasLayer *layer = GetLayer(TyphoonPasseRouteLayer);
    if (!layer || !ATyphoon || ATyphoon->Spots.size() < 2)
        return 0;
    // With five spots and the base at index 2, this draws the segments ending at 1 and 2. A base
    // index of 0 draws none.
    return DrawTyphoonSegments(*this, *layer, *ATyphoon, 1, BaseSpotIndex(*ATyphoon), LineWidth, DotLine);
}

std::int32_t TmtGlobe::DrawTyphoonRemainRoute(PmtTyphoon ATyphoon, std::int32_t LineWidth, bool DotLine)
{
    TAtlasLayer *layer = GetLayer(TyphoonRemainRouteLayer);
    if (!layer || !ATyphoon || ATyphoon->Spots.size() < 2)
        return 0;
    // Starts at the spot where the passed route ends, so the two meet without overlapping: with
    // five spots and the base at 2, the segments end at 3 and 4. A base at the last spot leaves
    // none.
    return DrawTyphoonSegments(*this, *layer, *ATyphoon, BaseSpotIndex(*ATyphoon) + 1, ATyphoon->Spots.size() - 1,
                               LineWidth, DotLine);
}

void TmtGlobe::ClearTyphoonImg()
{
    ClearLayer(TyphoonLayer);
}

void TmtGlobe::DeleteTyphoon()
{
    if (GetLayer(TyphoonLayer)) {
        ClearTyphoonImg();
        // The remaining-route layer decides for both route layers. The current position's layer is
        // not touched, and the redraw below runs in any case.
        if (GetLayer(TyphoonRemainRouteLayer)) {
            ClearLayer(TyphoonRemainRouteLayer);
            ClearLayer(TyphoonPasseRouteLayer);
        }
    }
    RedrawLayers();
}

void TmtGlobe::DeleteCurrTyphoon()
{
    ClearLayer(CurrTyphoonLayer);
    RedrawLayers();
}
