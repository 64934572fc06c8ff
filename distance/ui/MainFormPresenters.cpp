/*
 * Adapts a TvyPortTablePresenter to the interface the main window expects, so a refresh asked of
 * the window's presenter goes straight to it.
 */
#include "MainFormPresenters.h"

#include "DMLibrary.h"
#include "DMService.h"
#include "vyPortTableDialogs.h"
#include "vyPortTableFrame.h"
#include "vyPortTablePresenter.h"

namespace {

class TMainFormPortTablePresenter : public IvyMainFormPortTablePresenter
{
public:
    explicit TMainFormPortTablePresenter(TvyMainForm &AForm)
        : FPresenter(nullptr, InstalledFrame(AForm), nullptr, nullptr, &TvyDMLibrary::Instance()->mtPTDFile(),
                     *TvyDMService::Instance())
    {}

    void Refresh() override { FPresenter.Refresh(); }

private:
    // Called while FPresenter's arguments are evaluated, so the port table entry is installed in
    // the frame before the presenter is built on it.
    static TvyPortTableFrame &InstalledFrame(TvyMainForm &AForm)
    {
        InstallPortTableEntry(AForm.PortTableFrame());
        return AForm.PortTableFrame();
    }

    TvyPortTablePresenter FPresenter;
};

} // namespace

std::unique_ptr<IvyMainFormPortTablePresenter> MakeMainFormPortTablePresenter(TvyMainForm &AForm)
{
    return std::make_unique<TMainFormPortTablePresenter>(AForm);
}
