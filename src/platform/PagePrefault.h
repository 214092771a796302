#pragma once

#include <QtGlobal>

namespace vantora {

// Lays the pages under fresh memory before it is first written. Each small page otherwise costs
// a fault at its first write, one at a time, which in a virtual machine is dear; the system lays
// a whole range in one call several times faster, and a worker can ask while the caller's thread
// goes on with other work (PrefaultAhead).
struct PagePrefault {
    // Lays the pages of [at, at + bytes) writable without changing what they hold; false when the
    // system refuses (a range no longer mapped, a system too old for the advice).
    static bool now(const void* at, qsizetype bytes);
    // The same, and then a byte of each page read from the calling thread: on a virtual machine
    // that keeps its own map of the program's pages, a laid page still costs a fault at the
    // program's first touch, which the read takes now. The range must stay mapped until it
    // returns; false as for now().
    static bool nowAndRead(const void* at, qsizetype bytes);
};

} // namespace vantora
