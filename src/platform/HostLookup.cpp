/*
 * Gathers requests for one host name behind a single timed look-up and keeps its outcome for a
 * while. resolve answers from the table while an outcome holds; otherwise it adds a channel to the
 * name's waiters, and start arms a timer and asks the resolver. Whichever of the two reports first
 * reaches finish, which stores the outcome and wakes the waiters.
 */
#include "platform/HostLookup.h"

#include <utility>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QTimer>

#include "platform/AsyncChannel.h"
#include "platform/Clock.h"
#include "platform/Error.h"
#include "platform/NetworkError.h"
#include "platform/NetworkLibrary.h"
#include "platform/UrlPolicy.h"

namespace vantora {

// One name's look-up: the one running, or the outcome kept from the last.
struct HostLookup::Name {
    bool running = false;
    bool found = false;
    // On the scale of Clock's uptime, in seconds; it counts only while no look-up runs.
    double keptUntil = 0;
    quint64 generation = 0;
    QTimer* bound = nullptr;
    std::vector<std::shared_ptr<AsyncChannel<bool>>> waiters;
};

namespace {

NetworkError notFound(const QString& host) {
    return {NetworkError::Kind::HostNotFound,
            QStringLiteral("The server %1 couldn't be found. Check your connection.").arg(host)};
}

} // namespace

HostLookup::HostLookup(Resolver resolver)
    : m_resolver(std::move(resolver))
    , m_context(std::make_unique<QObject>()) {}

HostLookup::~HostLookup() {
    // Whoever still waits ends with CancelledError; take them all first, as each may resume here.
    std::vector<std::shared_ptr<AsyncChannel<bool>>> waiters;
    for (const std::shared_ptr<Name>& name : std::as_const(m_names)) {
        for (auto& waiter : name->waiters) {
            waiters.push_back(std::move(waiter));
        }
        name->waiters.clear();
    }
    m_names.clear();
    // Deletes the timers and clears the guard in start, so no late answer reaches finish once the
    // waiters are being closed.
    m_context.reset();
    for (const auto& waiter : waiters) {
        waiter->close();
    }
}

HostLookup::Resolver HostLookup::systemResolver() {
    return [](const QString& host, QObject* context, std::function<void(bool found)> done) {
        NetworkLibrary* library = NetworkLibrary::current();
        if (!library) {
            done(false);
            return;
        }
        library->lookUpHost(host, context, std::move(done));
    };
}

QCoro::Task<void> HostLookup::resolve(QString host, CancellationToken token) {
    token.throwIfCancelled();
    if (host.isEmpty() || UrlPolicy::isAddress(host)) {
        co_return;
    }
    // Host names ignore case, so Example.COM and example.com share one entry.
    const QString key = host.toLower();
    const double now = Clock::current().uptime();
    std::shared_ptr<Name> name = m_names.value(key);
    if (name && !name->running && now < name->keptUntil) {
        if (!name->found) {
            throw notFound(host);
        }
        co_return;
    }
    auto waiter = std::make_shared<AsyncChannel<bool>>();
    if (name && name->running) {
        name->waiters.push_back(waiter);
    } else {
        // Outcomes past their time are dropped as new look-ups start, so the table stays small.
        m_names.removeIf([now](const auto& entry) {
            return !entry.value()->running && entry.value()->keptUntil <= now;
        });
        name = std::make_shared<Name>();
        // The waiter is in the table before start runs, because a resolver may answer at once, as
        // systemResolver does without a library; finish would otherwise wake nobody.
        name->waiters.push_back(waiter);
        m_names.insert(key, name);
        start(key);
    }
    // Cancelling closes this request's channel alone; the look-up goes on for the others, and its
    // outcome is kept.
    const auto cancelId = token.onCancel([waiter] { waiter->close(); });
    auto receiving = waiter->receive();
    const std::optional<bool> found = co_await std::move(receiving);
    // No member is touched from here on, as the wait may have ended because this object was
    // destroyed.
    token.removeCallback(cancelId);
    if (!found) {
        throw CancelledError();
    }
    if (!*found) {
        throw notFound(host);
    }
}

void HostLookup::start(const QString& host) {
    const std::shared_ptr<Name> name = m_names.value(host);
    name->running = true;
    name->generation = ++m_generation;
    const quint64 generation = name->generation;
    name->bound = new QTimer(m_context.get());
    name->bound->setSingleShot(true);
    name->bound->setInterval(std::chrono::milliseconds(qint64(m_boundSeconds * 1000)));
    QObject::connect(name->bound, &QTimer::timeout, m_context.get(),
                     [this, host, generation] { finish(host, generation, false); });
    name->bound->start();
    m_resolver(host, m_context.get(),
               [this, guard = QPointer<QObject>(m_context.get()), host, generation](bool found) {
                   if (guard) {
                       finish(host, generation, found);
                   }
               });
}

void HostLookup::finish(const QString& host, quint64 generation, bool found) {
    const std::shared_ptr<Name> name = m_names.value(host);
    // An answer from an older look-up is dropped, but one for the latest still counts after its
    // time-out. Started at uptime 100 with the standard bound, a name fails at 105 until 115;
    // found at 107, it then holds until 167.
    if (!name || name->generation != generation) {
        return;
    }
    if (name->bound) {
        name->bound->stop();
        name->bound->deleteLater();
        name->bound = nullptr;
    }
    // An answer that comes after the bound gave up still counts for the requests that follow.
    name->running = false;
    name->found = found;
    name->keptUntil =
        Clock::current().uptime() + (found ? foundKeptSeconds : failureKeptSeconds);
    // Emptied before the sends, so that a second report wakes nobody twice.
    const auto waiters = std::exchange(name->waiters, {});
    for (const auto& waiter : waiters) {
        waiter->send(found);
    }
}

} // namespace vantora
