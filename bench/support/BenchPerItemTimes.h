// A console reporter that also keeps, for each benchmark, the wall time per
// item of every run (microseconds), and the min / median / max of them.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

namespace bench {

class TPerItemReporter : public benchmark::ConsoleReporter {
public:
    explicit TPerItemReporter(int items) : items_(items) {}
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0)
                perItem_[r.run_name.function_name].push_back(r.GetAdjustedRealTime() * 1e3 /
                                                             items_);
        ConsoleReporter::ReportRuns(runs);
    }
    // {min, median, max} of the named benchmark's runs; zeros when it did not run.
    std::array<double, 3> Stats(const std::string &name) const
    {
        const auto it = perItem_.find(name);
        if (it == perItem_.end() || it->second.empty()) return {0, 0, 0};
        std::vector<double> v = it->second;
        std::sort(v.begin(), v.end());
        return {v.front(), v[v.size() / 2], v.back()};
    }

private:
    int items_;
    std::map<std::string, std::vector<double>> perItem_;
};

}  // namespace bench
