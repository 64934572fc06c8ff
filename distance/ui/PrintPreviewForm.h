#pragma once

// The window of the print preview. The program block makes it at start-up, in its
// place in the order of creation; its contents come with that window.

#include <QDialog>

class TvyPrintPreviewForm : public QDialog
{
public:
    explicit TvyPrintPreviewForm(QWidget *AOwner = nullptr) : QDialog(AOwner)
    {
        setObjectName(QStringLiteral("TvyPrintPreviewForm"));
        setWindowTitle(QStringLiteral("Print Preview"));
    }
};
