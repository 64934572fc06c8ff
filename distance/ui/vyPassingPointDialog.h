#pragma once

// The read-only list of the routing points that the user changed on the
// leg to a port, under a title naming the leg's two ports.

#include <QDialog>
#include <QStringList>

class QLabel;
class QTableWidget;

class TvyPassingPointDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kMinRows = 10;

    explicit TvyPassingPointDialog(QWidget *AOwner = nullptr);

    // Fills the list and the title, as ShowModal does before it shows.
    void Prepare(const QStringList &APassingPointArray, const QString &ATitle);
    int ShowModal(const QStringList &APassingPointArray, const QString &ATitle);

    QTableWidget &Grid() { return *FGrid; }
    QLabel &Title() { return *lbTitle; }

private:
    QLabel *lbTitle;
    QTableWidget *FGrid;
};
