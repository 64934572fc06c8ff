#pragma once

// An observer that keeps every state code it is told, in order.

#include "vyObserver.h"

#include <utility>
#include <vector>

class RecordingObserver : public IvyObserver
{
public:
    void UpdateState(TvyeSubjectState AState) override { States.push_back(AState); }
    // The codes heard so far, and forgets them.
    std::vector<TvyeSubjectState> Take() { return std::exchange(States, {}); }

    std::vector<TvyeSubjectState> States;
};
