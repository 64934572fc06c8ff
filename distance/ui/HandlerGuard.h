#pragma once

// Runs a handler of the program from a Qt event handler: an exception never
// crosses the event loop but goes to the application's exception event,
// which reports it in one place.

#include <functional>

class QObject;

void RunGuarded(QObject *ASender, const std::function<void()> &AHandler);
