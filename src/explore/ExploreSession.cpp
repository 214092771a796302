/*
 * Takes one exploration at a time from the typed text to a saved Exploration. start() gathers what
 * the run needs and hands it to the execute() coroutine, whose progress, top results and outcome
 * come back as queued calls to report(), the m_onTop sink and finish(). m_isRunning keeps a second
 * start out until finish() clears it, and m_cancel reaches the token the run holds. The outcome
 * must be queued after the run's reports, because finish() writes the closing message.
 */
#include "explore/ExploreSession.h"

#include <exception>

#include "explore/ExploreRuns.h"
#include "explore/FollowedSearches.h"
#include "model/AnalysisRun.h"
#include "model/Exploration.h"
#include "model/TrackedApp.h"
#include "plan/TextRules.h"
#include "platform/Async.h"
#include "platform/Clock.h"
#include "platform/Error.h"
#include "platform/ProgressText.h"
#include "platform/TextForms.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"

namespace vantora {

namespace {

// A saved "Keywords it ranks for" exploration younger than this is opened instead of run again.
constexpr qint64 recentSeconds = 86'400;

// Doubles as a state: report() compares m_message with this text to drop late progress, so a run
// must not report the same words itself.
const QString cancelling = QStringLiteral("Cancelling");

} // namespace

ExploreSession::ExploreSession(ModelContainer& container, AppStoreClient& client,
                               QObject* parent)
    : Observable(parent)
    , m_container(container)
    , m_client(client) {}

// A run may outlast the session. It is asked to stop here, since nobody is left to take its
// outcome; after finish() there is no token to cancel.
ExploreSession::~ExploreSession() {
    if (m_cancel) {
        m_cancel->cancel();
    }
}

void ExploreSession::setPendingOpen(std::optional<QUuid> id) {
    setIfChanged(m_pendingOpen, std::move(id));
}

// May be replaced or emptied during a run, because topSink() reads m_onTop at each delivery and
// not when the run starts.
void ExploreSession::setOnTop(TopSink onTop) {
    m_onTop = std::move(onTop);
    notifyChanged();
}

void ExploreSession::start(const QString& text, const QString& storefront, ExploreMode mode) {
    if (m_isRunning) {
        return;
    }
    Run run;
    run.seed = ExploreSeed::parse(text);
    const auto* words = std::get_if<ExploreSeed::Words>(&run.seed.value);
    if (words && words->text.isEmpty()) {
        return;
    }
    run.typed = text;
    // Lower-cased once here, because recentRankedFor() compares it exactly with the storefront
    // finish() saved from this same field.
    run.storefront = storefront.toLower();
    const auto* app = std::get_if<ExploreSeed::App>(&run.seed.value);
    // Rankings need an app to look for, so plain words run as a niche exploration whatever mode
    // was asked.
    run.mode = app && mode == ExploreMode::rankedFor ? ExploreMode::rankedFor : ExploreMode::niche;
    if (run.mode == ExploreMode::rankedFor) {
        // A recent exploration ends the start before any running state is set, so runEnded is not
        // emitted on this path.
        if (const std::optional<QUuid> recent = recentRankedFor(app->id, run.storefront)) {
            setPendingOpen(recent);
            return;
        }
        auto [ownApps, followed] = ownAppsAndFollowed(run.storefront);
        run.ownApps = std::move(ownApps);
        run.followed = std::move(followed);
    }

    {
        Observable::BatchGuard batch(*this);
        setIfChanged(m_isRunning, true);
        setIfChanged(m_runningMode, run.mode);
        // An app's title is not known yet, so the mode's own text stands in for it; runName() uses
        // the title once the results bring it.
        setIfChanged(m_runningName,
                     std::optional<QString>(app ? rawValue(run.mode) : TextForms::collapseWhitespace(text)));
        setIfChanged(m_runningStorefront, std::optional<QString>(run.storefront));
        setIfChanged(m_message, QStringLiteral("Starting"));
        setIfChanged(m_done, std::nullopt);
        setIfChanged(m_total, std::nullopt);
        setIfChanged(m_stepLog, QMap<int, QString>());
        setIfChanged(m_currentStep, std::nullopt);
        setIfChanged(m_errorMessage, std::nullopt);
    }
    m_cancel = run.cancel;
    // Made before the call below: arguments are evaluated in no fixed order, so inside that call
    // the storefront could be read after run had been moved away.
    ExploreTopSink onTop = topSink(run.storefront);
    fireAndForget(execute(QPointer<ExploreSession>(this), &m_client, progressSink(),
                          std::move(onTop), std::move(run)));
}

// m_isRunning stays true until finish() has run, so a new start is still refused while the
// cancelled run winds down.
void ExploreSession::cancel() {
    if (!m_isRunning || !m_cancel) {
        return;
    }
    m_cancel->cancel();
    setIfChanged(m_message, cancelling);
}

// Static, with its parameters taken by value, so the coroutine's frame keeps all it needs across
// each co_await except the client, which is only pointed to. Exceptions from the exploration are
// turned into an Outcome here, because the run is started without anyone waiting for its result.
QCoro::Task<void> ExploreSession::execute(QPointer<ExploreSession> session,
                                          AppStoreClient* client, ExploreProgressSink progress,
                                          ExploreTopSink onTop, Run run) {
    Outcome outcome;
    try {
        if (run.mode == ExploreMode::rankedFor) {
            const QString appId = std::get<ExploreSeed::App>(run.seed.value).id;
            auto exploring =
                Explore::runRankedFor(appId, run.storefront, run.ownApps, run.followed, client,
                                      std::move(onTop), std::move(progress), run.cancel);
            outcome.results = co_await std::move(exploring);
        } else {
            auto exploring = Explore::runNiche(run.seed, run.storefront, client,
                                               std::move(progress), run.cancel);
            outcome.results = co_await std::move(exploring);
        }
    } catch (const CancelledError&) {
        outcome.cancelled = true;
    } catch (const std::exception& error) {
        // Our own errors carry the user's sentence in what(); others say what they can.
        outcome.failure = QString::fromUtf8(error.what());
    } catch (...) {
        outcome.failure = QStringLiteral("The exploration stopped with an unknown error.");
    }
    // Moved only now that the exploration has ended, since the calls above were given parts of it;
    // finish() needs its seed, typed text, storefront and mode for the saved record.
    outcome.run = std::move(run);
    if (!session) {
        co_return;
    }
    // Queued behind the run's last progress reports, so the ending is what the screens see last.
    QMetaObject::invokeMethod(
        session.data(), [session, outcome] { session->finish(outcome); }, Qt::QueuedConnection);
}

// The queued call runs on the session's own thread, whichever thread reports. Qt drops it when the
// session is destroyed first, so the inner lambda needs no second check.
ExploreProgressSink ExploreSession::progressSink() {
    QPointer<ExploreSession> session(this);
    return [session](const ExploreProgress& progress) {
        if (!session) {
            return;
        }
        QMetaObject::invokeMethod(
            session.data(), [session, progress] { session->report(progress); },
            Qt::QueuedConnection);
    };
}

// Binds the run's storefront to each result, as the exploration hands over only the search and its
// top. Unlike report(), delivery does not stop at a cancel: results already read still reach the
// sink.
ExploreTopSink ExploreSession::topSink(const QString& storefront) {
    QPointer<ExploreSession> session(this);
    return [session, storefront](const QString& search, const SearchTop& top) {
        if (!session) {
            return;
        }
        QMetaObject::invokeMethod(
            session.data(),
            [session, storefront, search, top] {
                if (session->m_onTop) {
                    session->m_onTop(storefront, search, top);
                }
            },
            Qt::QueuedConnection);
    };
}

void ExploreSession::report(const ExploreProgress& progress) {
    if (m_message == cancelling) {
        return;
    }
    Observable::BatchGuard batch(*this);
    setIfChanged(m_message, progress.message);
    setIfChanged(m_done, progress.done);
    setIfChanged(m_total, progress.total);
    const std::optional<int> step = stepIndex(progress.message);
    // A message with an unknown beginning still shows as the status but leaves the checklist as it
    // was.
    if (!step) {
        return;
    }
    // The step never moves back during a run: with step 2 reached, a late message of step 1 leaves
    // 2 in place, yet still updates the count logged for step 1.
    setIfChanged(m_currentStep, std::max(m_currentStep.value_or(0), *step));
    // A step not logged yet reads as an empty string, so an empty suffix adds no entry. The map is
    // changed in place, past setIfChanged(), and so the change is announced by hand.
    if (m_stepLog.value(*step) != progressCountSuffix(progress.message, progress.done,
                                                      progress.total)) {
        m_stepLog.insert(*step,
                         progressCountSuffix(progress.message, progress.done, progress.total));
        notifyChanged();
    }
}

void ExploreSession::finish(const Outcome& outcome) {
    Observable::BatchGuard batch(*this);
    // Results are looked at first, so a run that completed before a cancel could stop it is still
    // saved.
    if (outcome.results) {
        const QString name = runName(outcome.run.seed, outcome.run.typed, outcome.results->about,
                                     outcome.run.mode);
        auto exploration = std::make_shared<Exploration>(outcome.run.typed, name,
                                                         outcome.run.storefront,
                                                         *outcome.results);
        ModelContext& context = m_container.mainContext();
        try {
            context.insert(exploration);
            context.save();
        } catch (const Error& error) {
            setIfChanged(m_errorMessage, std::optional<QString>(
                                             QStringLiteral("Could not save the exploration: ") +
                                             error.message()));
        }
        setIfChanged(m_pendingOpen, std::optional<QUuid>(exploration->id()));
        setIfChanged(m_message, QStringLiteral("Done"));
    } else if (outcome.cancelled) {
        setIfChanged(m_message, QStringLiteral("Cancelled"));
    } else {
        setIfChanged(m_errorMessage, std::optional<QString>(outcome.failure));
        setIfChanged(m_message, QStringLiteral("Failed"));
    }
    setIfChanged(m_isRunning, false);
    setIfChanged(m_runningName, std::nullopt);
    setIfChanged(m_runningStorefront, std::nullopt);
    // The token and m_isRunning are cleared before the signal, so a slot called directly from it
    // can start the next run without losing that run's token here.
    m_cancel.reset();
    emit runEnded();
}

// The filter narrows by age and storefront, and only what passes has its results read for the app
// id. Newest come first, so the first match is the latest. The age limit is strict: one saved 23
// hours ago is found, one saved exactly 86,400 seconds ago is not.
std::optional<QUuid> ExploreSession::recentRankedFor(const QString& appId,
                                                     const QString& storefront) {
    const QDateTime since = Clock::current().now().addSecs(-recentSeconds);
    QList<std::shared_ptr<Exploration>> found;
    try {
        FetchDescriptor<Exploration> descriptor;
        descriptor.filter = [&](const Exploration& exploration) {
            return exploration.createdAt() > since && exploration.storefront() == storefront;
        };
        descriptor.sortBefore = sortBy(&Exploration::createdAt, SortOrder::Descending);
        found = m_container.mainContext().fetch(descriptor);
    } catch (const Error&) {
        // A store that cannot be read holds no recent exploration; the run goes ahead.
        return std::nullopt;
    }
    for (const auto& exploration : found) {
        const std::optional<ExploreResults> results = exploration->results();
        if (results && results->rankedFor && results->rankedFor->appId == appId) {
            return exploration->id();
        }
    }
    return std::nullopt;
}

// Gives the name of each tracked app by its id, and the searches followed in each app's newest
// analysis of this storefront.
QPair<QMap<QString, QString>, QStringList>
ExploreSession::ownAppsAndFollowed(const QString& storefront) {
    QMap<QString, QString> ownApps;
    QStringList followed;
    QList<std::shared_ptr<TrackedApp>> apps;
    try {
        apps = m_container.mainContext().fetch<TrackedApp>();
    } catch (const Error&) {
        // A store that cannot be read has no own apps to compare with; the run goes ahead.
        return {ownApps, followed};
    }
    for (const auto& app : apps) {
        ownApps.insert(app->appId(), app->displayName(storefront));
        std::shared_ptr<AnalysisRun> latest;
        for (const auto& run : app->runs()) {
            // Case is ignored because the storefront asked for is lower-cased, while an analysis
            // may hold its own in capitals.
            if (run->storefront().compare(storefront, Qt::CaseInsensitive) == 0 &&
                (!latest || run->createdAt() > latest->createdAt())) {
                latest = run;
            }
        }
        // An app without an analysis here is still named among the own apps but adds no searches,
        // not even from its ranking list, since followedSearches() needs an analysis.
        if (!latest) {
            continue;
        }
        for (const QString& search : followedSearches(*app, *latest)) {
            // followedSearches() drops repeats within one app only; two apps may follow the same
            // search.
            if (!followed.contains(search)) {
                followed.append(search);
            }
        }
    }
    return {ownApps, followed};
}

// The match is exact in wording and case, so these beginnings must change together with the
// messages the explorations report, or the checklist stands still. No beginning is the start of
// another, so their order does not matter.
std::optional<int> ExploreSession::stepIndex(const QString& message) {
    static const QList<QPair<QString, int>> steps{
        {QStringLiteral("Looking up the app"), 0},
        {QStringLiteral("Searching the store for apps"), 0},
        {QStringLiteral("Found "), 0},
        {QStringLiteral("Reading App Store autocomplete"), 1},
        {QStringLiteral("Collecting searches"), 2},
        {QStringLiteral("Checking where it ranks"), 2},
    };
    for (const auto& [beginning, step] : steps) {
        if (message.startsWith(beginning)) {
            return step;
        }
    }
    return std::nullopt;
}

// Words name themselves, whatever the mode. For an app, a title head of "Lumo" gives "Keywords
// Lumo ranks for" or "Apps like Lumo"; a missing title, or a head that trims to nothing, falls
// through to the general names.
QString ExploreSession::runName(const ExploreSeed& seed, const QString& typed,
                                const std::optional<QString>& about, ExploreMode mode) {
    if (std::holds_alternative<ExploreSeed::Words>(seed.value)) {
        return TextForms::collapseWhitespace(typed);
    }
    const bool rankedFor = mode == ExploreMode::rankedFor;
    if (about) {
        const QString head = TextForms::trimWhitespaceAndNewlines(TextRules::splitTitle(*about).head);
        if (!head.isEmpty()) {
            return rankedFor ? QStringLiteral("Keywords ") + head + QStringLiteral(" ranks for")
                             : QStringLiteral("Apps like ") + head;
        }
    }
    return rankedFor ? QStringLiteral("Keywords this app ranks for")
                     : QStringLiteral("Apps like this one");
}

} // namespace vantora
