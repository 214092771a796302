#pragma once

#include <functional>

#include <QByteArray>
#include <QSet>
#include <QString>

namespace vantora {

// A folder of JSON files, one per app, each named by the app's App Store id. An id that is not
// ASCII digits names no file: nothing is read or written for it.
class AppFileFolder {
public:
    explicit AppFileFolder(QString root);

    const QString& root() const { return m_root; }
    // "<root>/<id>.json"; empty for an id that may not name a file.
    QString filePath(const QString& appId) const;

    // Hands the app's file to decode (see readStoreFile); a missing file is not decoded.
    void read(const QString& appId, const std::function<void(const QByteArray&)>& decode);
    // Notes that the app's file could neither be read nor moved aside (readStoreFile answered
    // false for it, on another thread): it is left alone until a write can move it.
    void keepUnreadable(const QString& appId) { m_keep.insert(appId); }
    // Replaces the app's file. One that held data that could not be read is first set aside;
    // while it can be neither, it is left alone and the failure noted in OwnFileSaves.
    void write(const QString& appId, const QByteArray& data);

private:
    QString m_root;
    QSet<QString> m_keep;
};

} // namespace vantora
