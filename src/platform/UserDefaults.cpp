#include "platform/UserDefaults.h"

#include <cerrno>
#include <cmath>
#include <mutex>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <QSet>
#include <QSettings>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThreadPool>

#include "platform/DefaultsChanges.h"
#include "platform/FileWriting.h"
#include "platform/OwnFileSaves.h"

namespace vantora {

namespace {

// Readies the settings file before QSettings opens it. QSettings would make the folder and the
// file readable by everyone, read a pipe in the file's place until a writer came, and write
// through a link into its target. So the folder is made private, the file private and regular:
// a link is replaced by a file with the content it led to, anything else that is not a file is
// kept under another name.
void prepareSettingsFile(const QString& filePath) {
    const QFileInfo info(filePath);
    makeOwnFolder(info.absolutePath());
    const QByteArray path = QFile::encodeName(info.absoluteFilePath());
    struct stat status {};
    if (::lstat(path.constData(), &status) != 0) {
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              S_IRUSR | S_IWUSR);
        if (fd >= 0) {
            ::close(fd);
        }
        return;
    }
    if (S_ISREG(status.st_mode)) {
        ::chmod(path.constData(), S_IRUSR | S_IWUSR);
        return;
    }
    if (S_ISLNK(status.st_mode)) {
        if (const std::optional<QByteArray> content = readWholeFile(filePath)) {
            if (writeFileAtomically(filePath, *content)) {
                return;
            }
        }
    }
    moveAsideUnreadable(filePath);
}

// Writes the file's unsaved values and notes the outcome. QSettings keeps a write error for
// good once it has one, so a fresh object on the file is asked: it shares the unsaved values
// of every other on the same file, writes them as it opens, and its status tells how that went.
std::optional<QString> syncSettingsFile(const QString& filePath) {
    errno = 0;
    QSettings settings(filePath, QSettings::IniFormat);
    settings.sync();
    std::optional<QString> reason;
    if (settings.status() == QSettings::AccessError) {
        // QSettings gives no reason of its own; the failed call's errno is the system's.
        const int errorNumber = errno;
        reason = errorNumber != 0 ? qt_error_string(errorNumber) + QLatin1Char('.')
                                  : QStringLiteral("The file could not be written.");
    }
    OwnFileSaves::shared().note(filePath, reason);
    return reason;
}

struct PendingSyncs {
    std::mutex lock;
    // Files with a write queued for the next turn of the event loop.
    QSet<QString> queued;
    // Files whose last write failed, written again when a retry is asked for.
    QSet<QString> failing;
    bool retryConnected = false;
    // Held from a write to the note of its outcome, so that an older write's failure is never
    // noted after a newer write of the file landed.
    std::mutex writing;
};

PendingSyncs& pendingSyncs() {
    static PendingSyncs syncs;
    return syncs;
}

std::optional<QString> syncAndRemember(const QString& filePath) {
    PendingSyncs& syncs = pendingSyncs();
    const std::lock_guard written(syncs.writing);
    std::optional<QString> reason = syncSettingsFile(filePath);
    const std::lock_guard guard(syncs.lock);
    if (reason) {
        syncs.failing.insert(filePath);
    } else {
        syncs.failing.remove(filePath);
    }
    return reason;
}

void retryFailingFiles() {
    QSet<QString> failing;
    {
        PendingSyncs& syncs = pendingSyncs();
        const std::lock_guard guard(syncs.lock);
        failing = syncs.failing;
    }
    for (const QString& filePath : std::as_const(failing)) {
        syncAndRemember(filePath);
    }
}

void waitForSettingsWriter();

// The thread that writes the settings files: the window's thread changes a setting as it turns
// a page, and waiting there for the disk to take the file held the window for as long as a busy
// disk took. It leaves as soon as nothing is queued, and the application's end waits for it, so
// a quit still writes every change.
QThreadPool& settingsWriter() {
    static QThreadPool* const writer = [] {
        auto* pool = new QThreadPool;
        pool->setMaxThreadCount(1);
        pool->setExpiryTimeout(0);
        qAddPostRoutine(waitForSettingsWriter);
        return pool;
    }();
    return *writer;
}

// At the application's end: the writes under way finish, and those whose turn never came are
// made now.
void waitForSettingsWriter() {
    settingsWriter().waitForDone();
    QSet<QString> queued;
    {
        PendingSyncs& syncs = pendingSyncs();
        const std::lock_guard guard(syncs.lock);
        queued = std::exchange(syncs.queued, {});
    }
    for (const QString& filePath : std::as_const(queued)) {
        syncAndRemember(filePath);
    }
}

// Keeps a settings object from writing its file itself at the next turn, on the window's
// thread: the settings' writer writes it.
class AutoWriteStop : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        Q_UNUSED(watched);
        return event->type() == QEvent::UpdateRequest;
    }
};

AutoWriteStop& autoWriteStop() {
    // Made on the window's thread, where the objects it watches live, and kept for the process.
    static AutoWriteStop* const stop = new AutoWriteStop;
    return *stop;
}

