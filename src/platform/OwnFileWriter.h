#pragma once

#include <functional>
#include <mutex>
#include <optional>

#include <QByteArray>
#include <QFuture>
#include <QString>
#include <QThreadPool>

namespace vantora {

// Writes the successive states of one of the program's own files on a thread of its own, so the
// window's thread never waits for encoding or the disk. Writes land in the order they were
// asked, so the last state asked is the one on disk; each goes through OwnFileSaves, which tells
// the window of a failure. Its end waits for the writes still queued, so a quit loses none.
class OwnFileWriter {
public:
    explicit OwnFileWriter(QString path);
    ~OwnFileWriter();
    OwnFileWriter(const OwnFileWriter&) = delete;
    OwnFileWriter& operator=(const OwnFileWriter&) = delete;

    const QString& path() const { return m_path; }
    // Queues a write of what encode makes; encode runs on the writer's thread and may only read
    // the values it holds. The future gives the system's reason when the write failed.
    QFuture<std::optional<QString>> write(std::function<QByteArray()> encode);
    // Why the last write that finished failed; none once one lands.
    std::optional<QString> lastError() const;
    // Blocks until every queued write has finished.
    void waitForDone();

private:
    QString m_path;
    mutable std::mutex m_lock;
    std::optional<QString> m_lastError;
    QThreadPool m_thread;
};

} // namespace vantora
