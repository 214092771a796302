#pragma once

#include <QtGlobal>

namespace vantora::test {

// How many of the pages under [at, at + bytes) the system holds in memory now, and how many
// there are; -1 resident when the range is not mapped.
struct ResidentPages {
    qsizetype resident = -1;
    qsizetype total = 0;

    static ResidentPages of(const void* at, qsizetype bytes);
    bool all() const { return total > 0 && resident == total; }
};

} // namespace vantora::test
