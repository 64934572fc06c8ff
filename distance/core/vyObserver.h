#pragma once

#include "vyTypes.h"

// A window or presenter that a subject tells about changes. The code carries
// no data: the observer reads what it needs from the subject it observes.
class IvyObserver
{
public:
    virtual ~IvyObserver();

    virtual void UpdateState(TvyeSubjectState AState) = 0;

protected:
    IvyObserver() = default;
    IvyObserver(const IvyObserver &) = default;
    IvyObserver &operator=(const IvyObserver &) = default;
};
