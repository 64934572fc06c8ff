/*
 * Picks by dynamic_cast how a caught exception reaches the user; the text of other failures is
 * read as UTF-8.
 */
#include "FormSupport.h"

#include "Ui.h"
#include "mtError.h"

void ShowFailure(const std::exception &AError, QWidget *AOwner)
{
    if (const auto *failure = dynamic_cast<const EmtException *>(&AError)) {
        failure->ShowMessage(AOwner);
        return;
    }
    plat::Ui::Instance().ShowMessageBox(QString::fromUtf8(AError.what()), plat::MessageKind::Error, AOwner);
}
