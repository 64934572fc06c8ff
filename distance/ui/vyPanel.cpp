/*
 * Fills its own background and stores the extended style as a plain value.
 */
#include "vyPanel.h"

TvyPanel::TvyPanel(QWidget *AParent) : QFrame(AParent)
{
    setAutoFillBackground(true);
}

void TvyPanel::SetExStyle(std::uint32_t AValue)
{
    FExStyle = AValue;
    update();
}
