#pragma once

// The window of the navigation formulas. The program block makes it at start-up, in its
// place in the order of creation; its contents come with that window.

#include <QDialog>

class TvyNavigationFormulaForm : public QDialog
{
public:
    explicit TvyNavigationFormulaForm(QWidget *AOwner = nullptr) : QDialog(AOwner)
    {
        setObjectName(QStringLiteral("TvyNavigationFormulaForm"));
        setWindowTitle(QStringLiteral("Navigation Formula"));
    }
};
