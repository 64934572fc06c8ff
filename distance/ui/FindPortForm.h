#pragma once

// The "Find Port" dialog: the ports of a country, or the ports whose name or
// a later word of it starts with the typed text, in a list to choose from.

#include "mtCustomPTDFile.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTimer;
class QTreeWidget;
class TmtPTDFile;

class TFindPortForm : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kFindDelayMs = 200;
    static constexpr int kMinNameLength = 3;

    TFindPortForm(QWidget *AOwner, TmtPTDFile *APTDFile);
    ~TFindPortForm() override;

    // The selected row's port; null when none is selected.
    PPTD_PORT GetSelectedPort() const;

    QComboBox &CountryBox() { return *cbxCountry; }
    QLineEdit &PortNameEdit() { return *edtPortName; }
    QTreeWidget &PortList() { return *lvPorts; }
    QPushButton &OkButton() { return *btnOK; }

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    bool CountryKeyPressed(int AKey);
    bool PortNameKeyPressed(QKeyEvent &AKey);
    bool PortListKeyPressed(int AKey);
    void CountryTextChanged(const QString &AText);
    void PortNameTextChanged(const QString &AText);
    void FindTimerTick();
    void SearchByCountry();
    void SearchByName();
    void AddPortRow(PPTD_PORT APort, const QString &AName);
    void UpdateOk();

    TmtPTDFile *FPTDFile;
    QComboBox *cbxCountry;
    QLineEdit *edtPortName;
    QTreeWidget *lvPorts;
    QPushButton *btnOK;
    QPushButton *btnCancel;
    QTimer *FindTimer;
};
