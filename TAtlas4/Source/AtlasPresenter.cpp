/*
 * Keeps what presenters share (ID, title settings, title font, name) and the store that owns,
 * numbers and finds them. A presenter gets its default title font from its map, so neither class
 * accepts a null map. Clone builds a presenter of the same class for a given map and fills it
 * through the virtual Assign; the store uses it to copy presenters from elsewhere. ByID searches
 * the store first and can then fall back to the map's global presenters. The stream methods keep
 * one field order for writing and reading, and StreamVersion decides the form of the title offset.
 */
#include "AtlasPresenter.h"

#include "AtlasCanvas.h"
#include "AtlasLayer.h"
#include "AtlasObject.h"
#include "CustomAtlas4.h"

#include <algorithm>

namespace {

// Streams from 0x400 on hold the title offset as a full integer, and those between the two
// versions as one signed byte. A stream of exactly 0x300 or older has none.
constexpr std::uint16_t kLongTitleOffsetVersion = 0x400;
constexpr std::uint16_t kFirstTitleOffsetVersion = 0x300;

} // namespace

TAtlasPresenter::TAtlasPresenter(TCustomAtlas4 *AGlobe, std::int32_t AID) : FParentGlobe(AGlobe)
{
    // This has to come before the font set-up below, which already calls the map.
    if (FParentGlobe == nullptr)
        throw EAtlasException(QStringLiteral("TAtlasPresenter.Create passed nil Globe"));
    FName = QStringLiteral("TAtlasPresenter");
    FPresenterID = AID;
    FTitleFont = std::make_unique<TAtlasFont>();
    FTitleFont->Assign(FParentGlobe->GlobeCanvas().DefTitleFont());
}

TAtlasPresenter::~TAtlasPresenter() = default;

// The ID is copied as well and no store is consulted, so a caller that assigns to a presenter
// already in a store has to keep the IDs there distinct.
void TAtlasPresenter::Assign(const TAtlasPresenter &ASource)
{
    FPresenterID = ASource.FPresenterID;
    FTitleAlignment = ASource.FTitleAlignment;
    FTitleOffset = ASource.FTitleOffset;
    FTitleFont->Assign(*ASource.FTitleFont);
    FName = ASource.FName;
    FHidden = ASource.FHidden;
}

// CreateSibling chooses the class and the virtual Assign copies its settings, so a derived class
// with fields of its own overrides both.
std::unique_ptr<TAtlasPresenter> TAtlasPresenter::Clone(TCustomAtlas4 &AGlobe) const
{
    std::unique_ptr<TAtlasPresenter> copy = CreateSibling(AGlobe, FPresenterID);
    copy->Assign(*this);
    return copy;
}

void TAtlasPresenter::WriteProperties(TAtlasStreamWriter &AWriter) const
{
    AWriter.WriteInteger(FPresenterID);
    if (StreamVersion() >= kLongTitleOffsetVersion)
        AWriter.WriteInteger(FTitleOffset);
    else if (StreamVersion() > kFirstTitleOffsetVersion)
        AWriter.WriteShortInt(std::clamp(FTitleOffset, -128, 127));
    AWriter.WriteShortString(FName);
    AWriter.WriteShortInt(static_cast<int>(FTitleAlignment));
    FTitleFont->WriteProperties(AWriter);
}

void TAtlasPresenter::ReadProperties(TAtlasStreamReader &AReader)
{
    FPresenterID = AReader.ReadInteger();
    // An older stream without an offset leaves the current value in place.
    if (StreamVersion() >= kLongTitleOffsetVersion)
        FTitleOffset = AReader.ReadInteger();
    else if (StreamVersion() > kFirstTitleOffsetVersion)
        FTitleOffset = AReader.ReadShortInt();
    FName = AReader.ReadShortString();
    // The unsigned cast lets one comparison reject both ends: -1 becomes 255, which is above
    // taBottomRight (9).
    const auto alignment = static_cast<std::uint8_t>(AReader.ReadShortInt());
    if (alignment > static_cast<std::uint8_t>(TTitleAlignment::taBottomRight))
        throw EAtlasException(QStringLiteral("Bad title alignment %1").arg(alignment));
    FTitleAlignment = static_cast<TTitleAlignment>(alignment);
    FTitleFont->ReadProperties(AReader);
}

