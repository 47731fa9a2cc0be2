#pragma once

// The reporter of every benchmark here: Google Benchmark's console table as
// usual, and each finished run's adjusted times (in nanoseconds, whatever
// unit the run reports in) and counters kept by name for the ratio lines a
// benchmark prints at its end. A run that failed leaves no figure, so its
// ratio line is skipped rather than printed from a zero.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class BenchRatios : public benchmark::ConsoleReporter
{
public:
    struct Times {
        double realNs = 0;
        double cpuNs = 0;
        std::map<std::string, double> counters;
    };

    explicit BenchRatios(OutputOptions options = OO_Defaults)
        : ConsoleReporter(options)
    {
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred || r.run_type != Run::RT_Iteration)
                continue;
            const double toNs = 1e9 / benchmark::GetTimeUnitMultiplier(r.time_unit);
            Times& t = m_runs[r.benchmark_name()];
            t.realNs = r.GetAdjustedRealTime() * toNs;
            t.cpuNs = r.GetAdjustedCPUTime() * toNs;
            for (const auto& [key, counter] : r.counters)
                t.counters[key] = counter.value;
        }
    }

    // A run by its full name ("BM_Read/1000"); a run timed by wall clock may
    // be named without its "/real_time" suffix.
    const Times* find(const std::string& name) const
    {
        auto it = m_runs.find(name);
        if (it == m_runs.end())
            it = m_runs.find(name + "/real_time");
        return it == m_runs.end() ? nullptr : &it->second;
    }
    double realNs(const std::string& name) const
    {
        const Times* t = find(name);
        return t ? t->realNs : 0.0;
    }
    double cpuNs(const std::string& name) const
    {
        const Times* t = find(name);
        return t ? t->cpuNs : 0.0;
    }
    double realMs(const std::string& name) const { return realNs(name) / 1e6; }
    const std::map<std::string, Times>& runs() const { return m_runs; }

    // numerator / denominator, 0 when either run is missing.
    static double ratio(double numerator, double denominator)
    {
        return numerator > 0 && denominator > 0 ? numerator / denominator : 0.0;
    }

private:
    std::map<std::string, Times> m_runs;
};
