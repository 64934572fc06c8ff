#pragma once

// The folders of the user and of the program. Every folder is given without
// a trailing separator; the per-user folders follow the XDG variables, so
// that tests can point them at a temporary folder.

#include <QString>

namespace plat {

class Folders
{
public:
    // $XDG_DATA_HOME (else ~/.local/share): the roaming application data.
    static QString RoamingData();
    static QString Desktop();
    static QString Documents();
    // The value of $TMPDIR, else /tmp.
    static QString Temporary();
    // The running program file, and its folder.
    static QString ExecutableFile();
    static QString Executable();
};

} // namespace plat
