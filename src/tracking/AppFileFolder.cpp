#include "tracking/AppFileFolder.h"

#include <QDir>

#include "appstore/AppStoreClient.h"
#include "platform/OwnFileSaves.h"
#include "tracking/StoreFile.h"

namespace vantora {

AppFileFolder::AppFileFolder(QString root)
    : m_root(std::move(root)) {}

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

void AppFileFolder::write(const QString& appId, const QByteArray& data) {
    const QString path = filePath(appId);
    if (path.isEmpty()) {
        return;
    }
    // A failure, this one too, reaches the window through OwnFileSaves; the owner's next write
    // of the app writes what is in memory whole.
    if (m_keep.contains(appId)) {
        if (OwnFileSaves::setAsideUnreadable(path)) {
            return;
        }
        m_keep.remove(appId);
    }
    OwnFileSaves::write(path, data);
}

} // namespace vantora
