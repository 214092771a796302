#include "platform/WorkerPool.h"

#include <algorithm>

#include <QThreadPool>

#include "platform/UsableCores.h"

namespace vantora {

int workersForCores(int cores) {
    // A worker on every core leaves the window's thread to wait its turn behind them, for
    // several frames at a time while a large run is read and scored.
    return std::max(1, cores - 1);
}

QThreadPool* workerPool() {
    // Destroyed at exit after waiting for what still runs, as Qt's global pool is.
    static QThreadPool* const pool = [] {
        static QThreadPool made;
        made.setMaxThreadCount(workersForCores(usableCores()));
        return &made;
    }();
    return pool;
}

} // namespace vantora
