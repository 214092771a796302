#pragma once

#include <atomic>

#include <QtGlobal>

namespace vantora {

// A number of bytes that many readers on many threads draw from together, so that their sum
// stays bounded however the load is spread among them.
class ByteBudget {
public:
    explicit ByteBudget(qsizetype limit)
        : m_limit(limit) {}

    ByteBudget(const ByteBudget&) = delete;
    ByteBudget& operator=(const ByteBudget&) = delete;

    // Takes the bytes when they fit under the limit with everything already taken.
    bool tryTake(qsizetype bytes);
    void giveBack(qsizetype bytes);

    qsizetype taken() const { return m_taken.load(); }
    qsizetype limit() const { return m_limit; }

private:
    const qsizetype m_limit;
    std::atomic<qsizetype> m_taken{0};
};

} // namespace vantora
