/*
 * Shows the frameless sign-in dialog, paints its background and turns clicks and keys into calls
 * on the sign-in model. The constructor builds, lays out and connects the controls, then fills
 * them from the model. Signing in and cancelling go through two replaceable handlers, which
 * Factory wires to the model; links, network settings and the delayed message call the model
 * directly. Exceptions from sign-in, cancel and link actions are caught here and shown, because
 * they must not travel through Qt's event loop. The sign-in button's enabled state doubles as the
 * guard against a second attempt.
 */
#include "mtSignInForm.h"

#include "FormSupport.h"
#include "mtURL.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <array>

namespace {

constexpr int kMaxTextLength = 100;
constexpr int kMessageDelayMs = 10;
// Used by both LayOut and paintEvent, so that the inputs start below the painted title; change it
// with both in mind.
constexpr int kHeaderHeight = 60;

const QString kNotice = QStringLiteral(
    "Notice: You can sign in with your ID from anywhere.  However, a user cannot share his ID with other people.  "
    "A user needs to wait at least 30 minutes to sign in from other computer after signing off from a previously used "
    "computer.  In the same computer, but you can log off and log on again immediately. ");

// The design picture and the pictures of the four products: the colours of
// the background's gradient, top to bottom.
constexpr std::array<const char *, 5> kTopColours = {"#3d5a80", "#2f6f4f", "#1b3a5c", "#4b3869", "#8a4b1f"};
// Indexed together with kTopColours by BackgroundPictureIndex, so both arrays need the same length
// and order.
constexpr std::array<const char *, 5> kBottomColours = {"#e0e8f0", "#e3efe6", "#dde7f2", "#e9e3f0", "#f3e8df"};

// The "#" target is only there to make the caption a link. QLabel does not open links itself by
// default, so a click does just what Connect attaches to linkActivated. Escaping keeps characters
// such as "&" in a caption from being read as markup.
QLabel *Link(const char *AName, const QString &ACaption)
{
    auto *label = NamedWidget<QLabel>(AName, QStringLiteral("<a href=\"#\">%1</a>").arg(ACaption.toHtmlEscaped()));
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    return label;
}

// The limit also cuts text set by code, so a remembered value longer than 100 characters would be
// shown shortened.
QLineEdit *TextBox(const char *AName)
{
    auto *edit = NamedWidget<QLineEdit>(AName);
    edit->setMaxLength(kMaxTextLength);
    return edit;
}

// Centres the form on its owner (else the active window), then on the screen
// whose horizontal span holds its left edge (else the primary screen) unless
// it lies inside that screen whole.
void CenterFormOnOwner(QWidget &AForm, QWidget *AOwner)
{
    QWidget *owner = AOwner ? AOwner : QApplication::activeWindow();
    const QRect frame = AForm.frameGeometry();
    QScreen *primary = QGuiApplication::primaryScreen();
    const QPoint centre = owner     ? owner->frameGeometry().center()
                          : primary ? primary->availableGeometry().center()
                                    : frame.center();
    // Half the frame size is taken off the centre to get the top left corner: centre (500, 400)
    // with a 400 by 300 frame gives (300, 250).
    AForm.move(centre - QPoint(frame.width() / 2, frame.height() / 2));

    // The geometry is read again because the move has changed it. Only the horizontal position
    // picks the screen, so with screens stacked above each other the first one listed wins.
    const QRect placed = AForm.frameGeometry();
    QScreen *screen = primary;
    for (QScreen *candidate : QGuiApplication::screens()) {
        const QRect area = candidate->geometry();
        if (placed.left() >= area.left() && placed.left() <= area.right()) {
            screen = candidate;
            break;
        }
    }
    if (!screen)
        return;
    const QRect area = screen->geometry();
    // Testing two opposite corners is enough to know that the whole rectangle lies inside. A form
    // hanging over an edge is centred on the screen rather than pushed back just far enough.
    if (!area.contains(placed.topLeft()) || !area.contains(placed.bottomRight()))
        AForm.move(area.center() - QPoint(placed.width() / 2, placed.height() / 2));
}

} // namespace

// The model is kept by reference and must outlive the form. The picture index is set here once, so
// a later change of the product code does not alter the background.
TSignInForm::TSignInForm(TmtSignIn &AModel, QWidget *AOwner)
    : QDialog(AOwner, Qt::Dialog | Qt::FramelessWindowHint), FModel(AModel)
{
    setObjectName(QStringLiteral("SignInForm"));
    setWindowTitle(QStringLiteral("Sign In"));
    setFixedSize(kWidth, kHeight);
    FBackgroundPicture = BackgroundPictureIndex(AModel.ProductCode());
    BuildControls();
    LayOut();
    Connect();
    FillFromModel();
}

TSignInForm::~TSignInForm() = default;

