#pragma once

// The modal sign-in dialog that the sign-in model runs: a borderless window
// of 496 by 368 pixels, dragged by any free part of it, with the user id and
// password boxes, the three remember choices, Sign In, Cancel and Sign Up,
// and the links to the maker's pages and the network settings. The model
// owns it for one run; the dialog reads the remembered values from the model
// when it is made and hands the typed values back through OnSignInClick.

#include "mtSignIn.h"

#include <QDialog>
#include <QPoint>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QToolButton;

class TSignInForm : public QDialog, public ImtSignInDialog
{
public:
    static constexpr int kWidth = 496;
    static constexpr int kHeight = 368;

    TSignInForm(TmtSignIn &AModel, QWidget *AOwner);
    ~TSignInForm() override;

    // Makes the dialog for the model with both events wired to the model's handlers.
    static TmtSignInDialogFactory Factory();
    // The background picture for the product: 1 "RK", 2 "DT", 3 "QB", 4 "HY",
    // 0 (the design picture) for any other code.
    static int BackgroundPictureIndex(const QString &AProductCode);

    int ShowModal() override;
    bool IsVisible() const override;
    void BringToFront() override;
    bool SignInButtonEnabled() const override;
    void SetSignInButtonEnabled(bool AEnabled) override;
    void Close(int AModalResult) override;

    TmtSignIn &Model() const { return FModel; }
    int BackgroundPicture() const { return FBackgroundPicture; }

    // Sign In with the trimmed-by-the-model texts and the three choices;
    // true when the session is connected afterwards.
    std::function<bool(TSignInForm &ASender)> OnSignInClick;
    std::function<void(TSignInForm &ASender)> OnCancelClick;

    QToolButton *imgClose;
    QLineEdit *edtUserID;
    QLineEdit *edtPassword;
    QCheckBox *chkRememberID;
    QCheckBox *chkRememberPassword;
    QCheckBox *chkSignInAuto;
    QPushButton *btnSignIn;
    QPushButton *btnCancel;
    QPushButton *btnSignUp;
    QLabel *lblSignUpFree;
    QLabel *lblForgotID;
    QLabel *lblForgotPassword;
    QLabel *lblHomepage;
    QLabel *lblContactUs;
    QLabel *lblNetworkSettings;
    QLabel *lblNotice;
    QTimer *tmrMessage;

    // The buttons and links as the user works them.
    void SignInClick();
    void CancelClick();

protected:
    void showEvent(QShowEvent *AEvent) override;
    void paintEvent(QPaintEvent *AEvent) override;
    void mousePressEvent(QMouseEvent *AEvent) override;
    void mouseMoveEvent(QMouseEvent *AEvent) override;
    void mouseReleaseEvent(QMouseEvent *AEvent) override;
    // Enter and the arrow keys move between the boxes; Enter in the password
    // box signs in while Sign In is enabled.
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
    // Escape is Cancel.
    void reject() override;

private:
    void BuildControls();
    void LayOut();
    void Connect();
    void FillFromModel();
    void OpenLink(const QString &APageURL);

    TmtSignIn &FModel;
    int FBackgroundPicture = 0;
    std::optional<QPoint> FDragOffset;
};
