#include "platform/OwnFileWriter.h"

#include <QtConcurrent/QtConcurrentRun>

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
    return QtConcurrent::run(&m_thread, [this, encode = std::move(encode)] {
        std::optional<QString> reason = OwnFileSaves::write(m_path, encode());
        const std::lock_guard guard(m_lock);
        m_lastError = reason;
        return reason;
    });
}

std::optional<QString> OwnFileWriter::lastError() const {
    const std::lock_guard guard(m_lock);
    return m_lastError;
}

void OwnFileWriter::waitForDone() {
    m_thread.waitForDone();
}

} // namespace vantora
