#pragma once

#include <memory>

#include <QtGlobal>

namespace vantora {

// Lays the pages of a range and reads a byte of each on a thread of Qt's pool, a slice at a time,
// so that the thread that writes the range first finds its pages ready rather than faulting each
// in. Its owner keeps the range mapped until stop() has returned or the object is gone: the worker
// touches the range only before then.
class PrefaultAhead {
public:
    PrefaultAhead(const void* at, qsizetype bytes);
    ~PrefaultAhead();
    PrefaultAhead(const PrefaultAhead&) = delete;
    PrefaultAhead& operator=(const PrefaultAhead&) = delete;

    // Ends the work before its next slice; once it returns, no page of the range is touched again.
    void stop();
    // Whether every page of the range was laid and read.
    bool finished() const;

    // A slice the worker lays and reads at once, and so the most a stop waits for.
    static constexpr qsizetype sliceBytes = 128 * 1024;

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
};

} // namespace vantora
