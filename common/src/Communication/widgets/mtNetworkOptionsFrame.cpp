/*
 * Builds the proxy and connection inputs in code, lays them out and keeps them consistent as the
 * user switches between the system's proxy and the program's own. The constructor creates the
 * widgets first, since layout and signal connections use the pointers, and then sets the starting
 * mode. From then on radio buttons, protocol list and Clear link lead into the mode methods, which
 * end in one rule on the protocol index. The list positions are therefore shared state: captions,
 * constants and that rule have to agree. Settings are neither read nor stored here; only the
 * system proxy is queried, for display.
 */
#include "mtNetworkOptionsFrame.h"

#include "FormSupport.h"
#include "IEProxyInfo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Positions in the protocol list; SOCKS4 (1) carries no user name or password.
constexpr int kHttpProxy = 0;
// Both positions must match the order in ProtocolCaptions; moving an entry there without changing
// these would apply the credential and SSL rules to the wrong protocol.
constexpr int kSocks5 = 2;

// The items keep the order given, so a combo's index can stand for the choice itself.
QComboBox *FixedList(const char *AName, const QStringList &AItems)
{
    auto *combo = NamedWidget<QComboBox>(AName);
    combo->addItems(AItems);
    return combo;
}

QLineEdit *PasswordInput(const char *AName)
{
    auto *edit = NamedWidget<QLineEdit>(AName);
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

// The characters that a port input lets through. Keys without a character
// (arrows, Delete, Home) and the dialog keys are not characters typed into it.
bool PortKeyPasses(const QKeyEvent &AEvent)
{
    // These keys are let through first because several of them deliver a control character as
    // their text, which the digit test at the end would refuse. Without them the user could not
    // correct the port or leave the input by keyboard.
    switch (AEvent.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
        return true;
    default:
        break;
    }
    // With Ctrl held, letters other than Y are refused, so Ctrl+V and Ctrl+A do nothing here,
    // while Ctrl+Left passes because it is not a letter.
    if (AEvent.modifiers() & Qt::ControlModifier) {
        const bool letter = AEvent.key() >= Qt::Key_A && AEvent.key() <= Qt::Key_Z;
        return !letter || AEvent.key() == Qt::Key_Y;
    }
    const QString text = AEvent.text();
    if (text.isEmpty())
        return true;
    // The plain range check accepts only ASCII digits: "7" passes, "a" and "-" do not, nor do
    // digits of other scripts, which QChar::isDigit would accept.
    return text.size() == 1 && text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9');
}

} // namespace

// BuildInputs checks rdoIE before Connect has attached any handler, so the matching enabled states
// have to be set explicitly at the end. For the same reason the system proxy is not read during
// construction; ShowSystemProxy fills those two inputs later.
TNetworkOptionsFrame::TNetworkOptionsFrame(QWidget *AParent) : QFrame(AParent)
{
    setObjectName(QStringLiteral("NetworkOptionsFrame"));
    BuildInputs();
    LayOut();
    Connect();
    EnterWindowsMode();
}

const QStringList &TNetworkOptionsFrame::ProtocolCaptions()
{
    static const QStringList captions = {QStringLiteral("HTTP Proxy"), QStringLiteral("SOCKS4"),
                                         QStringLiteral("SOCKS5")};
    return captions;
}

const QStringList &TNetworkOptionsFrame::AuthSchemeCaptions()
{
    // The blanks after "Basic" widen the drop-down list to its longest entry's width.
    static const QStringList captions = {
        QStringLiteral("Auto Detect"), QStringLiteral("Basic").leftJustified(24, QLatin1Char(' ')),
        QStringLiteral("Digest"),      QStringLiteral("Proprietary"),
        QStringLiteral("None"),        QStringLiteral("Ntlm"),
        QStringLiteral("Negotiate"),   QStringLiteral("OAuth")};
    return captions;
}

