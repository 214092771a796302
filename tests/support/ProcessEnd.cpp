#include "support/ProcessEnd.h"

#include <chrono>
#include <thread>

#include <QDir>
#include <QFile>
#include <QThreadPool>

#include "platform/WorkerPool.h"

namespace vantora::test {

namespace {

void drainPools() {
    for (QThreadPool* pool : {workerPool(), QThreadPool::globalInstance()}) {
        pool->clear();
        pool->waitForDone();
    }
}

// Threads of a QThreadPool carry this name (cut to the kernel's 15 characters).
bool poolThreadsRemain() {
    const QDir tasks(QStringLiteral("/proc/self/task"));
    const QStringList ids = tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& id : ids) {
        QFile name(tasks.filePath(id + QStringLiteral("/comm")));
        if (name.open(QIODevice::ReadOnly) && name.readAll().startsWith("Thread (pooled)")) {
            return true;
        }
    }
    return false;
}

} // namespace

void endTestProcess() {
    drainPools();
    // A waited-for pool thread has finished its work but may still be leaving; its per-thread
    // data goes only as it leaves. Bounded, so a thread that never leaves cannot hold the exit.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (poolThreadsRemain() && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

} // namespace vantora::test
