#pragma once

#include <functional>
#include <memory>

#include <QByteArray>
#include <QFuture>
#include <QHash>
#include <QSet>
#include <QString>

namespace vantora {

class OwnFileWriter;

// A folder of JSON files, one per app, each named by the app's App Store id. An id that is not
// ASCII digits names no file: nothing is read or written for it.
class AppFileFolder {
public:
    explicit AppFileFolder(QString root);
    // Waits for the writes still queued.
    ~AppFileFolder();
    AppFileFolder(const AppFileFolder&) = delete;
    AppFileFolder& operator=(const AppFileFolder&) = delete;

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
    // The same, with the encoding and the write on a thread of the app's own that keeps its
    // writes in the order asked; encode may only read the values it holds. Done once the file
    // is written, or at once when nothing is to be written.
    QFuture<void> writeAway(const QString& appId, std::function<QByteArray()> encode);

private:
    // Whether a write of the app may go ahead, after setting aside a file it could not read.
    bool mayWrite(const QString& appId, const QString& path);

    QString m_root;
    QSet<QString> m_keep;
    QHash<QString, std::shared_ptr<OwnFileWriter>> m_writers;
};

} // namespace vantora
