#pragma once

// The window of the custom-port list. The program block makes it at start-up, in its
// place in the order of creation; its contents come with that window.

#include <QDialog>

class TvyCustomPortListForm : public QDialog
{
public:
    explicit TvyCustomPortListForm(QWidget *AOwner = nullptr) : QDialog(AOwner)
    {
        setObjectName(QStringLiteral("TvyCustomPortListForm"));
        setWindowTitle(QStringLiteral("Custom Ports"));
    }
};
