#pragma once

// The window of the bypass-ECA comparison. The program block makes it at start-up, in its
// place in the order of creation; its contents come with that window.

#include <QDialog>

class TvyBypassSecaOptionForm : public QDialog
{
public:
    explicit TvyBypassSecaOptionForm(QWidget *AOwner = nullptr) : QDialog(AOwner)
    {
        setObjectName(QStringLiteral("TvyBypassSecaOptionForm"));
        setWindowTitle(QStringLiteral("Bypass ECA"));
    }
};
