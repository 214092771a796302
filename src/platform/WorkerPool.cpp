#include "platform/WorkerPool.h"

#include <QThreadPool>

#include "platform/UsableCores.h"

namespace vantora {

QThreadPool* workerPool() {
    // Destroyed at exit after waiting for what still runs, as Qt's global pool is.
    static QThreadPool* const pool = [] {
        static QThreadPool made;
        made.setMaxThreadCount(usableCores());
        return &made;
    }();
    return pool;
}

} // namespace vantora
