#pragma once

// The internet check that comes before every page and every connection test,
// and the opening of the maker's web pages in the user's default browser.

#include <QString>

// True at once while the shared network setting "IgnoreInternetConnected" is
// true (the "Skip network check" choice); otherwise the desktop's connected
// state. When that fails and AShowMessage is set, the user is told so in a
// warning box.
bool CheckInternetConnected(bool AShowMessage);

// Opens the page with the desktop's default browser when the internet check
// (with its message) passes; false when it does not, when the address is not
// an "http", "https" or "mailto" address, or when nothing opens it.
bool OpenWebPage(const QString &AURL);
