#pragma once

// The inputs of the network options: the server choice, the system's proxy
// or a proxy of the program's own (HTTP, SOCKS4, SOCKS5) with its user name
// and password, SSL, the proxy authentication scheme, automatic update
// downloads and the internet check. The frame keeps its inputs consistent
// with the chosen mode and protocol; the options control (mtNetworkOptions.h)
// fills them from the settings and stores them.

#include <QFrame>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

class TNetworkOptionsFrame : public QFrame
{
public:
    explicit TNetworkOptionsFrame(QWidget *AParent = nullptr);

    // The captions of the protocol list, as "TCPProtocol" stores them.
    static const QStringList &ProtocolCaptions();
    // The authentication schemes with "Auto Detect" in front.
    static const QStringList &AuthSchemeCaptions();

    // The system's proxy: its user name and password may be given; the
    // program's own proxy inputs are off.
    void EnterWindowsMode();
    // The program's own proxy: its inputs are on as the protocol allows.
    void EnterTCPMode();
    // User name and password as the protocol allows (SOCKS4 has none, no
    // protocol empties them); SSL only for an HTTP proxy.
    void ApplyProtocolRule();
    // Shows the host and port of the system's HTTP proxy in the two inputs
    // of the system mode.
    void ShowSystemProxy();
    // No protocol, no address, no port (and so no user name or password).
    void ClearTCPConnection();

    // The protocol's caption, empty when none is chosen.
    QString TCPProtocolCaption() const;
    void SetTCPProtocolCaption(const QString &ACaption);

    QLabel *Label1;
    QComboBox *cbConnectionServerType;
    QRadioButton *rdoIE;
    QLineEdit *edtIEAddr;
    QLineEdit *edtIEPort;
    QLineEdit *edtIEUser;
    QLineEdit *edtIEPass;
    QLabel *Label27;
    QPushButton *btnChangeProxySetting;
    QRadioButton *rdoUseATCPConn;
    QComboBox *cbxTCPProtocol;
    QLabel *lblClear;
    QLineEdit *edtTCPAddr;
    QLineEdit *edtTCPPort;
    QLineEdit *edtTCPUser;
    QLineEdit *edtTCPPass;
    QCheckBox *chkSSL;
    QLabel *Label12;
    QComboBox *cxbAuthSchemes;
    QComboBox *cxbAuthSchemesReal;
    QCheckBox *cbkAutodownloadProduct;
    QCheckBox *cbSkipNetworkCheck;
    QToolButton *imgHelp;

protected:
    // Port inputs take digits, backspace, Enter and Ctrl+Y only.
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void BuildInputs();
    void LayOut();
    void Connect();
    void SetTCPInputsEnabled(bool AEnabled);
};
