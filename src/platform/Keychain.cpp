/*
 * Reads, saves and removes named secrets in the system keyring through QtKeychain jobs. The
 * blocking calls run their job on the main thread and wait in a local event loop until it
 * finishes. The async ones start the job on the thread they are called on and await its finished
 * signal. Both forms share configure, readResult and statusFor, so they report alike: reads return
 * a state, saves throw KeychainError, and removals report no failure.
 */
#include "platform/Keychain.h"

#include <functional>

#include <QCoreApplication>
#include <QEventLoop>
#include <QStringDecoder>
#include <QThread>

#include <qt6keychain/keychain.h>

#include <qcorosignal.h>

namespace vantora {

namespace {

struct JobOutcome {
    // Starts as a failure, so an outcome that was never filled in does not count as success.
    QKeychain::Error error = QKeychain::OtherError;
    QString message;
    QByteArray data;
};

// QtKeychain's jobs live on the main thread, where the keyring's answers arrive.
bool runOnMainThread(const std::function<void()>& work) {
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application object there is no main thread to hand the work to; false tells the
    // caller that nothing ran.
    if (!app) {
        return false;
    }
    // A blocking queued call to the thread it is made from would deadlock, so the work is run
    // directly.
    if (QThread::currentThread() == app->thread()) {
        work();
        return true;
    }
    // Blocks until the work is done, which is why the callers' lambdas may capture their locals by
    // reference.
    return QMetaObject::invokeMethod(app, work, Qt::BlockingQueuedConnection);
}

void configure(QKeychain::Job& job, const QString& name) {
    // The jobs are local objects whose results are read after they finish, so they must not delete
    // themselves.
    job.setAutoDelete(false);
    // Secrets stay in the keyring or nowhere: never in a settings file in the clear.
    job.setInsecureFallback(false);
    job.setKey(name);
}

void runToEnd(QKeychain::Job& job) {
    QEventLoop loop;
    bool finished = false;
    // Connected before the start so that an early finish is noticed too.
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    job.start();
    // The job may finish before the loop starts, and a quit before exec() would be lost.
    if (!finished) {
        // Clicks and key presses are held back so that the user cannot start something else in the
        // middle of the wait; other events still run.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
}

// Errors without a status of their own end as statusInternalError.
qint32 statusFor(QKeychain::Error error) {
    switch (error) {
    case QKeychain::NoError:
        return 0;
    case QKeychain::EntryNotFound:
        return Keychain::statusItemNotFound;
    case QKeychain::AccessDeniedByUser:
        return Keychain::statusUserCanceled;
    case QKeychain::AccessDenied:
        return Keychain::statusAuthFailed;
    case QKeychain::NoBackendAvailable:
        return Keychain::statusNotAvailable;
    case QKeychain::NotImplemented:
        return Keychain::statusUnimplemented;
    case QKeychain::CouldNotDeleteEntry:
    case QKeychain::OtherError:
        break;
    }
    return Keychain::statusInternalError;
}

SecretReadResult readResult(QKeychain::Error error, const QByteArray& data) {
    switch (error) {
    case QKeychain::NoError:
        // An entry that is not valid UTF-8 is treated as absent, not as a failure of the keyring.
        if (auto text = Keychain::decodeItemData(data)) {
            return {SecretReadResult::State::found, std::move(*text)};
        }
        return {SecretReadResult::State::absent, QString()};
    case QKeychain::EntryNotFound:
        return {SecretReadResult::State::absent, QString()};
    default:
        // The Secret Service reports a missing bus or keyring daemon only as a generic error,
        // so every other failure means the keyring could not be asked.
        return {SecretReadResult::State::unavailable, QString()};
    }
}

// The platform's own text wins; the status number is shown only when there is none.
QString errorMessage(qint32 status, const QString& platformMessage) {
    if (!platformMessage.isEmpty()) {
        return platformMessage;
    }
    return QStringLiteral("System keyring error %1").arg(status);
}

} // namespace

Keychain::KeychainError::KeychainError(qint32 status, const QString& platformMessage)
    : Error(errorMessage(status, platformMessage))
    , m_status(status) {}

// Entries are stored under this name, so changing it would make those already saved impossible to
// find.
QString Keychain::service() {
    return QStringLiteral("com.telmarworks.vantora");
}

std::optional<QString> Keychain::read(const QString& name) {
    SecretReadResult result = readItem(name);
    if (!result.isFound()) {
        // Absent and unavailable look the same here; a caller that must tell them apart needs
        // readItem.
        return std::nullopt;
    }
    return std::move(result.text);
}

SecretReadResult Keychain::readItem(const QString& name) {
    JobOutcome outcome;
    const bool ran = runOnMainThread([&] {
        QKeychain::ReadPasswordJob job(service());
        configure(job, name);
        runToEnd(job);
        // Copied out while the job still exists, as it is destroyed at the end of the lambda.
        outcome = {job.error(), job.errorString(), job.binaryData()};
    });
    if (!ran) {
        return {SecretReadResult::State::unavailable, QString()};
    }
    return readResult(outcome.error, outcome.data);
}

// The name is taken by value because the coroutine may outlive the caller's string. The job lives
// in the coroutine's frame and so survives the wait.
QCoro::Task<SecretReadResult> Keychain::readItemAsync(QString name) {
    if (!QCoreApplication::instance()) {
        co_return SecretReadResult{SecretReadResult::State::unavailable, QString()};
    }
    QKeychain::ReadPasswordJob job(service());
    configure(job, name);
    job.start();
    co_await qCoro(&job, &QKeychain::Job::finished);
    co_return readResult(job.error(), job.binaryData());
}

void Keychain::save(const QString& text, const QString& name) {
    JobOutcome outcome;
    const bool ran = runOnMainThread([&] {
        QKeychain::WritePasswordJob job(service());
        configure(job, name);
        job.setTextData(text);
        runToEnd(job);
        outcome = {job.error(), job.errorString(), QByteArray()};
    });
    if (!ran) {
        // No job ran, so there is no platform message and the text falls back to the status
        // number.
        throw KeychainError(statusNotAvailable);
    }
    if (outcome.error != QKeychain::NoError) {
        throw KeychainError(statusFor(outcome.error), outcome.message);
    }
}

// The job's error is not looked at, so removing a name that has no entry passes quietly.
void Keychain::remove(const QString& name) {
    runOnMainThread([&] {
        QKeychain::DeletePasswordJob job(service());
        configure(job, name);
        runToEnd(job);
    });
}

QCoro::Task<void> Keychain::saveAsync(QString text, QString name) {
    if (!QCoreApplication::instance()) {
        // Thrown inside a coroutine, so it reaches the caller when the task is awaited, not at the
        // call.
        throw KeychainError(statusNotAvailable);
    }
    QKeychain::WritePasswordJob job(service());
    configure(job, name);
    job.setTextData(text);
    job.start();
    co_await qCoro(&job, &QKeychain::Job::finished);
    if (job.error() != QKeychain::NoError) {
        throw KeychainError(statusFor(job.error()), job.errorString());
    }
}

QCoro::Task<void> Keychain::removeAsync(QString name) {
    if (!QCoreApplication::instance()) {
        co_return;
    }
    QKeychain::DeletePasswordJob job(service());
    configure(job, name);
    job.start();
    co_await qCoro(&job, &QKeychain::Job::finished);
}

std::optional<QString> Keychain::decodeItemData(const QByteArray& data) {
    // Stateless makes a sequence cut off at the end an error instead of being held for a next
    // call. ConvertInitialBom keeps a leading byte order mark as part of the text, so the secret
    // comes back whole.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    // decode() converts only when its result becomes a QString, so the text must be made before
    // hasError() is asked.
    QString text = decoder.decode(data);
    if (decoder.hasError()) {
        return std::nullopt;
    }
    return text;
}

} // namespace vantora
