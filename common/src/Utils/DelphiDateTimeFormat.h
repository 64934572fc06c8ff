#pragma once

// Date-time texts from the format patterns that the program's callers write in
// the original notation ("yyyy/mm/dd hh:nn", "ddhh", "MM/DD").

#include "DelphiNumerics.h"

#include <QString>

namespace delphi {

// Writes AValue by the pattern AFormat. Letters are read without regard to case:
// y (yy: two-digit year, else four digits), m/mm (month, or minutes right after
// an hour), d/dd, h/hh (24-hour), n/nn, s/ss, z/zzz; "/" and ":" are the date
// and time separators "/" and ":"; text in single or double quotes and every
// other character are copied. Specifiers outside this set (month and day names,
// the locale's named formats, eras, am/pm) raise std::invalid_argument rather
// than write a text that silently differs from the pattern.
QString FormatDateTime(const QString &AFormat, TDateTime AValue);

} // namespace delphi
