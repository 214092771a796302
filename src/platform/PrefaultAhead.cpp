#include "platform/PrefaultAhead.h"

#include <algorithm>
#include <mutex>

#include <QThreadPool>

#include "platform/PagePrefault.h"

namespace vantora {

struct PrefaultAhead::Shared {
    const unsigned char* at = nullptr;
    qsizetype bytes = 0;
    // Held by the worker while it touches a slice, so that a stop waits for the slice to end.
    std::mutex mutex;
    bool stopped = false;
    bool finished = false;
};

PrefaultAhead::PrefaultAhead(const void* at, qsizetype bytes)
    : m_shared(std::make_shared<Shared>()) {
    m_shared->at = static_cast<const unsigned char*>(at);
    m_shared->bytes = std::max<qsizetype>(0, bytes);
    // Qt's pool, which the program's own work leaves free, so the pages are touched at once.
    QThreadPool::globalInstance()->start([shared = m_shared] {
        for (qsizetype done = 0; done < shared->bytes; done += sliceBytes) {
            const std::lock_guard lock(shared->mutex);
            if (shared->stopped) {
                return;
            }
            PagePrefault::nowAndRead(shared->at + done, std::min(sliceBytes, shared->bytes - done));
        }
        const std::lock_guard lock(shared->mutex);
        shared->finished = true;
    });
}

PrefaultAhead::~PrefaultAhead() {
    stop();
}

void PrefaultAhead::stop() {
    const std::lock_guard lock(m_shared->mutex);
    m_shared->stopped = true;
}

bool PrefaultAhead::finished() const {
    const std::lock_guard lock(m_shared->mutex);
    return m_shared->finished;
}

} // namespace vantora
