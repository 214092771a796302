#pragma once

#include <mutex>
#include <optional>

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>

namespace vantora {

// The program's own files beside the store (drafts, the publish log, watched apps, settings,
// report figures) that it writes in the background: each write's outcome is noted here, so a
// failure reaches the window with the system's reason however deep the writer sits. Every owner
// keeps what it could not write in memory and writes it whole with its next save, or when asked
// to try again. One per process, safe to use from any thread.
class OwnFileSaves : public QObject {
    Q_OBJECT

public:
    static OwnFileSaves& shared();

    // Writes the file as writeFileAtomicallyOrReason does and notes the outcome; on failure,
    // the system's reason as a sentence ("No space left on device.").
    static std::optional<QString> write(const QString& path, const QByteArray& data);

    // Moves aside a file at path that exists but could not be read, so that the write about to
    // replace it cannot erase it. When it can be neither read nor moved, the file is left alone:
    // that is noted as the write's failure and the reason returned, and the caller writes nothing.
    static std::optional<QString> setAsideUnreadable(const QString& path);

    // Notes the outcome of a write made some other way: the reason when it failed.
    void note(const QString& path, const std::optional<QString>& reason);
    // The files whose last write failed, by path, each with what the window says of it.
    QMap<QString, QString> failures() const;
    // What the window says of a file that could not be written.
    static QString message(const QString& path, const QString& reason);

    // Asks every owner of a file whose last write failed to write it again.
    void retry();

signals:
    // A write failed; the message names the file and gives the reason.
    void failed(const QString& message);
    void retryRequested();

private:
    OwnFileSaves() = default;

    mutable std::mutex m_lock;
    QMap<QString, QString> m_failures;
};

} // namespace vantora
