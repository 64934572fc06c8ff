/*
 * Registers four skin painters as the application object starts, unregisters them as it goes, and
 * applies one by name on request. Names and painter makers sit in two parallel arrays joined by
 * index, so a new skin needs an entry at the same position in both.
 */
#include "mtSkin.h"

#include <QApplication>

#include <functional>
#include <memory>

namespace {

using TSkinPainterMaker = std::function<std::unique_ptr<plat::LookAndFeelPainter>(const QString &, const QString &)>;

template <typename TPainter>
TSkinPainterMaker Maker()
{
    return [](const QString &AName, const QString &AFolder) { return std::make_unique<TPainter>(AName, AFolder); };
}

// Parallel to kSkinNames.
const std::array<TSkinPainterMaker, 4> kSkinPainters{
    Maker<TdxSkinmtSilverSkinPainter>(), Maker<TdxSkinmtGreenSkinPainter>(), Maker<TdxSkinmtPinkSkinPainter>(),
    Maker<TdxSkinmtRedSkinPainter>()};

// qAddPostRoutine has the names taken out again while the application object is being destroyed.
void RegisterSkinsForTheRun()
{
    RegisterSkins();
    qAddPostRoutine(UnregisterSkins);
}

} // namespace

void RegisterSkins()
{
    if (!plat::LookAndFeelPainters::Available())
        return;
    for (std::size_t index = 0; index < kSkinNames.size(); ++index)
        plat::LookAndFeelPainters::Instance().Register(kSkinPainters[index](kSkinNames[index], kSkinResourceFolder));
}

void UnregisterSkins()
{
    for (const QString &name : kSkinNames)
        plat::LookAndFeelPainters::Instance().Unregister(name);
}

bool SelectApplicationSkin(const QString &ASkinName)
{
    // The cast gives null for a console application as well as for no application.
    auto *application = qobject_cast<QApplication *>(QCoreApplication::instance());
    return application && plat::ApplyLookAndFeel(*application, ASkinName);
}

// Runs as the application object is made, in every program that links this unit.
Q_COREAPP_STARTUP_FUNCTION(RegisterSkinsForTheRun)
