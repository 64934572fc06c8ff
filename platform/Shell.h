#pragma once

// Opens documents and web pages with the program the desktop chooses for
// them, as the shell's "open" verb does, and starts named programs.

#include <QString>
#include <QStringList>
#include <QUrl>

namespace plat {

class Shell
{
public:
    // False when the address is not valid or no program takes it.
    static bool Open(const QUrl &ADocument);
    // Starts the program detached, each argument passed as it is (no shell
    // reads it); false when it cannot be started.
    static bool Run(const QString &AProgram, const QStringList &AArguments);
};

} // namespace plat
