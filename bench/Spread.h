#pragma once

#include <functional>

#include <QList>

namespace vantora::bench {

// The fastest, middle and slowest of several timings, in seconds.
struct Spread {
    double min = 0;
    double median = 0;
    double max = 0;

    static Spread of(QList<double> samples);
    // Times the work `runs` times.
    static Spread timed(int runs, const std::function<void()>& work);
    Spread scaled(double factor) const { return {min * factor, median * factor, max * factor}; }
};

} // namespace vantora::bench
