#pragma once

// The base of the presenters: a component that observes the services and
// the option object and drives one view.

#include "vyObserver.h"

#include <QObject>

class TvyCustomPresenter : public QObject, public IvyObserver
{
public:
    explicit TvyCustomPresenter(QObject *AOwner) : QObject(AOwner) {}
};
