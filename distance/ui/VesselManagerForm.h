#pragma once

// The window of the vessel lists. The program block makes it at start-up, in its
// place in the order of creation; its contents come with that window.

#include <QDialog>

class TvyVesselManagerForm : public QDialog
{
public:
    explicit TvyVesselManagerForm(QWidget *AOwner = nullptr) : QDialog(AOwner)
    {
        setObjectName(QStringLiteral("TvyVesselManagerForm"));
        setWindowTitle(QStringLiteral("Vessel Manager"));
    }
};
