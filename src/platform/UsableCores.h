#pragma once

namespace vantora {

// How many processors this process may run on: its CPU affinity, not the machine's count, so
// that a program pinned to two cores starts two workers and not one per core it cannot use.
// Never less than one.
int usableCores();

} // namespace vantora
