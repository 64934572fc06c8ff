/*
 * Calls a handler and hands a std::exception from it to the application's exception event, or logs
 * it when no event is set.
 */
#include "HandlerGuard.h"

#include "ApplicationEvents.h"

#include <QDebug>

#include <exception>

void RunGuarded(QObject *ASender, const std::function<void()> &AHandler)
{
    // Calling an empty std::function would throw std::bad_function_call.
    if (!AHandler)
        return;
    try {
        AHandler();
    } catch (const std::exception &e) {
        const plat::ExceptionEvent &onException = plat::ApplicationEvents::OnException();
        if (onException)
            onException(ASender, e);
        else
            qWarning() << "unhandled exception in an event handler:" << e.what();
    }
}
