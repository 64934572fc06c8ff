/*
 * Builds a working port table in a window of its own and types into its cells. The constructor
 * fills the areas, sets up and empties the service tables, puts the frame into its panel and
 * installs the entry controller before the presenter is created on that frame. Tests then enter
 * text with TypeInto, which finds the opened editor through Editor. EntryName reads the outcome
 * from the active service and not from the grid, so it shows what was really stored.
 */
#include "PorttableEntryFixture.h"

#include "vyPortFieldController.h"
#include "vyPortTableDialogs.h"
#include "vyPortTableFrame.h"
#include "vyPortTableGrid.h"
#include "vyPortTablePresenter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QVBoxLayout>

PorttableEntryTable::PorttableEntryTable()
{
    LoadInstalledAreas(FAreas);
    for (int i = 0; i < TvyDMService::kServiceCount; ++i) {
        TvyDistanceService &service = *FServices.DistanceServiceList()[std::size_t(i)];
        service.Initialize(i, &InstalledPorts(), &FAreas);
        service.Clear();
    }
    auto *layout = new QVBoxLayout(&FWindow);
    FTablePanel = new TvyPanel(&FWindow);
    layout->addWidget(FTablePanel);
    auto *tableLayout = new QVBoxLayout(FTablePanel);
    tableLayout->setContentsMargins(0, 0, 0, 0);
    FFrame = new TvyPortTableFrame(FTablePanel);
    tableLayout->addWidget(FFrame);
    FController = &InstallPortTableEntry(*FFrame);
    FFrame->SetParentForListBox(FTablePanel);
    FPresenter =
        std::make_unique<TvyPortTablePresenter>(nullptr, *FFrame, &FWindow, FTablePanel, &InstalledPorts(), FServices);
    FWindow.resize(1100, 320);
    FWindow.show();
    FWindow.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&FWindow));
    FPresenter->Refresh();
}

PorttableEntryTable::~PorttableEntryTable()
{
    // The presenter was given the frame, the panels and the services, so it is destroyed while
    // they still exist.
    FPresenter.reset();
}

TvyPortTableGrid &PorttableEntryTable::Grid()
{
    return FFrame->Grid();
}

QString PorttableEntryTable::EntryName(int ARow) const
{
    const auto rows = Active().PortItemArray();
    const auto &row = rows.at(std::size_t(ARow));
    // A row without a port gives an empty string; a row number beyond the table throws from at().
    return row->IsExistPort() ? row->GetPortData()->GetName() : QString();
}

QLineEdit *PorttableEntryTable::Editor(int ARow)
{
    return qobject_cast<QLineEdit *>(Grid().indexWidget(Grid().model()->index(ARow, cxgcPortName)));
}

// AText must not be empty and has to start with an ASCII character, since the first key goes to
// the grid and opens the editor. The remaining characters go to the editor itself. Returns null if
// no editor opened.
QLineEdit *PorttableEntryTable::TypeInto(int ARow, const QString &AText)
{
    Grid().setFocus();
    Grid().FocusCell(ARow, cxgcPortName);
    QTest::keyClick(&Grid(), AText.at(0).toLatin1());
    QLineEdit *editor = Editor(ARow);
    if (editor == nullptr)
        return nullptr;
    for (const QChar c : AText.mid(1)) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(editor, c.toLatin1());
            continue;
        }
        // QTest types ASCII only; a sign such as the prime arrives as the text of a key.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(editor, &press);
        QApplication::sendEvent(editor, &release);
    }
    return editor;
}
