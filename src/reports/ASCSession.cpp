#include "reports/ASCSession.h"

#include "connect/ASCError.h"
#include "connect/ASCReader.h"
#include "model/SecretStore.h"
#include "model/TrackedApp.h"
#include "platform/Error.h"
#include "platform/FailureText.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"

namespace vantora {

bool ASCSession::ReportSetup::operator==(const ReportSetup& other) const {
    if (kind != other.kind) {
        return false;
    }
    if (kind == Kind::requested) {
        return date == other.date;
    }
    return kind != Kind::failed || text == other.text;
}

bool ASCSession::PerformanceState::operator==(const PerformanceState& other) const {
    return kind == other.kind && (kind != Kind::failed || text == other.text);
}

ASCSession::ASCSession(ModelContainer& container, std::shared_ptr<SecretStore> secrets,
                       UserDefaults defaults, Options options)
    : m_container(container),
      m_secrets(std::move(secrets)),
      m_defaults(std::move(defaults)),
      m_options(std::move(options)),
      m_reportCache(m_options.reportRoot) {
    m_credentials = ASCCredentials::load(*m_secrets);
    m_client = clientFor(m_credentials);
    if (const std::optional<QByteArray> cached = m_defaults.data(ASCCapabilities::defaultsKey())) {
        try {
            m_capabilities = ASCCapabilities::fromJson(*cached);
        } catch (const Error&) {
            // An unreadable cache means the capabilities are unknown until the next connect.
        }
    }
}

ASCSession::~ASCSession() {
    endRequests();
}

void ASCSession::endRequests() {
    if (m_client) {
        m_client->endRequests();
    }
}

std::shared_ptr<ASCClient> ASCSession::clientFor(const std::optional<ASCCredentials>& credentials) const {
    if (!credentials) {
        return nullptr;
    }
    try {
        return std::make_shared<ASCClient>(*credentials, m_options.baseURL);
    } catch (const Error&) {
        // A stored key that no longer parses leaves the session connected without a client
        // until the user connects a new key or disconnects.
        return nullptr;
    }
}

void ASCSession::readStoredKeyAgain() {
    if (m_credentials) {
        return;
    }
    std::optional<ASCCredentials> stored = ASCCredentials::load(*m_secrets);
    if (!stored) {
        return;
    }
    std::shared_ptr<ASCClient> client = clientFor(stored);
    BatchGuard batch(*this);
    assign(Field::credentials, m_credentials, stored);
    assign(Field::client, m_client, client);
}

void ASCSession::touched(Field field) {
    emit fieldChanged(field);
    notifyChanged();
}

ModelContext& ASCSession::context() const {
    return m_container.mainContext();
}

std::shared_ptr<TrackedApp> ASCSession::trackedApp(const QString& appId) const {
    const auto found = context().fetch<TrackedApp>(
        {[&appId](const TrackedApp& app) { return app.appId() == appId; }, {}, 1});
    if (found.isEmpty()) {
        // A damaged store may hold the app on a page it could not read.
        context().throwIfDamaged();
        return nullptr;
    }
    return found.first();
}

std::shared_ptr<TrackedApp> ASCSession::findTrackedApp(const QString& appId) const {
    try {
        return trackedApp(appId);
    } catch (const Error&) {
        return nullptr;
    }
}

QList<std::shared_ptr<TrackedApp>>
ASCSession::fetchTrackedApps(std::function<bool(const TrackedApp&)> filter) const {
    try {
        return context().fetch<TrackedApp>({std::move(filter), {}, -1});
    } catch (const Error&) {
        return {};
    }
}

void ASCSession::saveQuietly() {
    try {
        context().save();
    } catch (const Error&) {
        // The context keeps the changes and says why in saveError(); its next save retries.
    }
}

void ASCSession::noteFailure(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const ASCError& error) {
        if (error.kind() == ASCError::Kind::unauthorized) {
            assign(Field::keyRejected, m_keyRejected, true);
        }
    } catch (...) {
        // Only a refused key changes the session; the caller keeps the text of any failure.
    }
}

QCoro::Task<void> ASCSession::connect(ASCCredentials credentials) {
    const Guard self(this);
    const quint64 attempt = ++m_connectAttempt;
    const quint64 generation = m_generation;
    // A session that is gone overtook the connect too: there is nothing left to connect.
    const std::function overtaken = [self, attempt, generation] {
        return !self || attempt != self->m_connectAttempt || generation != self->m_generation;
    };
    const std::shared_ptr<SecretStore> secrets = m_secrets;

    auto client = std::make_shared<ASCClient>(credentials, m_options.baseURL);
    auto reading = ASCReader::apps(client);
    QList<ASCApp> apps = co_await std::move(reading);
    if (overtaken()) {
        throw CancelledError();
    }
    std::optional<QString> firstAppId;
    if (!apps.isEmpty()) {
        firstAppId = apps.first().id;
    }
    auto probing = ASCCapabilities::probe(client, firstAppId);
    ASCCapabilities capabilities = co_await std::move(probing);
    if (overtaken()) {
        throw CancelledError();
    }
    auto saving = ASCCredentials::save(credentials, *secrets);
    co_await std::move(saving);
    if (overtaken()) {
        // A disconnect or a newer key came while this key was being written: the store must
        // hold what the session holds, not this key.
        if (self) {
            auto restoring = restoreStoredKey();
            co_await std::move(restoring);
        }
        throw CancelledError();
    }

    {
        BatchGuard batch(*this);
        ++m_generation;
        assign(Field::credentials, m_credentials, std::optional<ASCCredentials>(credentials));
        assign(Field::client, m_client, client);
        assign(Field::apps, m_apps, apps);
        assign(Field::appsError, m_appsError, std::optional<QString>());
        assign(Field::keyRejected, m_keyRejected, false);
        storeCapabilities(capabilities);
    }
    auto refreshing = refreshAllListings(true);
    co_await std::move(refreshing);
}

