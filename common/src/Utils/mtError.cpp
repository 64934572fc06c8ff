/*
 * Shows an exception's message in a box whose kind follows its stored level.
 */
#include "mtError.h"

#include "Ui.h"

void EmtException::ShowMessage(QWidget *AWinControl) const
{
    switch (FLevel) {
    // The constructor's default level, so an exception made without a level stays silent.
    case mteElNone:
        return;
    case mteElInfo:
        plat::Ui::Instance().ShowMessageBox(Message(), plat::MessageKind::Information, AWinControl);
        return;
    case mteElWarn:
        plat::Ui::Instance().ShowMessageBox(Message(), plat::MessageKind::Warning, AWinControl);
        return;
    case mteElError:
    case mteElFatal:
        plat::Ui::Instance().ShowMessageBox(Message(), plat::MessageKind::Error, AWinControl);
        return;
    }
}
