#pragma once

// What the forms of the service client share: widgets made under their
// object names (tests and style sheets find them by name), and the failure
// of a handler shown to the user, since no exception may leave a Qt event
// handler.

#include <QLatin1String>

#include <exception>
#include <utility>

class QWidget;

template <typename TWidget, typename... TArgs>
TWidget *NamedWidget(const char *AName, TArgs &&...AArgs)
{
    auto *widget = new TWidget(std::forward<TArgs>(AArgs)...);
    widget->setObjectName(QLatin1String(AName));
    return widget;
}

// An EmtException as its level says; any other failure in an error box.
void ShowFailure(const std::exception &AError, QWidget *AOwner);
