#pragma once

// The presenters the program hands its main window: the port table frame
// of the window, with its port name entry and dialogs plugged in, driven by
// the active table of the service module.

#include "MainForm.h"

#include <memory>

// The main window's presenter factory of the program.
std::unique_ptr<IvyMainFormPortTablePresenter> MakeMainFormPortTablePresenter(TvyMainForm &AForm);
