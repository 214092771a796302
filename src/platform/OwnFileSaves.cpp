/*
 * Writes files and keeps the latest failure message for each path in one map, which m_lock guards.
 * Each outcome passes through note(), which drops the path's entry on success, or stores the
 * message, logs it and emits failed().
 */
#include "platform/OwnFileSaves.h"

#include <QFileInfo>

#include "platform/FileWriting.h"

namespace vantora {

OwnFileSaves& OwnFileSaves::shared() {
    static OwnFileSaves saves;
    return saves;
}

std::optional<QString> OwnFileSaves::write(const QString& path, const QByteArray& data) {
    std::optional<QString> reason = writeFileAtomicallyOrReason(path, data);
    shared().note(path, reason);
    return reason;
}

std::optional<QString> OwnFileSaves::setAsideUnreadable(const QString& path) {
    // Success notes nothing here, so an earlier failure of this path stays listed until a write
    // lands.
    if (!moveAsideUnreadable(path).isEmpty() || !QFileInfo::exists(path)) {
        return std::nullopt;
    }
    const QString reason =
        QStringLiteral("The file there could not be read, nor moved aside to keep it.");
    shared().note(path, reason);
    return reason;
}

void OwnFileSaves::note(const QString& path, const std::optional<QString>& reason) {
    {
        // The lock ends with this block, before failed() is emitted: a directly connected slot may
        // call failures(), which takes the same non-recursive mutex.
        const std::lock_guard guard(m_lock);
        if (!reason) {
            m_failures.remove(path);
            return;
        }
        m_failures.insert(path, message(path, *reason));
    }
    qWarning("Vantora: %s", qUtf8Printable(message(path, *reason)));
    emit failed(message(path, *reason));
}

QMap<QString, QString> OwnFileSaves::failures() const {
    const std::lock_guard guard(m_lock);
    return m_failures;
}

QString OwnFileSaves::message(const QString& path, const QString& reason) {
    return QStringLiteral("Vantora could not save its changes to %1: %2")
        .arg(QFileInfo(path).fileName(), reason);
}

void OwnFileSaves::retry() {
    emit retryRequested();
}

} // namespace vantora
