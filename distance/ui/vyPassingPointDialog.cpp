/*
 * Shows a numbered, read-only list of passing points in a small modal dialog. ShowModal fills the
 * table through Prepare, centres the dialog and blocks until it is closed; since Prepare rewrites
 * each row, one dialog can be shown repeatedly with different lists.
 */
#include "vyPassingPointDialog.h"

#include "mtUtilsForUI.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

TvyPassingPointDialog::TvyPassingPointDialog(QWidget *AOwner)
    : QDialog(AOwner, Qt::Tool), lbTitle(new QLabel(this)), FGrid(new QTableWidget(this))
{
    setWindowTitle(QStringLiteral("Passing Point (Routing Point)"));
    setFixedSize(284, 282);
    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("From:"), this), 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("To:"), this), 1, 0);
    layout->addWidget(lbTitle, 0, 1, 2, 1);
    FGrid->setColumnCount(2);
    FGrid->setHorizontalHeaderLabels({QStringLiteral("No"), QStringLiteral("Passing Point(s) List")});
    FGrid->verticalHeader()->hide();
    // The hidden header still determines the row height.
    FGrid->verticalHeader()->setDefaultSectionSize(19);
    FGrid->horizontalHeader()->resizeSection(0, 20);
    FGrid->horizontalHeader()->setStretchLastSection(true);
    FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(FGrid, 2, 0, 1, 2);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    layout->addLayout(buttons, 3, 0, 1, 2);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void TvyPassingPointDialog::Prepare(const QStringList &APassingPointArray, const QString &ATitle)
{
    lbTitle->setText(ATitle);
    // A short list is padded with numbered blank rows up to kMinRows; a longer one gets a row for
    // each point.
    const int rows = std::max(int(APassingPointArray.size()), kMinRows);
    FGrid->setRowCount(rows);
    for (int i = 0; i < rows; ++i) {
        auto *number = new QTableWidgetItem(QString::number(i + 1));
        // Enabled only, so a number cell can be neither selected nor edited.
        number->setFlags(Qt::ItemIsEnabled);
        number->setBackground(QColor(0xEE, 0xEE, 0xEE));
        // The table owns its items and deletes the one it replaces, so refilling does not leak.
        FGrid->setItem(i, 0, number);
        FGrid->setItem(i, 1,
                       new QTableWidgetItem(i < APassingPointArray.size() ? APassingPointArray.at(i) : QString()));
    }
    FGrid->setCurrentCell(0, 1);
}

int TvyPassingPointDialog::ShowModal(const QStringList &APassingPointArray, const QString &ATitle)
{
    Prepare(APassingPointArray, ATitle);
    CenterFormOnOwner(*this, ApplicationMainForm());
    // OK returns Accepted; closing the window or pressing Escape returns Rejected.
    return exec();
}
