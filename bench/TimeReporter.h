#pragma once

// Keeps the time of each benchmark, in its own time unit, for a program's
// closing lines: of its one run, or the median of its repetitions
// (--benchmark_repetitions), by name and arguments ("Load/20000").

#include <benchmark/benchmark.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

class TTimeReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &AReports) override
    {
        ConsoleReporter::ReportRuns(AReports);
        for (const Run &run : AReports) {
            if (run.run_type == Run::RT_Iteration ? run.repetitions <= 1 : run.aggregate_name == "median") {
                FTimes[NameOf(run)] = run.GetAdjustedRealTime();
                FCPUTimes[NameOf(run)] = run.GetAdjustedCPUTime();
            }
        }
    }

    // Whether every named benchmark ran: a filter or a listing leaves some or
    // all of them out, and a closing line of times not taken would print
    // zeros and NaN.
    bool Ran(std::initializer_list<std::string> ANames) const
    {
        return std::all_of(ANames.begin(), ANames.end(),
                           [this](const std::string &AName) { return FTimes.count(AName) != 0; });
    }

    static std::string NameOf(const Run &ARun)
    {
        const std::string &args = ARun.run_name.args;
        return args.empty() ? ARun.run_name.function_name : ARun.run_name.function_name + "/" + args;
    }

    std::map<std::string, double> FTimes;
    // The processor time of the same runs, steadier than the wall clock on a
    // busy machine for work on one thread.
    std::map<std::string, double> FCPUTimes;
};
