#pragma once

class QThreadPool;

namespace vantora {

// The pool the program's own background work runs on (reads, report builds, the store's page
// walk), one worker per core the process may use. It is not Qt's global pool: Qt's painting
// splits a large fill across that one and waits for the pieces, so a pool filled with our work
// would stall the window until the work was done.
QThreadPool* workerPool();

} // namespace vantora