void TNetworkOptionsFrame::BuildInputs()
{
    Label1 = NamedWidget<QLabel>("Label1", QStringLiteral("Server : "));
    cbConnectionServerType =
        FixedList("cbConnectionServerType", {QStringLiteral("Auto"), QStringLiteral("Main"),
                                             QStringLiteral("Alternative"), QStringLiteral("Alternative2")});
    rdoIE = NamedWidget<QRadioButton>("rdoIE", QStringLiteral("Use Internet Explorer settings and connection"));
    rdoIE->setChecked(true);
    edtIEAddr = NamedWidget<QLineEdit>("edtIEAddr");
    edtIEPort = NamedWidget<QLineEdit>("edtIEPort");
    // The system's address and port are for display only. EnterWindowsMode leaves them disabled as
    // well, and changes go through the system's own settings.
    edtIEAddr->setEnabled(false);
    edtIEPort->setEnabled(false);
    edtIEUser = NamedWidget<QLineEdit>("edtIEUser");
    edtIEPass = PasswordInput("edtIEPass");
    Label27 = NamedWidget<QLabel>("Label27",
                                  QStringLiteral("Please set HTTP proxy server and port using Internet Explorer."));
    Label27->setWordWrap(true);
    btnChangeProxySetting =
        NamedWidget<QPushButton>("btnChangeProxySetting", QStringLiteral("Change proxy setting for OS"));

    rdoUseATCPConn = NamedWidget<QRadioButton>("rdoUseATCPConn", QStringLiteral("Use TCP connection"));
    cbxTCPProtocol = FixedList("cbxTCPProtocol", ProtocolCaptions());
    lblClear = NamedWidget<QLabel>("lblClear", QStringLiteral("<a href=\"clear\">Clear</a>"));
    lblClear->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    edtTCPAddr = NamedWidget<QLineEdit>("edtTCPAddr");
    edtTCPPort = NamedWidget<QLineEdit>("edtTCPPort");
    edtTCPUser = NamedWidget<QLineEdit>("edtTCPUser");
    edtTCPPass = PasswordInput("edtTCPPass");
    chkSSL = NamedWidget<QCheckBox>("chkSSL", QStringLiteral("Use SSL"));

    Label12 = NamedWidget<QLabel>("Label12", QStringLiteral("Authentication schemes : "));
    cxbAuthSchemes = FixedList("cxbAuthSchemes", AuthSchemeCaptions());
    // This list lacks "Auto Detect", so its indexes are one lower than in cxbAuthSchemes: "Digest"
    // is 2 there and 1 here. Code that moves a value between the two combos must allow for that.
    cxbAuthSchemesReal = FixedList("cxbAuthSchemesReal", AuthSchemeCaptions().mid(1));
    cxbAuthSchemesReal->setEnabled(false);
    cxbAuthSchemesReal->setVisible(false);
    cbkAutodownloadProduct = NamedWidget<QCheckBox>("cbkAutodownloadProduct", QStringLiteral("Auto update download"));
    cbkAutodownloadProduct->setToolTip(
        QStringLiteral("Automatically download the up to date files and ready for program installation."));
    cbSkipNetworkCheck = NamedWidget<QCheckBox>("cbSkipNetworkCheck", QStringLiteral("Skip network check"));
    imgHelp = NamedWidget<QToolButton>("imgHelp");
    imgHelp->setIcon(style()->standardIcon(QStyle::SP_MessageBoxQuestion));
    imgHelp->setIconSize(QSize(24, 24));
    imgHelp->setAutoRaise(true);
    imgHelp->setCursor(Qt::PointingHandCursor);

    // Only the two port inputs are filtered, and eventFilter compares against the same two
    // pointers; another port input would need both places changed.
    edtIEPort->installEventFilter(this);
    edtTCPPort->installEventFilter(this);
}

