#pragma once

// The window of the map report. The program block makes it at start-up, in its
// place in the order of creation; its contents come with that window.

#include <QDialog>

class TvyReportForm : public QDialog
{
public:
    explicit TvyReportForm(QWidget *AOwner = nullptr) : QDialog(AOwner)
    {
        setObjectName(QStringLiteral("TvyReportForm"));
        setWindowTitle(QStringLiteral("Report"));
    }
};