// The handlers capture nothing and reach form and model through ASender, so they hold no pointer
// that could outlive the form. The result of SignInClicked decides whether SignInClick closes the
// dialog.
TmtSignInDialogFactory TSignInForm::Factory()
{
    return [](TmtSignIn &AModel, QWidget *AOwner) -> std::unique_ptr<ImtSignInDialog> {
        auto form = std::make_unique<TSignInForm>(AModel, AOwner);
        form->OnSignInClick = [](TSignInForm &ASender) {
            return ASender.Model().SignInClicked(
                ASender.edtUserID->text(), ASender.edtPassword->text(), ASender.chkRememberID->isChecked(),
                ASender.chkRememberPassword->isChecked(), ASender.chkSignInAuto->isChecked());
        };
        form->OnCancelClick = [](TSignInForm &ASender) { ASender.Model().CancelClicked(); };
        return form;
    };
}

// An unknown code gives -1 from indexOf and so index 0, the design picture; "QB" gives 3. The
// result stays within 0 to 4, which paintEvent relies on when it indexes the colour arrays
// unchecked.
int TSignInForm::BackgroundPictureIndex(const QString &AProductCode)
{
    static const QStringList codes = {QStringLiteral("RK"), QStringLiteral("DT"), QStringLiteral("QB"),
                                      QStringLiteral("HY")};
    return static_cast<int>(codes.indexOf(AProductCode)) + 1;
}

void TSignInForm::BuildControls()
{
    imgClose = NamedWidget<QToolButton>("imgClose", this);
    imgClose->setText(QStringLiteral("\u2715"));
    imgClose->setToolTip(QStringLiteral("Close"));
    imgClose->setAutoRaise(true);
    imgClose->setStyleSheet(QStringLiteral("QToolButton { color: white; font-weight: bold; }"));
    imgClose->setCursor(Qt::PointingHandCursor);

    edtUserID = TextBox("edtUserID");
    edtPassword = TextBox("edtPassword");
    edtPassword->setEchoMode(QLineEdit::Password);
    chkRememberID = NamedWidget<QCheckBox>("chkRememberID", QStringLiteral("Remember my ID"));
    chkRememberPassword = NamedWidget<QCheckBox>("chkRememberPassword", QStringLiteral("Remember my Password"));
    chkSignInAuto = NamedWidget<QCheckBox>("chkSignInAuto", QStringLiteral("Sign me in automatically"));
    btnSignIn = NamedWidget<QPushButton>("btnSignIn", QStringLiteral("Sign In"));
    // QDialog makes its push buttons auto-default, so Enter in an input could press one of them.
    // Turning this off on all three leaves Enter in the inputs to eventFilter.
    btnSignIn->setDefault(false);
    btnSignIn->setAutoDefault(false);
    btnCancel = NamedWidget<QPushButton>("btnCancel", QStringLiteral("Cancel"));
    btnCancel->setAutoDefault(false);
    btnSignUp = NamedWidget<QPushButton>("btnSignUp", QStringLiteral("Sign Up"));
    btnSignUp->setAutoDefault(false);
    lblSignUpFree = NamedWidget<QLabel>("lblSignUpFree", QStringLiteral("Sign Up is FREE"));
    lblForgotID = Link("lblForgotID", QStringLiteral("Forgot your ID?"));
    lblForgotPassword = Link("lblForgotPassword", QStringLiteral("Forgot your password?"));
    lblHomepage = Link("lblHomepage", QStringLiteral("Go to Homepage"));
    lblContactUs = Link("lblContactUs", QStringLiteral("Contact Us"));
    lblNetworkSettings = Link("lblNetworkSettings", QStringLiteral("Network Settings"));
    lblNotice = NamedWidget<QLabel>("lblNotice", kNotice);
    lblNotice->setWordWrap(true);
    QFont small = lblNotice->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    lblNotice->setFont(small);

    tmrMessage = NamedWidget<QTimer>("tmrMessage", this);
    // One message check per start; showEvent starts the timer.
    tmrMessage->setSingleShot(true);
    tmrMessage->setInterval(kMessageDelayMs);
}

