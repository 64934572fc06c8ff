#pragma once

// How the program's worker threads are scheduled: the lowest (idle) priority,
// and binding to the first processors of the machine.

#include <pthread.h>

#include <vector>

namespace plat {

// Runs the thread only when no other thread of the machine wants the
// processor. False when the system refuses.
bool SetThreadIdlePriority(pthread_t AThread);

// The processors that the process's main thread may run on, lowest number first.
std::vector<int> UsableProcessors();

// Lets the thread run only on the first ACount usable processors; a count of
// 0 or less, or more than there are, binds it to the first one alone. False
// when the system refuses.
bool BindThreadToFirstProcessors(pthread_t AThread, int ACount);

} // namespace plat
