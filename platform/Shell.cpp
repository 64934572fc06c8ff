#include "Shell.h"

#include <QDesktopServices>

namespace plat {

bool Shell::Open(const QUrl &ADocument)
{
    return ADocument.isValid() && QDesktopServices::openUrl(ADocument);
}

} // namespace plat
