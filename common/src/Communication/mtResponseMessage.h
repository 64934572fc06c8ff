#pragma once

// The user texts of the online service's reply codes and the message box
// that shows a reply. Codes of exchanges that got no reply (TmteTransportError)
// have no fixed text: their reason is the client's ErrMsg.

#include <QString>

// The text of a reply code; empty for a code without one.
QString ResponseCodeText(int ACode);
// Code 100 shows a non-empty reply text as information; any other code shows
// its own text as an error, else the reply text, else nothing.
void ShowResponseMessage(int ACode, const QString &AMessage);
