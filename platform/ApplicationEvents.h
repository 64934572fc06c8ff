#pragma once

// The application's exception event: the handler that the program installs
// for exceptions that an event handler of its own let through. Code that runs
// callers' handlers from the event loop (the deferred-call queue) hands such
// exceptions to it, so that the program reports them in one place.

#include <exception>
#include <functional>

class QObject;

namespace plat {

using ExceptionEvent = std::function<void(QObject *ASender, const std::exception &AException)>;

class ApplicationEvents
{
public:
    ApplicationEvents() = delete;

    // Set and read on the user-interface thread; an empty event removes the handler.
    static void SetOnException(ExceptionEvent AEvent);
    static const ExceptionEvent &OnException();
};

} // namespace plat
