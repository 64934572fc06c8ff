#pragma once

// Numbers as the tables and editors show and take them, independent of the
// user's locale: "." as the decimal point and "," between thousands on
// output; "." or "," as the decimal point on input.

#include <QString>

// "#,##0.00" with the given count of decimals: 1234.5 -> "1,234.50".
QString FormatGrouped(double AValue, int ADecimals);
// The typed number; blanks and the thousands separators of the shown format
// are skipped. False, leaving AValue, for anything else.
bool ParseEditorNumber(const QString &AText, double &AValue);
