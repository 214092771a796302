#pragma once

#include <functional>
#include <memory>

#include <QHash>
#include <QString>

#include <qcorotask.h>

#include "platform/CancellationToken.h"

class QObject;

namespace vantora {

// Looks up the host names of web requests with a bound of its own, so a name server that fails
// slowly, or never answers, ends a request within seconds instead of at its transfer time-out.
// One look-up of a name runs at a time and every request for the name waits on that one; its
// outcome is kept for a while, so the requests that follow a failed look-up fail at once and
// those that follow a found name do not wait. Use it on the thread that made it.
class HostLookup {
public:
    // Looks the name up and calls `done` once, on the thread that asked, with whether the name
    // resolved; once `context` is gone the call is dropped.
    using Resolver = std::function<void(const QString& host, QObject* context,
                                        std::function<void(bool found)> done)>;

    static constexpr double standardBoundSeconds = 5;
    // How long an outcome holds before the name is looked up again.
    static constexpr double foundKeptSeconds = 60;
    static constexpr double failureKeptSeconds = 10;

    explicit HostLookup(Resolver resolver = systemResolver());
    ~HostLookup();
    HostLookup(const HostLookup&) = delete;
    HostLookup& operator=(const HostLookup&) = delete;

    // The longest a look-up may take before its name counts as not found.
    void setBound(double seconds) { m_boundSeconds = seconds; }

    // Ends once the host's name resolves; an address needs no look-up. Throws NetworkError
    // (HostNotFound) when the name does not resolve or no answer comes within the bound, and
    // CancelledError when the token is cancelled or this object goes away meanwhile.
    QCoro::Task<void> resolve(QString host, CancellationToken token = CancellationToken());

    // The system's own name resolution.
    static Resolver systemResolver();

private:
    struct Name;

    void start(const QString& host);
    void finish(const QString& host, quint64 generation, bool found);

    Resolver m_resolver;
    double m_boundSeconds = standardBoundSeconds;
    std::unique_ptr<QObject> m_context;
    QHash<QString, std::shared_ptr<Name>> m_names;
    quint64 m_generation = 0;
};

} // namespace vantora
