/*
 * Builds the options dialog around one network options control and keeps a static pointer to the
 * dialog for Instance(). The constructor sets that pointer and the destructor clears it, so
 * Instance() is null while no dialog exists.
 */
#include "OptionForm.h"

#include "mtNetworkOptions.h"
#include "vyOption.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

namespace {

TvyOptionForm *&Form()
{
    static TvyOptionForm *form = nullptr;
    return form;
}

} // namespace

TvyOptionForm::TvyOptionForm(QWidget *AOwner) : QDialog(AOwner), FNetworkOptions(new TmtNetworkOptions(this))
{
    setObjectName(QStringLiteral("TvyOptionForm"));
    setWindowTitle(QStringLiteral("Options"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FNetworkOptions);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QObject::connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    Form() = this;
}

TvyOptionForm::~TvyOptionForm()
{
    // Done while FNetworkOptions still exists, since Qt deletes child widgets after this body has
    // run.
    TvyOption::GetInstance().ForgetNetworkOptions(FNetworkOptions);
    // A dialog built later has taken the pointer over, and an older one must not clear it.
    if (Form() == this)
        Form() = nullptr;
}

TvyOptionForm *TvyOptionForm::Instance()
{
    return Form();
}

bool TvyOptionForm::ShowNetworkPage()
{
    if (exec() != QDialog::Accepted)
        return false;
    FNetworkOptions->SaveSettings();
    return true;
}
