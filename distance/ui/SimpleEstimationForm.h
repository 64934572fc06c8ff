#pragma once

// The window of the simple estimation. The program block makes it at start-up, in its
// place in the order of creation; its contents come with that window.

#include <QDialog>

class TvySimpleEstimationForm : public QDialog
{
public:
    explicit TvySimpleEstimationForm(QWidget *AOwner = nullptr) : QDialog(AOwner)
    {
        setObjectName(QStringLiteral("TvySimpleEstimationForm"));
        setWindowTitle(QStringLiteral("Simple Estimation"));
    }
};
