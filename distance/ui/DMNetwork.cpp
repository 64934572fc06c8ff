/*
 * Creates eight service clients and a connection test, and gives every client the same settings
 * and identity. The constructor sets the test and silent flags that differ between clients;
 * ApplyConnectorSettings() sets what they have in common and leaves those flags alone. Settings
 * reach the clients only when SetConnectorSettings() runs: from Initialize(), and again after the
 * network page was confirmed in ProcessConnectionFailed(). The option object and the session
 * should therefore be in place before Initialize().
 */
#include "DMNetwork.h"

#include "DMApplication.h"
#include "DMSession.h"
#include "MachineIdentity.h"
#include "OptionForm.h"
#include "Ui.h"
#include "mtCommunicator.h"
#include "mtConnectionTest.h"
#include "mtNetworkOptions.h"
#include "mtSystemInfo.h"
#include "vyOption.h"

namespace {

TvyDMNetwork *&Module()
{
    static TvyDMNetwork *module = nullptr;
    return module;
}

constexpr int kMaxCUIDLength = 255;

} // namespace

TvyDMNetwork::TvyDMNetwork(QObject *AOwner) : QObject(AOwner)
{
    setObjectName(QStringLiteral("vyDMNetwork"));
    // The loop variable is a reference to the pointer, so the array itself is filled. The named
    // accessors use fixed indexes, such as 0 for the SSID client and 7 for the port client, so the
    // order must not change.
    for (TmtCommunicator *&communicator : FCommunicators)
        communicator = new TmtCommunicator(this);
    // The connection test sits between the AIS client and the SSID check in
    // component order; it is no client and is not stamped.
    FConnectionTest = std::make_unique<TmtConnectionTest>();
    mtCommunicatorforSSID().SetforTest(true);
    mtCommunicatorforSSID().SetSilentMode(true);
    mtCommunicatorforTest().SetforTest(true);
    mtCommunicatorforCheckSSID().SetSilentMode(true);
    mtConnectionEULA().SetforTest(true);
    Module() = this;
}

TvyDMNetwork::~TvyDMNetwork()
{
    if (Module() == this)
        Module() = nullptr;
}

TvyDMNetwork *TvyDMNetwork::Instance()
{
    return Module();
}

QString TvyDMNetwork::GetCUID()
{
    // A 300-character identifier is cut to its first 255 characters; a shorter one passes
    // unchanged.
    return plat::MachineIdentity::Identifier().left(kMaxCUIDLength);
}

void TvyDMNetwork::Initialize()
{
    if (ImtNetworkOptions *options = TvyOption::GetInstance().NetworkOptions())
        FConnectionTest->SetNetworkOptionsModel(&options->Model());
    FConnectionTest->SetCommunicatorforTest(&mtCommunicatorforTest());
    SetConnectorSettings();
}

void TvyDMNetwork::SetConnectorSettings()
{
    // Read once and kept, so all clients carry the same value and CUID() reports it.
    FCUID = GetCUID();
    for (TmtCommunicator *communicator : FCommunicators)
        ApplyConnectorSettings(*communicator, FCUID);
}

void TvyDMNetwork::ApplyConnectorSettings(TmtCommunicator &ACommunicator, const QString &ACUID) const
{
    ImtNetworkOptions *options = TvyOption::GetInstance().NetworkOptions();
    ACommunicator.SetCommunicateInfo(options ? options->CommunicateInfo() : nullptr);
    TvyDMSession *session = TvyDMSession::Instance();
    // Without a session module the client gets a null sign-in model; a later stamping picks the
    // module up.
    ACommunicator.SetSignInModel(session ? &session->mtSignIn() : nullptr);
    ACommunicator.SetCUID(ACUID);
    ACommunicator.SetSUBCUID(TmtSystemInfo::GetHDDSerial());
    ACommunicator.SetPRODUCT_CODE(QStringLiteral("DT"));
    ACommunicator.SetPRODUCT_BUILD(TvyDMApplication::ProgramInfo().FileVersion);
    ACommunicator.SetPRODUCT_NAME(TvyDMApplication::ProgramInfo().ProductName);
    ACommunicator.SetUseByteListener(false);
}

void TvyDMNetwork::ProcessConnectionFailed(const QString &AErrorText)
{
    if (!AErrorText.trimmed().isEmpty())
        plat::Ui::Instance().ShowMessageBox(AErrorText, plat::MessageKind::Warning, nullptr);
    TvyOptionForm *form = TvyOptionForm::Instance();
    if (form && form->ShowNetworkPage())
        SetConnectorSettings();
}

QString TvyDMNetwork::SSID() const
{
    return mtCommunicatorforSSID().GetSSID();
}
