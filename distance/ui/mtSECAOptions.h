#pragma once

// The ECA options of one port of the port table: whether the port and its
// approaching leg are costed with ECA consumption whatever the regulated
// areas say. The dialog exists only while it is shown.

#include "vyPortTableEntry.h"

#include <QDialog>
#include <QObject>
#include <QPointer>

class QButtonGroup;
class QRadioButton;

class TSECAOptionsForm : public QDialog
{
    Q_OBJECT
public:
    explicit TSECAOptionsForm(QWidget *AOwner = nullptr);

    TmteSECAOption SelectedOption() const;
    void SelectOption(TmteSECAOption AValue);
    QRadioButton &Item(TmteSECAOption AValue) const;
    // The clickable text of an item.
    QWidget &ItemLabel(TmteSECAOption AValue) const;

private:
    QButtonGroup *rdSECAOptions;
};

class TmtSECAOptions : public QObject
{
    Q_OBJECT
public:
    explicit TmtSECAOptions(QObject *AOwner = nullptr) : QObject(AOwner) {}

    // The top-left corner that keeps the dialog above a taskbar along the
    // bottom of its monitor: AAvailable is the monitor less its taskbars.
    static QPoint KeepAboveTaskbar(const QRect &ADialog, const QRect &AMonitor, const QRect &AAvailable);

    // Shows the dialog for the port at (Left, Top) with SECAOption selected;
    // on OK SECAOption becomes the chosen item. The modal result.
    int ShowModal();
    // The dialog while it is shown, else null.
    TSECAOptionsForm *Form() const { return FSECAOptionsForm; }

    TmteSECAOption SECAOption = mtesoSECARagulation;
    int Top = 0;
    int Left = 0;
    QString PortName;

private:
    QPointer<TSECAOptionsForm> FSECAOptionsForm;
};