void TNetworkOptionsFrame::LayOut()
{
    const auto addressRow = [](QGridLayout *AGrid, int ARow, QLineEdit *AAddress, QLineEdit *APort) {
        AGrid->addWidget(new QLabel(QStringLiteral("Address:")), ARow, 0);
        auto *row = new QHBoxLayout;
        row->addWidget(AAddress, 1);
        row->addWidget(new QLabel(QStringLiteral(":")));
        APort->setMaximumWidth(60);
        row->addWidget(APort);
        AGrid->addLayout(row, ARow, 1);
    };
    const auto credentialRow = [](QGridLayout *AGrid, int ARow, QLineEdit *AUser, QLineEdit *APass) {
        AGrid->addWidget(new QLabel(QStringLiteral("Username:")), ARow, 0);
        auto *row = new QHBoxLayout;
        row->addWidget(AUser, 1);
        row->addWidget(new QLabel(QStringLiteral("Password:")));
        row->addWidget(APass, 1);
        AGrid->addLayout(row, ARow, 1);
    };
    const auto indented = [](QGridLayout *AGrid) {
        AGrid->setContentsMargins(20, 0, 0, 0);
        AGrid->setVerticalSpacing(3);
        AGrid->setColumnStretch(1, 1);
        return AGrid;
    };

    auto *server = new QHBoxLayout;
    server->addWidget(Label1);
    server->addWidget(cbConnectionServerType, 1);

    auto *windows = indented(new QGridLayout);
    addressRow(windows, 0, edtIEAddr, edtIEPort);
    credentialRow(windows, 1, edtIEUser, edtIEPass);
    windows->addWidget(Label27, 2, 0, 1, 2);
    windows->addWidget(btnChangeProxySetting, 3, 0, 1, 2, Qt::AlignLeft);

    auto *tcp = indented(new QGridLayout);
    tcp->addWidget(new QLabel(QStringLiteral("Protocol:")), 0, 0);
    auto *protocol = new QHBoxLayout;
    protocol->addWidget(cbxTCPProtocol, 1);
    protocol->addWidget(lblClear);
    tcp->addLayout(protocol, 0, 1);
    addressRow(tcp, 1, edtTCPAddr, edtTCPPort);
    credentialRow(tcp, 2, edtTCPUser, edtTCPPass);
    tcp->addWidget(chkSSL, 3, 1);

    auto *schemes = new QHBoxLayout;
    schemes->addWidget(Label12);
    schemes->addWidget(cxbAuthSchemes, 1);
    schemes->addWidget(cxbAuthSchemesReal, 1);

    auto *checks = new QGridLayout;
    checks->addWidget(cbkAutodownloadProduct, 0, 0);
    checks->addWidget(cbSkipNetworkCheck, 1, 0);
    checks->addWidget(imgHelp, 0, 1, 2, 1, Qt::AlignRight | Qt::AlignBottom);

    // Giving the page layout this frame as parent makes the frame the parent of every widget in
    // the nested layouts, and so their owner. It also puts both radio buttons under one parent,
    // which is what makes them exclude each other.
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(6, 6, 6, 6);
    page->setSpacing(4);
    page->addLayout(server);
    page->addWidget(rdoIE);
    page->addLayout(windows);
    page->addWidget(rdoUseATCPConn);
    page->addLayout(tcp);
    page->addLayout(schemes);
    page->addLayout(checks);
    page->addStretch(1);
}

void TNetworkOptionsFrame::Connect()
{
    // Switching modes toggles both radio buttons, one off and one on. Each handler acts only on
    // being checked, so a switch runs a single mode change.
    connect(rdoIE, &QRadioButton::toggled, this, [this](bool AChecked) {
        if (!AChecked)
            return;
        EnterWindowsMode();
        ShowSystemProxy();
    });
    connect(rdoUseATCPConn, &QRadioButton::toggled, this, [this](bool AChecked) {
        if (AChecked)
            EnterTCPMode();
    });
    // This signal also fires when code changes the index, so SetTCPProtocolCaption and
    // ClearTCPConnection reach EnterTCPMode through it. It does not fire when the index stays the
    // same.
    connect(cbxTCPProtocol, &QComboBox::currentIndexChanged, this, [this] { EnterTCPMode(); });
    connect(chkSSL, &QCheckBox::clicked, this, [this] { ApplyProtocolRule(); });
    connect(lblClear, &QLabel::linkActivated, this, [this] { ClearTCPConnection(); });
}