void TSignInForm::LayOut()
{
    auto *inputs = new QGridLayout;
    inputs->setHorizontalSpacing(10);
    inputs->addWidget(new QLabel(QStringLiteral("User ID:")), 0, 0);
    inputs->addWidget(edtUserID, 0, 1);
    inputs->addWidget(btnSignIn, 0, 2);
    inputs->addWidget(new QLabel(QStringLiteral("Password:")), 1, 0);
    inputs->addWidget(edtPassword, 1, 1);
    inputs->addWidget(btnCancel, 1, 2);
    auto *choices = new QVBoxLayout;
    choices->setSpacing(2);
    choices->addWidget(chkRememberID);
    choices->addWidget(chkRememberPassword);
    choices->addWidget(chkSignInAuto);
    inputs->addLayout(choices, 2, 1, 1, 2);

    auto *help = new QHBoxLayout;
    help->addWidget(lblForgotID);
    help->addSpacing(12);
    help->addWidget(lblForgotPassword);
    help->addStretch();
    help->addWidget(lblNetworkSettings);

    auto *signUp = new QHBoxLayout;
    signUp->addWidget(lblSignUpFree);
    signUp->addWidget(btnSignUp);
    signUp->addStretch();
    signUp->addWidget(lblHomepage);
    signUp->addSpacing(12);
    signUp->addWidget(lblContactUs);

    auto *header = new QHBoxLayout;
    header->addStretch();
    header->addWidget(imgClose, 0, Qt::AlignTop);

    // Creating this layout on the form makes the form parent and owner of the controls in the
    // nested layouts, which were created without a parent.
    auto *form = new QVBoxLayout(this);
    form->setContentsMargins(28, 6, 28, 12);
    form->addLayout(header);
    // Leaves room for the title that paintEvent draws behind the header row: 60 - 20 gives 40
    // pixels, on top of the height of the close button.
    form->addSpacing(kHeaderHeight - 20);
    form->addLayout(inputs);
    form->addSpacing(6);
    form->addLayout(help);
    form->addLayout(signUp);
    form->addSpacing(4);
    form->addWidget(lblNotice);
    form->addStretch();
}

