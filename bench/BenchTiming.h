#pragma once

// Timing shared by the benchmark programs: the milliseconds of one call, and the median of several.

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace Quarel::Bench {

inline double millisecondsOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The median of `runs` timed calls of `work`, each after an untimed call of `prepare`.
inline double medianMilliseconds(
    int runs, const std::function<void()>& work, const std::function<void()>& prepare = [] {})
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        prepare();
        times.push_back(millisecondsOf(work));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace Quarel::Bench
