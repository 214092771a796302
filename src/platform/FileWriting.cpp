#include "platform/FileWriting.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/Clock.h"

namespace vantora {

namespace {

// Qt's and the system's texts come without a full stop.
QString sentence(QString text) {
    if (text.isEmpty()) {
        text = QStringLiteral("Unknown error");
    }
    if (!text.endsWith(QLatin1Char('.'))) {
        text.append(QLatin1Char('.'));
    }
    return text;
}

} // namespace

bool makePrivateFolder(const QString& path) {
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (QFileInfo(absolute).isDir()) {
        return true;
    }
    const QString parent = QFileInfo(absolute).path();
    if (parent == absolute || !makePrivateFolder(parent)) {
        return false;
    }
    const auto ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    // Another writer may create the folder at the same moment; what counts is that it exists.
    return QDir().mkdir(absolute, ownerOnly) || QFileInfo(absolute).isDir();
}

bool writeFileAtomically(const QString& path, const QByteArray& data) {
    return !writeFileAtomicallyOrReason(path, data);
}

std::optional<QString> writeFileAtomicallyOrReason(const QString& path, const QByteArray& data) {
    return writeFileAtomicallyOrReason(
        path, [&data](const ByteWriter& write) { write(data.constData(), data.size()); });
}

std::optional<QString> writeFileAtomicallyOrReason(
    const QString& path, const std::function<void(const ByteWriter& write)>& produce) {
    errno = 0;
    if (!makePrivateFolder(QFileInfo(path).absolutePath())) {
        // mkdir leaves its errno behind.
        return sentence(qt_error_string(errno));
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return sentence(file.errorString());
    }
    // Drafts, reports and records may hold proceeds and plans: only the user reads them. The
    // new file would otherwise take the mode of the one it replaces or of the umask.
    if (::fchmod(file.handle(), S_IRUSR | S_IWUSR) != 0) {
        const QString reason = qt_error_string(errno);
        file.cancelWriting();
        return sentence(reason);
    }
    bool failed = false;
    // An uncommitted QSaveFile is discarded, so a throwing producer leaves the old file.
    produce([&](const char* bytes, qsizetype length) {
        if (!failed && file.write(bytes, length) != length) {
            failed = true;
        }
    });
    if (failed) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return sentence(reason);
    }
    if (!file.commit()) {
        return sentence(file.errorString());
    }
    return std::nullopt;
}

std::optional<QString> replaceFileOrReason(const QString& from, const QString& to) {
    // QFile::rename refuses an existing target; rename(2) replaces it atomically.
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
        return sentence(qt_error_string(errno));
    }
    return std::nullopt;
}

std::optional<QByteArray> readWholeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return std::nullopt;
    }
    return data;
}

QString moveAsideUnreadable(const QString& path) {
    if (!QFileInfo::exists(path)) {
        return QString();
    }
    const QString stamp =
        Clock::current().now().toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString base = path + QStringLiteral(".unreadable-") + stamp;
    // Two bad files in one second must not overwrite each other's copies.
    for (int attempt = 1; attempt <= 100; ++attempt) {
        const QString target =
            attempt == 1 ? base : base + QLatin1Char('-') + QString::number(attempt);
        if (QFileInfo::exists(target)) {
            continue;
        }
        if (QFile::rename(path, target)) {
            return target;
        }
    }
    return QString();
}

bool isSafePathComponent(const QString& component) {
    if (component.isEmpty() || component == QLatin1String(".") ||
        component == QLatin1String("..")) {
        return false;
    }
    for (const QChar c : component) {
        const char16_t u = c.unicode();
        const bool allowed = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') ||
                             (u >= u'0' && u <= u'9') || u == u'.' || u == u'_' || u == u'-';
        if (!allowed) {
            return false;
        }
    }
    return true;
}

} // namespace vantora
