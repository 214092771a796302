#pragma once

class QThreadPool;

namespace vantora {

// The pool the program's own background work runs on (reads, report builds, the store's page
// walk): one worker for each core the process may use but one, which is left to the window's
// thread. It is not Qt's global pool: Qt's painting splits a large fill across that one and
// waits for the pieces, so a pool filled with our work would stall the window until the work
// was done.
QThreadPool* workerPool();

// How many workers the pool keeps for a process that may use `cores` cores: all but one, and
// at least one.
int workersForCores(int cores);

} // namespace vantora