void TSignInForm::Connect()
{
    connect(imgClose, &QToolButton::clicked, this, [this] { CancelClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { CancelClick(); });
    connect(btnSignIn, &QPushButton::clicked, this, [this] { SignInClick(); });
    connect(btnSignUp, &QPushButton::clicked, this, [this] { OpenLink(GetRegisterURL()); });
    connect(lblForgotID, &QLabel::linkActivated, this, [this] { OpenLink(GetFindUserIdURL()); });
    connect(lblForgotPassword, &QLabel::linkActivated, this, [this] { OpenLink(GetFindUserPasswordURL()); });
    connect(lblHomepage, &QLabel::linkActivated, this, [this] { OpenLink(GetHomePageURL()); });
    connect(lblContactUs, &QLabel::linkActivated, this, [this] { OpenLink(GetAboutUsURL()); });
    // Without a handler the link does nothing. The form passes itself on as the widget that the
    // settings belong to on screen.
    connect(lblNetworkSettings, &QLabel::linkActivated, this, [this] {
        if (!FModel.OnNetworkSettingsChanged)
            return;
        try {
            FModel.OnNetworkSettingsChanged(this);
        } catch (const std::exception &error) {
            ShowFailure(error, this);
        }
    });
    connect(tmrMessage, &QTimer::timeout, this, [this] { FModel.ShowMessageWhenSignIn(); });
    edtUserID->installEventFilter(this);
    edtPassword->installEventFilter(this);
}

// ID and password are filled in only when their own "remember" choice is set, so a value the model
// holds without that choice does not appear in the inputs.
void TSignInForm::FillFromModel()
{
    chkRememberID->setChecked(FModel.RememberID());
    chkRememberPassword->setChecked(FModel.RememberPassword());
    chkSignInAuto->setChecked(FModel.SignInAuto());
    if (FModel.RememberID())
        edtUserID->setText(FModel.UserID());
    if (FModel.RememberPassword())
        edtPassword->setText(FModel.Password());
}

int TSignInForm::ShowModal()
{
    CenterFormOnOwner(*this, parentWidget());
    return exec();
}

bool TSignInForm::IsVisible() const
{
    return isVisible();
}

void TSignInForm::BringToFront()
{
    raise();
    activateWindow();
}

bool TSignInForm::SignInButtonEnabled() const
{
    return btnSignIn->isEnabled();
}

void TSignInForm::SetSignInButtonEnabled(bool AEnabled)
{
    btnSignIn->setEnabled(AEnabled);
}

// Ends the exec call in ShowModal, which then returns this result to its caller.
void TSignInForm::Close(int AModalResult)
{
    done(AModalResult);
}

// The early return matters because a handler may process events while it runs: a second click or
// Enter then finds the button disabled and starts nothing. An unset handler counts as not
// connected, and after a failure or refusal the dialog stays open for another try.
void TSignInForm::SignInClick()
{
    if (!btnSignIn->isEnabled())
        return;
    // Enabled again at the end, whatever the handlers did or raised.
    struct Reenable
    {
        // The destructor runs after done as well and still touches the button, so nothing called
        // from SignInClick may destroy the form before it returns.
        QPushButton &Button;
        ~Reenable() { Button.setEnabled(true); }
    } reenable{*btnSignIn};
    btnSignIn->setEnabled(false);
    bool connected = false;
    try {
        connected = OnSignInClick && OnSignInClick(*this);
    } catch (const std::exception &error) {
        ShowFailure(error, this);
        return;
    }
    if (connected)
        done(TmtSignIn::mrOk);
}

// A failing handler is reported, but the dialog closes with mrCancel all the same, so the user can
// always get out.
void TSignInForm::CancelClick()
{
    try {
        if (OnCancelClick)
            OnCancelClick(*this);
    } catch (const std::exception &error) {
        ShowFailure(error, this);
    }
    done(TmtSignIn::mrCancel);
}

// QDialog calls this for Escape and when the window is closed. Without the override those ways out
// would skip OnCancelClick.
void TSignInForm::reject()
{
    CancelClick();
}

void TSignInForm::OpenLink(const QString &APageURL)
{
    try {
        FModel.OpenWebLink(APageURL);
    } catch (const std::exception &error) {
        ShowFailure(error, this);
    }
}

void TSignInForm::showEvent(QShowEvent *AEvent)
{
    QDialog::showEvent(AEvent);
    // With both inputs already filled, the focus goes to the button rather than to the user ID.
    // Blanks alone do not count as filled.
    if (!edtUserID->text().trimmed().isEmpty() && !edtPassword->text().trimmed().isEmpty() && btnSignIn->isEnabled())
        btnSignIn->setFocus();
    // The timer fires only after this event has been handled, so a message appears over a form
    // that is already showing. Each show starts it again.
    tmrMessage->start();
}

void TSignInForm::paintEvent(QPaintEvent *)
{
    const auto index = static_cast<std::size_t>(FBackgroundPicture);
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0.0, QColor(QLatin1String(kTopColours[index])));
    gradient.setColorAt(0.16, QColor(QLatin1String(kTopColours[index])).lighter(130));
    // The stops at 0.16 and 0.165 lie so close together that the blend looks like an edge between
    // header and body: in a form 400 pixels high they are at 64 and 66.
    gradient.setColorAt(0.165, QColor(QLatin1String(kBottomColours[index])));
    gradient.setColorAt(1.0, QColor(QLatin1String(kBottomColours[index])).darker(104));
    painter.fillRect(rect(), gradient);
    painter.setPen(QColor(QLatin1String(kTopColours[index])).darker(140));
    // drawRect with a one-pixel pen reaches one pixel past the rectangle's width and height;
    // without the -1 the right and bottom borders would fall outside the form.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));

    QFont title = font();
    title.setPointSizeF(title.pointSizeF() * 1.9);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(Qt::white);
    // The text starts at the same 28 pixels as the layout's left margin and ends 52 pixels before
    // the right edge (28 + width - 80), clear of the close button.
    painter.drawText(QRect(28, 8, width() - 80, kHeaderHeight - 12), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Halvex Sign In"));
}

void TSignInForm::mousePressEvent(QMouseEvent *AEvent)
{
    if (AEvent->button() != Qt::LeftButton) {
        QDialog::mousePressEvent(AEvent);
        return;
    }
    // The window system moves the window where it can; elsewhere it follows the mouse.
    if (windowHandle() && windowHandle()->startSystemMove())
        return;
    // Keeps the distance from the window's corner to the pointer. Pressed at (500, 300) on a
    // window at (450, 280) it is (50, 20); with the pointer at (520, 310) the window moves to
    // (470, 290).
    FDragOffset = AEvent->globalPosition().toPoint() - frameGeometry().topLeft();
}

void TSignInForm::mouseMoveEvent(QMouseEvent *AEvent)
{
    // The offset is set only when the system did not take over the move, so the two ways of
    // dragging never act together.
    if (FDragOffset && (AEvent->buttons() & Qt::LeftButton))
        move(AEvent->globalPosition().toPoint() - *FDragOffset);
    else
        QDialog::mouseMoveEvent(AEvent);
}

void TSignInForm::mouseReleaseEvent(QMouseEvent *AEvent)
{
    FDragOffset.reset();
    QDialog::mouseReleaseEvent(AEvent);
}

// Returning true keeps a handled key from the line edit and from the dialog.
bool TSignInForm::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AEvent->type() != QEvent::KeyPress)
        return QDialog::eventFilter(AWatched, AEvent);
    const int key = static_cast<QKeyEvent *>(AEvent)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (AWatched == edtUserID && (enter || key == Qt::Key_Down)) {
        edtPassword->setFocus();
        return true;
    }
    if (AWatched == edtPassword && key == Qt::Key_Up) {
        edtUserID->setFocus();
        return true;
    }
    if (AWatched == edtPassword && enter) {
        if (btnSignIn->isEnabled())
            SignInClick();
        // Enter is consumed even while the button is disabled, so pressing it during a running
        // sign-in has no effect elsewhere in the dialog.
        return true;
    }
    return QDialog::eventFilter(AWatched, AEvent);
}
