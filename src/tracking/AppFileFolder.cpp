#include "tracking/AppFileFolder.h"

#include <QDir>
#include <QFuture>

#include "appstore/AppStoreClient.h"
#include "platform/OwnFileSaves.h"
#include "platform/OwnFileWriter.h"
#include "tracking/StoreFile.h"

namespace vantora {

AppFileFolder::AppFileFolder(QString root)
    : m_root(std::move(root)) {}

AppFileFolder::~AppFileFolder() = default;

QString AppFileFolder::filePath(const QString& appId) const {
    if (!isAppId(appId)) {
        return QString();
    }
    return QDir(m_root).filePath(appId + QStringLiteral(".json"));
}

void AppFileFolder::read(const QString& appId,
                         const std::function<void(const QByteArray&)>& decode) {
    const QString path = filePath(appId);
    if (!path.isEmpty() && !readStoreFile(path, decode)) {
        m_keep.insert(appId);
    }
}

bool AppFileFolder::mayWrite(const QString& appId, const QString& path) {
    // A failure, this one too, reaches the window through OwnFileSaves; the owner's next write
    // of the app writes what is in memory whole.
    if (m_keep.contains(appId)) {
        if (OwnFileSaves::setAsideUnreadable(path)) {
            return false;
        }
        m_keep.remove(appId);
    }
    return true;
}

void AppFileFolder::write(const QString& appId, const QByteArray& data) {
    const QString path = filePath(appId);
    if (path.isEmpty()) {
        return;
    }
    // A write queued before this one would land after it, older over newer.
    if (const auto writer = m_writers.value(appId)) {
        writer->waitForDone();
    }
    if (mayWrite(appId, path)) {
        OwnFileSaves::write(path, data);
    }
}

QFuture<void> AppFileFolder::writeAway(const QString& appId, std::function<QByteArray()> encode) {
    const QString path = filePath(appId);
    if (path.isEmpty() || !mayWrite(appId, path)) {
        return QtFuture::makeReadyFuture();
    }
    std::shared_ptr<OwnFileWriter>& writer = m_writers[appId];
    if (!writer) {
        writer = std::make_shared<OwnFileWriter>(path);
    }
    return QFuture<void>(writer->write(std::move(encode)));
}

} // namespace vantora
