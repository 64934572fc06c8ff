#pragma once

// Opens documents and web pages with the program the desktop chooses for
// them, as the shell's "open" verb does.

#include <QUrl>

namespace plat {

class Shell {
public:
    // False when the address is not valid or no program takes it.
    static bool Open(const QUrl &ADocument);
};

} // namespace plat
