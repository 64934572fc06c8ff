/*
 * Holds the one installed Ui of the process and implements the recording one, which appends to
 * lists and counters instead of showing anything. Install must run before the first Instance.
 */
#include "Ui.h"

#include <stdexcept>

namespace plat {

namespace {

std::unique_ptr<Ui> &InstalledUi()
{
    static std::unique_ptr<Ui> ui;
    return ui;
}

} // namespace

Ui &Ui::Instance()
{
    if (!InstalledUi())
        throw std::logic_error("no user interface is installed");
    return *InstalledUi();
}

void Ui::Install(std::unique_ptr<Ui> AUi)
{
    // The previous implementation is destroyed here, so no BusyCursor, which keeps a reference to
    // it, may still be alive.
    InstalledUi() = std::move(AUi);
}

void RecordingUi::ShowMessageBox(const QString &AText, MessageKind AKind, QWidget *)
{
    FMessages.append({AText, AKind});
}

void RecordingUi::ShowAlert(const QString &ACaption, const QString &AText, const QImage &)
{
    FAlerts.append({ACaption, AText});
}

void RecordingUi::TerminateApplication()
{
    ++FTerminateRequests;
}

void RecordingUi::BeginBusyCursor()
{
    ++FBusyCursorDepth;
    // Unlike the depth, this count never falls at an end.
    ++FBusyCursorsBegun;
}

void RecordingUi::EndBusyCursor()
{
    --FBusyCursorDepth;
}

void RecordingUi::Clear()
{
    FMessages.clear();
    FAlerts.clear();
    FTerminateRequests = 0;
    FBusyCursorDepth = 0;
    FBusyCursorsBegun = 0;
}

} // namespace plat
