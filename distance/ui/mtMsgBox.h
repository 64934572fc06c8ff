#pragma once

// The one dialog through which the program shows messages and asks
// questions. The box keeps the options of a message; ShowModal builds the
// dialog, lays it out from them, shows it modally and keeps the result. The
// dialog lives only while ShowModal runs.

#include "mtCommonPersistent.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;

// The results a dialog ends with, numbered as the platform numbers them.
enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7 };

enum TInfoType { itNone, itInformation, itConfirmation, itWarning, itError };

// Which button takes the focus: the first whose result is yes, no or cancel.
enum TmtFocusType { ftYes, ftNo, ftCancel };

struct TBodyString
{
    QString BodyTitleStr;
    QStringList BodyStr;
};

class TButtonOption
{
public:
    static constexpr int kMaxButtons = 5;

    int ButtonCnt() const { return FButtonCnt; }
    // Kept between 1 and 5: the dialog has five buttons.
    void SetButtonCnt(int AValue) { FButtonCnt = qBound(1, AValue, kMaxButtons); }
    // Buttons are numbered 1 to 5.
    QString Caption(int AButton) const { return FCaptions.at(AButton - 1); }
    void SetCaption(int AButton, const QString &AValue) { FCaptions.at(AButton - 1) = AValue; }
    TModalResult ModalResult(int AButton) const { return FResults.at(AButton - 1); }
    void SetModalResult(int AButton, TModalResult AValue) { FResults.at(AButton - 1) = AValue; }

private:
    int FButtonCnt = 1;
    std::array<QString, kMaxButtons> FCaptions;
    std::array<TModalResult, kMaxButtons> FResults{mrNone, mrNone, mrNone, mrNone, mrNone};
};

struct THideOption
{
    bool HideForm = false;
    int HideInterval = 1000; // milliseconds
};

class TmtMsgBox;

// The dialog of one showing. Its children carry the names the layout
// speaks of, so that tests and the duplicate check can find them.
class TmtMsgBoxForm : public QDialog
{
public:
    TmtMsgBoxForm(TmtMsgBox &ABox, QWidget *AParent);

    // The body exactly as the box set it, lines joined by CR LF.
    const QString &BodyText() const { return FBodyText; }

    // The artwork of the four kinds, 64 x 64: information, confirmation,
    // warning and error.
    static QPixmap KindPicture(TInfoType AType);

protected:
    void keyPressEvent(QKeyEvent *AEvent) override;
    void showEvent(QShowEvent *AEvent) override;
    void closeEvent(QCloseEvent *AEvent) override;
    void done(int AResult) override;

private:
    friend class TmtMsgBox;

    void LayOut();
    void ButtonClicked(int AButton);
    void CountDown();
    void ShowCountdown();
    void CopyToClipboard() const;

    TmtMsgBox &FBox;
    QWidget *FPanBody;
    QLabel *FImgInfoType;
    QLabel *FLblBodyTitleStr;
    QLabel *FLblBodyStr;
    QLabel *FLblHide;
    std::array<QPushButton *, TButtonOption::kMaxButtons> FButtons;
    QCheckBox *FChbDoNotShow;
    QTimer *FHideTimer;
    int FCountdown;
    QString FBodyText;
    bool FClosing = false;
};

class TmtMsgBox
{
public:
    static QString DefaultCaption() { return QStringLiteral("Halvex"); }

    // AOwner: the window the box belongs to, or null.
    explicit TmtMsgBox(QWidget *AOwner = nullptr);

    const QString &Caption() const { return FCaption; }
    // A blank caption becomes "Halvex".
    void SetCaption(const QString &AValue);
    TBodyString &MessageStr() { return FMessageStr; }
    TInfoType ImgType() const { return FImgType; }
    void SetImgType(TInfoType AValue) { FImgType = AValue; }
    TButtonOption &ButtonOption() { return FButtonOption; }
    THideOption &HideOption() { return FHideOption; }
    TDoNotShowAgainOption &DoNotShowAgainOption() { return FDoNotShowAgainOption; }
    TmtFocusType FocusType() const { return FFocusType; }
    void SetFocusType(TmtFocusType AValue) { FFocusType = AValue; }
    QWidget *Owner() const { return FOwner; }

    // Raised when button 1 to 5 is clicked, with the button's number.
    std::function<void(TmtMsgBox &ASender, int AButton)> OnBtnClick;

    TModalResult ModalResult() const { return FModalResult; }

    // Shows the dialog and returns once it has closed.
    TModalResult ShowModal();

    // The dialog while ShowModal runs, else null.
    TmtMsgBoxForm *Form() const { return FForm; }

private:
    friend class TmtMsgBoxForm;

    QPointer<QWidget> FOwner;
    QString FCaption = DefaultCaption();
    TBodyString FMessageStr;
    TInfoType FImgType = itNone;
    TButtonOption FButtonOption;
    THideOption FHideOption;
    TDoNotShowAgainOption FDoNotShowAgainOption;
    TmtFocusType FFocusType = ftYes;
    TModalResult FModalResult = mrCancel;
    TmtMsgBoxForm *FForm = nullptr;
};
