/*
 * Sets the priority and processor binding of a given thread through the Linux scheduling calls.
 * BindThreadToFirstProcessors chooses from the list of UsableProcessors, so it asks only for
 * processors the process may use.
 */
#include "ThreadScheduling.h"

#include <sched.h>
#include <unistd.h>

namespace plat {

bool SetThreadIdlePriority(pthread_t AThread)
{
    sched_param parameter{};
    // SCHED_IDLE accepts no static priority other than 0.
    parameter.sched_priority = 0;
    return pthread_setschedparam(AThread, SCHED_IDLE, &parameter) == 0;
}

std::vector<int> UsableProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    std::vector<int> processors;
    // The main thread's set: the calling thread may have been bound already.
    if (sched_getaffinity(getpid(), sizeof(set), &set) != 0)
        return processors;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &set))
            processors.push_back(cpu);
    }
    return processors;
}

bool BindThreadToFirstProcessors(pthread_t AThread, int ACount)
{
    const std::vector<int> processors = UsableProcessors();
    if (processors.empty())
        return false;
    // Processor numbers may have gaps: with 2, 3 and 6 usable, a count of 2 binds to 2 and 3,
    // while 0 or 5 binds to 2 alone.
    const int count = ACount <= 0 || ACount > static_cast<int>(processors.size()) ? 1 : ACount;
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int i = 0; i < count; ++i)
        CPU_SET(processors[i], &set);
    return pthread_setaffinity_np(AThread, sizeof(set), &set) == 0;
}

} // namespace plat
