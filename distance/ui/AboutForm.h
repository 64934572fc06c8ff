#pragma once

// The window of the about box. The program block makes it at start-up, in its
// place in the order of creation; its contents come with that window.

#include <QDialog>

class TvyAboutForm : public QDialog
{
public:
    explicit TvyAboutForm(QWidget *AOwner = nullptr) : QDialog(AOwner)
    {
        setObjectName(QStringLiteral("TvyAboutForm"));
        setWindowTitle(QStringLiteral("About"));
    }
};
