/*
 * Hands documents to the desktop and starts detached programs, turning away invalid addresses and
 * empty program names first.
 */
#include "Shell.h"

#include <QDesktopServices>
#include <QProcess>

namespace plat {

bool Shell::Open(const QUrl &ADocument)
{
    return ADocument.isValid() && QDesktopServices::openUrl(ADocument);
}

bool Shell::Run(const QString &AProgram, const QStringList &AArguments)
{
    return !AProgram.isEmpty() && QProcess::startDetached(AProgram, AArguments);
}

} // namespace plat