// A change is written after the turn of the event loop that made it, as QSettings itself would,
// so the changes of one turn are one write; the write itself runs on the settings' writer, and
// a failure is noted rather than dropped.
void queueSync(const QString& filePath) {
    PendingSyncs& syncs = pendingSyncs();
    {
        const std::lock_guard guard(syncs.lock);
        if (syncs.queued.contains(filePath)) {
            return;
        }
        syncs.queued.insert(filePath);
        if (!syncs.retryConnected) {
            syncs.retryConnected = true;
            QObject::connect(&OwnFileSaves::shared(), &OwnFileSaves::retryRequested,
                             &DefaultsChanges::shared(), retryFailingFiles);
        }
    }
    QMetaObject::invokeMethod(
        &DefaultsChanges::shared(),
        [filePath] {
            settingsWriter().start([filePath] {
                {
                    PendingSyncs& queued = pendingSyncs();
                    const std::lock_guard guard(queued.lock);
                    queued.queued.remove(filePath);
                }
                syncAndRemember(filePath);
            });
        },
        Qt::QueuedConnection);
}

} // namespace

UserDefaults::UserDefaults(const QString& filePath) {
    prepareSettingsFile(filePath);
    m_settings = std::make_unique<QSettings>(filePath, QSettings::IniFormat);
    // On the window's thread the writer writes the file after the turn; elsewhere, with no
    // turns to wait for, the settings object writes it itself, as it does as it goes.
    const QCoreApplication* application = QCoreApplication::instance();
    if (application != nullptr && QThread::currentThread() == application->thread()) {
        m_settings->installEventFilter(&autoWriteStop());
    }
}

UserDefaults::UserDefaults(UserDefaults&&) noexcept = default;
UserDefaults& UserDefaults::operator=(UserDefaults&&) noexcept = default;

// A store with changes still unwritten writes them as it goes, as the settings object does.
UserDefaults::~UserDefaults() = default;

UserDefaults UserDefaults::standard() {
    return UserDefaults(standardFilePath());
}

QString UserDefaults::standardFilePath() {
    // QSettings' own user scope caches its folder for the process; asking QStandardPaths each
    // time keeps the store where the environment says it is now.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Vantora/Vantora.conf");
}

QString UserDefaults::filePath() const {
    return m_settings->fileName();
}

bool UserDefaults::contains(const QString& key) const {
    return m_settings->contains(key);
}

std::optional<QVariant> UserDefaults::value(const QString& key) const {
    if (!contains(key)) {
        return std::nullopt;
    }
    return m_settings->value(key);
}

std::optional<QString> UserDefaults::string(const QString& key) const {
    const auto stored = value(key);
    if (!stored) {
        return std::nullopt;
    }
    const int type = stored->metaType().id();
    if (type == QMetaType::QStringList || type == QMetaType::QVariantList ||
        type == QMetaType::QVariantMap) {
        return std::nullopt;
    }
    return stored->toString();
}

std::optional<qint64> UserDefaults::integer(const QString& key) const {
    const auto stored = value(key);
    if (!stored) {
        return std::nullopt;
    }
    bool ok = false;
    const qint64 whole = stored->toLongLong(&ok);
    if (ok) {
        return whole;
    }
    const double fractional = stored->toDouble(&ok);
    // 2^63 is exactly representable, so this keeps the cast within range.
    if (ok && std::isfinite(fractional) && std::fabs(fractional) < 9223372036854775808.0) {
        return qint64(fractional);
    }
    return 0;
}

std::optional<double> UserDefaults::number(const QString& key) const {
    const auto stored = value(key);
    if (!stored) {
        return std::nullopt;
    }
    bool ok = false;
    const double result = stored->toDouble(&ok);
    return ok ? result : 0.0;
}

std::optional<bool> UserDefaults::boolean(const QString& key) const {
    const auto stored = value(key);
    if (!stored) {
        return std::nullopt;
    }
    return stored->toBool();
}

std::optional<QByteArray> UserDefaults::data(const QString& key) const {
    const auto stored = value(key);
    if (!stored) {
        return std::nullopt;
    }
    return stored->toByteArray();
}

void UserDefaults::setValue(const QString& key, const QVariant& value) {
    const bool same = m_settings->contains(key) && m_settings->value(key) == value;
    m_settings->setValue(key, value);
    // Stores on the same file in this process share their values at once, unsynced or not.
    if (!same) {
        emit DefaultsChanges::shared().changed(filePath(), key);
        queueSync(filePath());
    }
}

void UserDefaults::remove(const QString& key) {
    // QSettings reads an empty key as "everything".
    if (key.isEmpty()) {
        return;
    }
    const bool present = m_settings->contains(key);
    m_settings->remove(key);
    if (present) {
        emit DefaultsChanges::shared().changed(filePath(), key);
        queueSync(filePath());
    }
}

QMetaObject::Connection UserDefaults::observe(const QString& key, const QObject* context,
                                              std::function<void()> changed) const {
    return QObject::connect(
        &DefaultsChanges::shared(), &DefaultsChanges::changed, context,
        [file = filePath(), key, changed = std::move(changed)](const QString& changedFile,
                                                               const QString& changedKey) {
            if (changedFile == file && changedKey == key && changed) {
                changed();
            }
        });
}

std::optional<QString> UserDefaults::sync() {
    return syncAndRemember(filePath());
}

} // namespace vantora
