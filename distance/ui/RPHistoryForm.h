#pragma once

// The window of the routing-point history. The program block makes it at start-up, in its
// place in the order of creation; its contents come with that window.

#include <QDialog>

class TvyRPHistoryForm : public QDialog
{
public:
    explicit TvyRPHistoryForm(QWidget *AOwner = nullptr) : QDialog(AOwner)
    {
        setObjectName(QStringLiteral("TvyRPHistoryForm"));
        setWindowTitle(QStringLiteral("Routing Point History"));
    }
};
