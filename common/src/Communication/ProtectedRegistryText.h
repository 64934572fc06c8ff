#pragma once

// Secret texts in the current user's registry (the proxy passwords), kept as
// binary values sealed for that user with plat::UserDataProtection, so that
// the settings file never holds them in the clear. A sealed value opens only
// for the user who sealed it, so no other root would hold one.

#include "mtRegUtils.h"

#include <QString>

// The text of the value: missing or empty gives an empty text; a plain string
// stored under the name (by an older program or by hand) is taken as it is; a
// sealed value that does not open for this user is logged by name and gives
// an empty text. A value of another kind raises plat::ERegistryException.
QString ReadProtectedText(const QString &AKey, const QString &AName);
// Seals and writes the text; an empty text is written as empty data. Raises
// EmtError, naming the value but never the text, when the text cannot be
// sealed, and plat::ERegistryException when the store refuses the write.
void WriteProtectedText(const QString &AKey, const QString &AName, const QString &AText);
