#include "DMSession.h"

#include "DMApplication.h"
#include "mtNetworkOptions.h"
#include "mtSignIn.h"
#include "vyOption.h"
#include "vyRegUtils.h"

namespace {

TvyDMSession *&Module()
{
    static TvyDMSession *module = nullptr;
    return module;
}

} // namespace

TvyDMSession::TvyDMSession(QObject *AOwner) : QObject(AOwner), FSignIn(new TmtSignIn(this))
{
    setObjectName(QStringLiteral("vyDMSession"));
    Module() = this;
}

TvyDMSession::~TvyDMSession()
{
    if (Module() == this)
        Module() = nullptr;
}

TvyDMSession *TvyDMSession::Instance()
{
    return Module();
}

void TvyDMSession::Initialize()
{
    FSignIn->SetREG_KEY_Product(DistanceRegistryKey());
    FSignIn->SetProductCode(QStringLiteral("DT"));
    FSignIn->SetPRODUCT_BUILD(TvyDMApplication::ProgramInfo().FileVersion);
    FSignIn->SetActive(true);
    if (TmtNetworkOptions *options = TvyOption::GetInstance().NetworkOptions())
        FSignIn->SetNetworkOptionsModel(&options->Model());
}

bool TvyDMSession::IsSignedIn() const
{
    return FSignIn->Connected();
}
