#pragma once

#include <QtGlobal>

namespace vantora {

// This process's own figures from the kernel's records: how long it has run, the processor it
// has used and the memory it holds. Start-up is measured with them from inside the program, and
// the bare window the benchmark compares it with measures itself with the same code.
class ProcessFigures {
public:
    // Milliseconds since this process started, from the kernel's own start time.
    static qint64 ageMs();
    // Processor time this process has used so far, its own and the kernel's on its behalf.
    static qint64 processorMs();
    // Resident memory of this process in kibibytes.
    static qint64 residentKiB();
};

} // namespace vantora
