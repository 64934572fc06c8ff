/*
 * Keeps one process-wide exception handler in a function-local static, which is built at its first
 * use, whichever caller comes first.
 */
#include "ApplicationEvents.h"

namespace plat {

namespace {

ExceptionEvent &InstalledExceptionEvent()
{
    static ExceptionEvent event;
    return event;
}

} // namespace

void ApplicationEvents::SetOnException(ExceptionEvent AEvent)
{
    InstalledExceptionEvent() = std::move(AEvent);
}

const ExceptionEvent &ApplicationEvents::OnException()
{
    return InstalledExceptionEvent();
}

} // namespace plat
