#pragma once

// A port table frame with the port-entry units plugged in, driven by the
// real presenter on the service module's five tables over the installed
// port data; the window is shown so that the list and the editors work.

#include "InstalledAreas.h"
#include "InstalledPorts.h"
#include "ModalAnswer.h"
#include "TemporaryHome.h"

#include "DMService.h"
#include "mtPGNFile.h"
#include "vyDistanceService.h"
#include "vyPanel.h"

#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class TvyPortFieldController;
class TvyPortTableFrame;
class TvyPortTableGrid;
class TvyPortTablePresenter;

class PorttableEntryTable : public ::testing::Test
{
protected:
    PorttableEntryTable();
    ~PorttableEntryTable() override;

    TvyPortTableGrid &Grid();
    TvyDistanceService &Active() const { return FServices.ActiveDistanceService(); }
    QString EntryName(int ARow) const;
    // The open editor of the row's port name cell, or null.
    QLineEdit *Editor(int ARow);
    // Focuses the row's name cell and types the text into it, the first
    // character opening the editor as on the grid.
    QLineEdit *TypeInto(int ARow, const QString &AText);

    const TemporaryHome FHome;
    TmtPGNFile FAreas;
    TvyDMService FServices;
    TvyPanel FWindow;
    TvyPanel *FTablePanel = nullptr;
    TvyPortTableFrame *FFrame = nullptr;
    TvyPortFieldController *FController = nullptr;
    std::unique_ptr<TvyPortTablePresenter> FPresenter;
};
