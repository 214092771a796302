/*
 * Holds the state of adding an app and runs the work behind it: looking up a link, importing from
 * the connected account, watching a competitor or adding a tracked app. Lookup, import and watch
 * are coroutines that set a running flag, await the work and then write the result or a failure
 * text; add finishes within one call. A success opens the app in the window, if that still exists,
 * and emits finished. The object deletes itself, but only once release has been called and no
 * operation is running.
 */
#include "ui/apppage/AddAppRequest.h"

#include <exception>

#include "analysis/AnalysisSession.h"
#include "appstore/AppReference.h"
#include "model/Storefront.h"
#include "model/TrackedApp.h"
#include "platform/Async.h"
#include "platform/Clock.h"
#include "platform/Error.h"
#include "platform/FailureText.h"
#include "platform/TextForms.h"
#include "platform/persistence/ModelContext.h"
#include "reports/ASCSession.h"
#include "tracking/WatchStore.h"

namespace vantora {

QString addAppSourceLabel(AddAppSource source) {
    return source == AddAppSource::Connect ? QStringLiteral("From App Store Connect")
                                           : QStringLiteral("From an App Store link");
}

QString addAppPurposeLabel(AddAppPurpose purpose) {
    return purpose == AddAppPurpose::Mine ? QStringLiteral("My app")
                                          : QStringLiteral("A competitor to watch");
}

namespace {

// An app without a seller name is credited to its artist; both may be missing, which leaves the
// result empty.
std::optional<QString> addRequestSeller(const ITunesApp& app) {
    return app.sellerName ? app.sellerName : app.artistName;
}

std::optional<QString> addRequestArtwork(const ITunesApp& app) {
    return app.artworkUrl512 ? app.artworkUrl512 : app.artworkUrl100;
}

} // namespace

AddAppRequest::AddAppRequest(AnalysisSession& analysis, ASCSession& asc, ModelContext& context,
                             WindowModel& window, QObject* parent)
    : Observable(parent)
    , m_analysis(analysis)
    , m_asc(asc)
    , m_context(context)
    , m_window(&window) {}

AddAppRequest::~AddAppRequest() = default;

// Later steps override earlier ones. The source is the requested one, or else Connect when
// connected and Link when not; a non-empty initial link then forces Link and starts its lookup at
// once, even if Connect was asked for.
void AddAppRequest::applyInitialValues(std::optional<QString> initialLink,
                                       std::optional<AddAppSource> initialSource,
                                       bool initialWatch) {
    const BatchGuard batch(*this);
    m_initialLink = initialLink;
    setSource(initialSource.value_or(m_asc.isConnected() ? AddAppSource::Connect
                                                         : AddAppSource::Link));
    if (initialWatch) {
        setPurpose(AddAppPurpose::Watch);
    }
    if (initialLink && !initialLink->isEmpty()) {
        setSource(AddAppSource::Link);
        setLink(*initialLink);
        lookUp();
    }
}

bool AddAppRequest::canImport() const {
    return m_asc.isConnected() && m_pickedASC.has_value() && !m_importing;
}

// Does not look at m_adding, which only watch sets.
bool AddAppRequest::canAdd() const {
    return m_fetched.has_value() && !m_isLooking;
}

bool AddAppRequest::canWatch() const {
    return m_fetched.has_value() && !m_adding && !m_isLooking;
}

// A link of nothing but spaces and tabs counts as empty.
bool AddAppRequest::canLookUp() const {
    return !TextForms::trimSpacesAndTabs(m_link).isEmpty() && !m_isLooking;
}

// Watching is per app and storefront, so the answer for the same fetched app can change with
// m_storefront.
bool AddAppRequest::alreadyWatched() const {
    if (!m_fetched) {
        return false;
    }
    return m_analysis.watch().isWatching(QString::number(m_fetched->trackId), m_storefront);
}

bool AddAppRequest::isTracked(const QString& appId) const {
    try {
        return m_context.count<TrackedApp>(
                   [&](const TrackedApp& app) { return app.appId() == appId; }) > 0;
    } catch (const Error&) {
        // A store that cannot be read shows the row without its "Added" mark.
        return false;
    }
}

void AddAppRequest::lookUp() {
    // The number is taken before the link is parsed, so even a link that fails to parse voids a
    // lookup still under way. With lookup 4 running, a new call makes the counter 5; when 4
    // returns it finds 5 and drops its answer.
    const quint64 generation = ++m_lookupGeneration;
    const BatchGuard batch(*this);
    setIfChanged(m_error, std::nullopt);
    setIfChanged(m_isLooking, true);
    AppReference reference;
    try {
        reference = parseAppReference(m_link);
    } catch (...) {
        // The earlier app goes too, so it cannot be added while the error speaks of another link.
        setIfChanged(m_fetched, std::nullopt);
        setIfChanged(m_error, std::optional<QString>(failureText(std::current_exception())));
        setIfChanged(m_isLooking, false);
        return;
    }
    if (reference.storefront) {
        const auto& table = storefrontTable();
        const bool known = std::any_of(table.begin(), table.end(), [&](const Storefront& store) {
            return store.code() == *reference.storefront;
        });
        // A storefront named in the link replaces the chosen one only if the table knows it;
        // otherwise the choice stands. This has to come before the lookup starts, which receives
        // m_storefront as an argument.
        if (known) {
            setStorefront(*reference.storefront);
        }
    }
    fireAndForget(runLookup(QPointer<AddAppRequest>(this), generation, reference.appId,
                            m_storefront, TextForms::trimSpacesAndTabs(m_link)));
}

// The arguments are taken by value because the coroutine outlives the call that started it, and
// the link and storefront may be edited meanwhile. After the co_await, self may be null and has to
// be checked before use.
QCoro::Task<void> AddAppRequest::runLookup(QPointer<AddAppRequest> self, quint64 generation,
                                           QString appId, QString storefront, QString link) {
    std::optional<ITunesApp> found;
    std::optional<QString> failure;
    try {
        auto listing = self->m_analysis.lookupClient().listing(appId, storefront, false);
        found = co_await std::move(listing);
    } catch (...) {
        failure = failureText(std::current_exception());
    }
    // A newer lookup, or a closed sheet, makes this answer void: the shown app always belongs
    // to the link and storefront of the latest lookup.
    if (self.isNull() || self->m_lookupGeneration != generation) {
        co_return;
    }
    const BatchGuard batch(*self);
    // On failure found is empty, so this also clears an app left from an earlier lookup.
    self->setIfChanged(self->m_fetched, found);
    // Keeps the link that really found the app; add stores this one in a new record, not whatever
    // the field holds by then.
    self->m_fetchedLink = found ? link : QString();
    self->setIfChanged(self->m_error, failure);
    self->setIfChanged(self->m_isLooking, false);
    self->endIfReleased();
}

// With nothing picked, an import already running or a picked id no longer in the account's list,
// the call does nothing and sets no error.
void AddAppRequest::importFromConnect() {
    if (!m_pickedASC || m_importing) {
        return;
    }
    const auto& apps = m_asc.apps();
    const auto match = std::find_if(apps.begin(), apps.end(),
                                    [&](const ASCApp& app) { return app.id == *m_pickedASC; });
    if (match == apps.end()) {
        return;
    }
    const BatchGuard batch(*this);
    setIfChanged(m_importing, true);
    setIfChanged(m_importError, std::nullopt);
    // The app is handed over as a copy, so the import does not depend on the session's list
    // staying unchanged while it waits.
    fireAndForget(runImport(QPointer<AddAppRequest>(this), *match));
}

QCoro::Task<void> AddAppRequest::runImport(QPointer<AddAppRequest> self, ASCApp app) {
    std::shared_ptr<TrackedApp> imported;
    std::optional<QString> failure;
    try {
        auto task = self->m_asc.importApp(app, &self->m_analysis.lookupClient());
        imported = co_await std::move(task);
    } catch (...) {
        failure = failureText(std::current_exception());
    }
    // No generation is needed as in runLookup: m_importing bars a second import, so only the
    // object's own life is in question.
    if (self.isNull()) {
        co_return;
    }
    if (failure || !imported) {
        self->setIfChanged(self->m_importError, failure);
    } else {
        if (!self->m_window.isNull()) {
            self->m_window->open(imported);
        }
        // m_importing is still true here. If a listener calls release, endIfReleased therefore
        // holds back, and endOperation below ends the request after clearing the flag.
        emit self->finished();
    }
    self->endOperation(self->m_importing);
}

void AddAppRequest::watch() {
    if (!m_fetched || m_adding) {
        return;
    }
    setIfChanged(m_adding, true);
    // App and storefront are fixed at this moment; changing the link or storefront while the call
    // runs does not redirect it.
    fireAndForget(runWatch(QPointer<AddAppRequest>(this), *m_fetched, m_storefront));
}

QCoro::Task<void> AddAppRequest::runWatch(QPointer<AddAppRequest> self, ITunesApp app,
                                          QString storefront) {
    std::optional<WatchedApp> watched;
    std::optional<QString> failure;
    try {
        auto task = self->m_analysis.watch().add(QString::number(app.trackId), storefront,
                                                 app.trackName, addRequestSeller(app),
                                                 addRequestArtwork(app), app.trackViewUrl,
                                                 std::nullopt);
        watched = co_await std::move(task);
    } catch (...) {
        failure = failureText(std::current_exception());
    }
    if (self.isNull()) {
        co_return;
    }
    if (!watched) {
        // A failed watch shares m_error with the lookup, so the next lookUp clears it.
        self->setIfChanged(self->m_error, failure);
    } else {
        if (!self->m_window.isNull()) {
            self->m_window->showWatched(*watched);
        }
        emit self->finished();
    }
    self->endOperation(self->m_adding);
}

// Returns true only after finished has been emitted. A store failure returns false with m_addError
// set, while a call without a fetched app or during a lookup returns false and leaves m_addError
// alone.
bool AddAppRequest::add() {
    if (!m_fetched || m_isLooking) {
        return false;
    }
    const ITunesApp app = *m_fetched;
    const QString appId = QString::number(app.trackId);
    const auto fail = [this](const QString& reason) {
        setIfChanged(m_addError, std::optional<QString>(QStringLiteral("Could not add the app: ") +
                                                        reason));
        return false;
    };
    QList<std::shared_ptr<TrackedApp>> existing;
    try {
        existing = m_context.fetch<TrackedApp>(
            {[&](const TrackedApp& tracked) { return tracked.appId() == appId; }});
        m_context.throwIfDamaged();
    } catch (const Error& error) {
        // Adding blind could make a second record of an app the store already holds.
        return fail(error.message());
    }
    std::shared_ptr<TrackedApp> result;
    // An app already tracked is updated rather than added twice. Empty texts leave the stored
    // description and subtitle as they are, but the storefront is replaced in every case.
    if (!existing.isEmpty()) {
        result = existing.first();
        if (!m_oneLiner.isEmpty()) {
            result->setOneLiner(m_oneLiner);
        }
        if (!m_subtitle.isEmpty()) {
            result->setSubtitle(m_subtitle);
        }
        result->setStorefront(m_storefront);
        result->setLastUsed(Clock::current().now());
    } else {
        result = std::make_shared<TrackedApp>(appId, app.trackName,
                                              addRequestSeller(app).value_or(QString()),
                                              m_storefront, m_oneLiner, m_subtitle, m_fetchedLink,
                                              addRequestArtwork(app));
        try {
            m_context.insert(result);
        } catch (const Error& error) {
            return fail(error.message());
        }
        try {
            m_context.save();
        } catch (const Error& error) {
            // An app the store cannot hold is taken out again rather than left to fail every
            // later save.
            m_context.remove(result);
            return fail(error.message());
        }
    }
    setIfChanged(m_addError, std::nullopt);
    if (!m_window.isNull()) {
        m_window->open(result);
    }
    emit finished();
    return true;
}

// Moves the pick by step without wrapping round. With nothing picked the index is -1, so a step of
// 1 gives 0 and a step of -1 gives -2, clamped to 0: either key picks the first app. With three
// apps and the last one picked, 2 + 1 = 3 is clamped back to 2.
void AddAppRequest::movePick(int step) {
    const auto& apps = m_asc.apps();
    if (apps.isEmpty()) {
        return;
    }
    qsizetype index = -1;
    if (m_pickedASC) {
        for (qsizetype i = 0; i < apps.size(); ++i) {
            if (apps[i].id == *m_pickedASC) {
                index = i;
                break;
            }
        }
    }
    const qsizetype next = std::clamp<qsizetype>(index + step, 0, apps.size() - 1);
    setPickedASC(apps[next].id);
}

// Gives the request up. An idle one ends now; a busy one lives on until its last operation is
// over. Further calls have no effect.
void AddAppRequest::release() {
    if (m_released) {
        return;
    }
    m_released = true;
    endIfReleased();
}

// running refers to the member flag of the operation that is ending, m_importing or m_adding.
void AddAppRequest::endOperation(bool& running) {
    // Reset after the success has been told, so a closing sheet does not end the request first.
    setIfChanged(running, false);
    endIfReleased();
}

void AddAppRequest::endIfReleased() {
    if (m_released && !m_ended && !m_isLooking && !m_importing && !m_adding) {
        // m_ended keeps the deletion to a single request. deleteLater waits for the event loop, so
        // the code that led here can still finish on a living object.
        m_ended = true;
        deleteLater();
    }
}

} // namespace vantora
