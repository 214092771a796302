/*
 * Times a piece of work on a steady clock, or takes timings already made, and sorts them to pick
 * out three.
 */
#include "Spread.h"

#include <algorithm>
#include <chrono>

namespace vantora::bench {

Spread Spread::of(QList<double> samples) {
    if (samples.isEmpty()) {
        return {};
    }
    std::sort(samples.begin(), samples.end());
    // With an even count the middle is the upper one: index 2 of 4.
    return {samples.first(), samples[samples.size() / 2], samples.last()};
}

Spread Spread::timed(int runs, const std::function<void()>& work) {
    QList<double> samples;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        samples.append(took.count());
    }
    return of(samples);
}

} // namespace vantora::bench