// User name and password are left out because they depend on the protocol as well as on the mode;
// the callers settle those two themselves. The casts give the list one common element type.
void TNetworkOptionsFrame::SetTCPInputsEnabled(bool AEnabled)
{
    for (QWidget *input :
         {static_cast<QWidget *>(lblClear), static_cast<QWidget *>(cbxTCPProtocol), static_cast<QWidget *>(chkSSL),
          static_cast<QWidget *>(edtTCPAddr), static_cast<QWidget *>(edtTCPPort)})
        input->setEnabled(AEnabled);
}

// Only enabled states change. Texts typed for the program's own proxy stay, so switching back
// shows them again.
void TNetworkOptionsFrame::EnterWindowsMode()
{
    edtIEUser->setEnabled(true);
    edtIEPass->setEnabled(true);
    SetTCPInputsEnabled(false);
    edtTCPUser->setEnabled(false);
    edtTCPPass->setEnabled(false);
}

// ApplyProtocolRule has to come last, since it alone decides whether the user name and password
// are open for the current protocol.
void TNetworkOptionsFrame::EnterTCPMode()
{
    edtIEUser->setEnabled(false);
    edtIEPass->setEnabled(false);
    SetTCPInputsEnabled(true);
    ApplyProtocolRule();
}

// Works from the protocol index alone. Index 0 opens the credentials and shows SSL, 2 opens the
// credentials and hides SSL, 1 disables the credentials but keeps their text, and -1 disables and
// empties them. Hiding chkSSL does not untick it, so its checked state outlives a change of
// protocol.
void TNetworkOptionsFrame::ApplyProtocolRule()
{
    cbxTCPProtocol->setEnabled(true);
    edtTCPAddr->setEnabled(true);
    edtTCPPort->setEnabled(true);
    const int protocol = cbxTCPProtocol->currentIndex();
    const bool credentials = protocol == kHttpProxy || protocol == kSocks5;
    if (protocol < 0) {
        edtTCPUser->clear();
        edtTCPPass->clear();
    }
    edtTCPUser->setEnabled(credentials);
    edtTCPPass->setEnabled(credentials);
    chkSSL->setVisible(protocol == kHttpProxy);
}

void TNetworkOptionsFrame::ShowSystemProxy()
{
    TProxySetting proxy;
    GetSystemProxySetting(ppHTTP, proxy);
    edtIEAddr->setText(proxy.Host);
    edtIEPort->setText(proxy.Port);
}

// Moving the index to -1 runs EnterTCPMode through the signal, and ApplyProtocolRule then empties
// user name and password. That is why only address and port are cleared directly.
void TNetworkOptionsFrame::ClearTCPConnection()
{
    cbxTCPProtocol->setCurrentIndex(-1);
    edtTCPAddr->clear();
    edtTCPPort->clear();
}

QString TNetworkOptionsFrame::TCPProtocolCaption() const
{
    return cbxTCPProtocol->currentIndex() < 0 ? QString() : cbxTCPProtocol->currentText();
}

// The match is exact and case-sensitive: "SOCKS5" selects index 2, while an empty or unknown
// caption gives -1 and leaves the list without a choice.
void TNetworkOptionsFrame::SetTCPProtocolCaption(const QString &ACaption)
{
    cbxTCPProtocol->setCurrentIndex(static_cast<int>(ProtocolCaptions().indexOf(ACaption)));
}

// The filter sees a key before the line edit does, and returning true drops it. Only key presses
// are checked, so text set by code, as in ShowSystemProxy, is not limited to digits.
bool TNetworkOptionsFrame::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if ((AWatched == edtIEPort || AWatched == edtTCPPort) && AEvent->type() == QEvent::KeyPress)
        return !PortKeyPasses(*static_cast<QKeyEvent *>(AEvent));
    return QFrame::eventFilter(AWatched, AEvent);
}