QCoro::Task<void> ASCSession::restoreStoredKey() {
    if (m_credentials) {
        // Nothing of the session is touched after the wait, and the store is held here.
        const std::shared_ptr<SecretStore> secrets = m_secrets;
        try {
            auto saving = ASCCredentials::save(*m_credentials, *secrets);
            co_await std::move(saving);
        } catch (...) {
            // The connected key was written when it was connected; a failed rewrite leaves the
            // store as the overtaken connect left it, and the caller is told it was overtaken.
        }
    } else {
        m_secrets->remove(ASCCredentials::keychainItem());
    }
}

void ASCSession::storeCapabilities(const std::optional<ASCCapabilities>& capabilities) {
    assign(Field::capabilities, m_capabilities, capabilities);
    if (capabilities) {
        m_defaults.setData(ASCCapabilities::defaultsKey(), capabilities->toJson());
    } else {
        m_defaults.remove(ASCCapabilities::defaultsKey());
    }
}

void ASCSession::disconnect() {
    m_secrets->remove(ASCCredentials::keychainItem());
    {
        BatchGuard batch(*this);
        ++m_generation;
        assign(Field::credentials, m_credentials, std::optional<ASCCredentials>());
        assign(Field::client, m_client, std::shared_ptr<ASCClient>());
        assign(Field::apps, m_apps, QList<ASCApp>());
        assign(Field::refreshErrors, m_refreshErrors, QMap<QString, QString>());
        assign(Field::reportSetup, m_reportSetup, QMap<QString, ReportSetup>());
        assign(Field::keyRejected, m_keyRejected, false);
        assign(Field::capabilities, m_capabilities, std::optional<ASCCapabilities>());
    }
    m_defaults.remove(ASCCapabilities::defaultsKey());
    for (const auto& app : fetchTrackedApps({})) {
        if (app->ascConnected()) {
            app->setAscConnected(false);
        }
    }
    saveQuietly();
}

QCoro::Task<void> ASCSession::loadApps() {
    const std::shared_ptr<ASCClient> client = m_client;
    if (!client) {
        co_return;
    }
    const quint64 generation = m_generation;
    assign(Field::isLoadingApps, m_isLoadingApps, true);
    std::exception_ptr failure;
    QList<ASCApp> apps;
    const Guard self(this);
    try {
        auto reading = ASCReader::apps(client);
        apps = co_await std::move(reading);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    if (current(generation)) {
        BatchGuard batch(*this);
        if (failure) {
            assign(Field::appsError, m_appsError, std::optional<QString>(failureText(failure)));
            noteFailure(failure);
        } else {
            assign(Field::apps, m_apps, apps);
            assign(Field::appsError, m_appsError, std::optional<QString>());
            assign(Field::keyRejected, m_keyRejected, false);
        }
    }
    assign(Field::isLoadingApps, m_isLoadingApps, false);
}

QCoro::Task<void> ASCSession::refresh() {
    const Guard self(this);
    const QString item = ASCCredentials::keychainItem();
    if (!isConnected() &&
        m_secrets->readItem(item).state == SecretReadResult::State::unavailable) {
        // The check may start before the keyring has answered for the key (the sign-in is read
        // first and starts it): it waits for that read, or asks again, before judging.
        const std::shared_ptr<SecretStore> secrets = m_secrets;
        try {
            co_await secrets->readAgain();
        } catch (...) {
            // A keyring still out of reach leaves the key unknown, which is judged below.
        }
        if (!self) {
            co_return;
        }
    }
    // The keyring may have answered since the session was made.
    readStoredKeyAgain();
    if (isConnected()) {
        auto loading = loadApps();
        co_await std::move(loading);
        if (!self) {
            co_return;
        }
        auto refreshing = refreshAllListings(false);
        co_await std::move(refreshing);
        co_return;
    }
    // Only a keyring that says no key is kept unmarks the apps: one it could not be asked leaves
    // them as the user connected them.
    if (m_secrets->readItem(item).state != SecretReadResult::State::absent) {
        co_return;
    }
    const auto connected =
        fetchTrackedApps([](const TrackedApp& app) { return app.ascConnected(); });
    for (const auto& app : connected) {
        app->setAscConnected(false);
    }
    if (!connected.isEmpty()) {
        saveQuietly();
    }
}

} // namespace vantora
