#include "platform/OwnFileWriter.h"

#include <memory>

#include <QPromise>

#include "platform/OwnFileSaves.h"

namespace vantora {

OwnFileWriter::OwnFileWriter(QString path)
    : m_path(std::move(path)) {
    // One thread keeps the writes in the order they were asked.
    m_thread.setMaxThreadCount(1);
}

OwnFileWriter::~OwnFileWriter() {
    waitForDone();
}

QFuture<std::optional<QString>> OwnFileWriter::write(std::function<QByteArray()> encode) {
    // A future of a pool task lets whoever waits on it run the task itself if it has not begun,
    // beside the writer and out of turn; a promise's future only waits, so the order holds.
    auto promise = std::make_shared<QPromise<std::optional<QString>>>();
    QFuture<std::optional<QString>> written = promise->future();
    promise->start();
    m_thread.start([this, promise, encode = std::move(encode)] {
        std::optional<QString> reason = OwnFileSaves::write(m_path, encode());
        {
            const std::lock_guard guard(m_lock);
            m_lastError = reason;
        }
        promise->addResult(reason);
        promise->finish();
    });
    return written;
}

std::optional<QString> OwnFileWriter::lastError() const {
    const std::lock_guard guard(m_lock);
    return m_lastError;
}

void OwnFileWriter::waitForDone() {
    m_thread.waitForDone();
}

} // namespace vantora