// Leaves ADone as it came, so a class without title drawing of its own does not claim the title.
void TAtlasPresenter::RenderTitle(TCustomAtlas4 &, TAtlasObject &, bool &)
{}

bool TAtlasPresenter::LLInObject(TCustomAtlas4 &, const TPointLL &APoint, TAtlasObject &AObject,
                                 std::int32_t ATolerance)
{
    return AObject.LLInObject(APoint, ATolerance);
}

// --- store -----------------------------------------------------------------

TAtlasPresenterStore::TAtlasPresenterStore(TCustomAtlas4 *AGlobe) : FGlobe(AGlobe)
{
    if (FGlobe == nullptr)
        throw EAtlasException(QStringLiteral("TAtlasPresenterStore.Create passed nil Parent"));
}

TAtlasPresenterStore::~TAtlasPresenterStore()
{
    Clear();
}

TAtlasPresenter &TAtlasPresenterStore::GetPresenter(std::int32_t AIndex) const
{
    if (AIndex < 0 || AIndex >= Count())
        throw EAtlasException(QStringLiteral("Bad presenter index %1").arg(AIndex));
    return *FPresenters[static_cast<std::size_t>(AIndex)];
}

// A named rvalue reference is an lvalue, so this reaches the overload below. When the ID is
// already taken, the presenter stays in the caller's temporary and is destroyed with it.
std::int32_t TAtlasPresenterStore::Add(std::unique_ptr<TAtlasPresenter> &&APresenter)
{
    return Add(APresenter);
}

std::int32_t TAtlasPresenterStore::Add(std::unique_ptr<TAtlasPresenter> &APresenter)
{
    if (!APresenter)
        return 0;
    std::int32_t id = APresenter->PresenterID();
    if (id == 0) {
        // Starting from 0 gives the first presenter of an empty store ID 1; with IDs 3 and 7
        // present the next is 8.
        std::int32_t largest = 0;
        for (const auto &presenter : FPresenters)
            largest = std::max(largest, presenter->PresenterID());
        id = largest + 1;
        // Only this store is searched, so a presenter may share its ID with a global one and then
        // hides it from ByID here.
        APresenter->SetPresenterID(id);
    } else if (ByID(id, false) != nullptr) {
        return id;
    }
    FPresenters.push_back(std::move(APresenter));
    FModified = true;
    return id;
}

TAtlasPresenter *TAtlasPresenterStore::ByID(std::int32_t AID, bool AGlobal) const
{
    for (const auto &presenter : FPresenters)
        if (presenter->PresenterID() == AID)
            return presenter.get();
    if (!AGlobal || !FGlobe->HasLayerStore())
        return nullptr;
    const TAtlasPresenterStore &global = FGlobe->Layers().GlobalPresenters();
    // The global store is asked without its own fallback, so the search goes one step at most;
    // when this store is the global one, it has already been searched.
    return &global == this ? nullptr : global.ByID(AID, false);
}

std::unique_ptr<TAtlasPresenter> TAtlasPresenterStore::Delete(TAtlasPresenter *APresenter)
{
    const auto found = std::find_if(FPresenters.begin(), FPresenters.end(),
                                    [APresenter](const auto &presenter) { return presenter.get() == APresenter; });
    if (APresenter == nullptr || found == FPresenters.end())
        return nullptr;
    // Ownership moves out before the erase, which would otherwise destroy the presenter. Later
    // presenters move down one index.
    std::unique_ptr<TAtlasPresenter> taken = std::move(*found);
    FPresenters.erase(found);
    FModified = true;
    return taken;
}

void TAtlasPresenterStore::Clear()
{
    while (!FPresenters.empty())
        FPresenters.pop_back();
    FModified = false;
}

void TAtlasPresenterStore::Assign(const TAtlasPresenterStore &ASource)
{
    // Without this check Clear would destroy the presenters about to be cloned.
    if (&ASource == this)
        return;
    Clear();
    for (const auto &presenter : ASource.FPresenters)
        Add(presenter->Clone(*FGlobe));
}

void TAtlasPresenterStore::Assign(const TAtlasPresenter &ASource)
{
    // If the ID is already here, the clone is dropped and the store's own presenter stays
    // unchanged.
    Add(ASource.Clone(*FGlobe));
}
