#pragma once

// What the shell suites share: acting on a message box while its modal loop
// runs, and saving a window's picture beside the build for a person to look at.

#include "mtMsgBox.h"

#include <QString>

#include <functional>

class QWidget;

// The first visible message box, or null.
TmtMsgBoxForm *OpenMsgBoxForm();

// Runs AAction on the first message box that opens within a few seconds
// (from inside its modal loop); a box that never opens fails the test.
void WhenMsgBoxShows(std::function<void(TmtMsgBoxForm &)> AAction);

// Saves the window's picture as "<build>/screenshots/<name>.png".
void SaveScreenshot(QWidget &AWindow, const QString &AName);
