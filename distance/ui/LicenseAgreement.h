#pragma once

// The end-user agreement dialog: the agreement text, a choice between
// accepting and not accepting it, and "OK" that can only be pressed with the
// agreement accepted.

#include <QDialog>
#include <QString>

class QPushButton;
class QRadioButton;
class QTextEdit;

// The plain text of a rich-text document: paragraphs, tabs and the
// Windows-1252 characters written as \'hh; groups that hold no text (font and
// colour tables, \* destinations) are skipped. Enough for an agreement text.
QString RtfToPlainText(const QByteArray &ARtf);

class TLicenseAgreementForm : public QDialog
{
public:
    explicit TLicenseAgreementForm(QWidget *AOwner = nullptr);

    const QString &LicenseFilePath() const { return FLicenseFilePath; }
    // Stores the path and shows the file; a file that cannot be read raises EmtError.
    void SetLicenseFilePath(const QString &AValue);

    bool Agreed() const;
    QRadioButton &rbAgree() const { return *FAgree; }
    QRadioButton &rbReject() const { return *FReject; }
    QPushButton &btnOK() const { return *FOK; }
    QTextEdit &reLicense() const { return *FLicense; }

protected:
    void showEvent(QShowEvent *AEvent) override;

private:
    QString FLicenseFilePath;
    QTextEdit *FLicense;
    QRadioButton *FAgree;
    QRadioButton *FReject;
    QPushButton *FOK;
};
