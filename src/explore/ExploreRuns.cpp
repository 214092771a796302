/*
 * Runs the two kinds of exploration as coroutines, from seed to finished ExploreResults, reporting
 * progress on the way. runNiche searches the store for the seeds, ranks the apps found, reads
 * autocomplete twice, with the second pass built from the first, and mines apps and suggestions
 * together. runRankedFor starts from one app, builds candidate searches from its texts and
 * suggestions, and checks them one by one for the app's position. Both go through readHints, and
 * each stretch of requests has its own ServiceWatch, whose token is handed to the client. A
 * cancellation may therefore come from the caller or from the watch giving up, and the handlers
 * have to tell these apart.
 */
#include "explore/ExploreRuns.h"

#include <algorithm>
#include <limits>

#include "appstore/AppStoreClient.h"
#include "appstore/StoreAppCompetitor.h"
#include "explore/ExploreError.h"
#include "explore/ExploreMining.h"
#include "explore/ExplorePrompts.h"
#include "explore/ExploreRanking.h"
#include "explore/ExploreWords.h"
#include "explore/ServiceWatch.h"
#include "plan/TextRules.h"
#include "platform/Error.h"
#include "platform/Clock.h"
#include "platform/TextForms.h"
#include "platform/ConcurrentMap.h"

namespace vantora::Explore {

namespace {

constexpr qsizetype kSeedLimit = 8;
constexpr int kSearchLimit = 25;
constexpr qsizetype kKeptApps = 12;
// With the 12 follow-ups this allows 60 autocomplete prompts for a niche run.
constexpr qsizetype kNicheHintLimit = 48;
constexpr qsizetype kRankedForHintLimit = 40;
constexpr qsizetype kFollowUpLimit = 12;
constexpr int kHintsInFlight = 3;
constexpr qsizetype kMinedLimit = 60;
constexpr int kMinDescriptionApps = 3;
constexpr qsizetype kCandidateLimit = 80;
constexpr int kRankDepth = 200;
// Counts failures in a row in runRankedFor, whereas kAttempts is handed to the client for a single
// search.
constexpr int kFailuresToStop = 3;
constexpr int kAttempts = 3;

const QString kLookingUp = QStringLiteral("Looking up the app");
const QString kSearching = QStringLiteral("Searching the store for apps");
const QString kReadingHints = QStringLiteral("Reading App Store autocomplete");
const QString kCollecting = QStringLiteral("Collecting searches from their names and descriptions");
const QString kChecking = QStringLiteral("Checking where it ranks");

void report(const ExploreProgressSink& progress, const QString& message,
            std::optional<int> done = std::nullopt, std::optional<int> total = std::nullopt) {
    if (progress) {
        progress(ExploreProgress{message, done, total});
    }
}

// The texts are taken by value because a coroutine may outlive the caller's arguments once it
// suspends; `client` is a bare pointer and must stay alive until the task ends.
QCoro::Task<CompetitorApp> lookUp(QString appId, QString storefront, AppStoreClient* client) {
    try {
        const ITunesApp app = co_await client->listing(appId, storefront, false);
        // The catch for CancelledError stands first so that a cancellation leaves with its own
        // type and is not reported as a failed lookup.
        co_return competitorFromStoreApp(app);
    } catch (const CancelledError&) {
        throw;
    } catch (const Error& error) {
        throw ExploreError::lookup(error.message());
    }
}

// Not a coroutine itself, so the client's task holds its own copies of the texts.
QCoro::Task<QStringList> suggestionsFor(AppStoreClient* client, const QString& prompt,
                                        const QString& storefront, const ServiceWatch& watch) {
    return client->hints(prompt, storefront, std::nullopt, watch.token(), watch.requestEvents());
}

// One prompt's suggestions; the client tells the watch of each request, and a failure is
// told to it here.
QCoro::Task<QStringList> watchedSuggestions(AppStoreClient* client, QString prompt,
                                            QString storefront, ServiceWatch* watch) {
    try {
        // Awaited inside the try on purpose: handing the task back without awaiting it would let
        // its exception pass by the handler, and the watch would not hear of the failure.
        co_return co_await suggestionsFor(client, prompt, storefront, *watch);
    } catch (...) {
        watch->failed();
        // Rethrown so that concurrentMap records a failed outcome, which readHints keeps apart
        // from an answer with no suggestions.
        throw;
    }
}

// One autocomplete pass, at most three prompts in flight; a failed prompt gives no suggestions.
// Once the service is found out of reach, or silent for waitSeconds, the prompts left give none
// at once. Adds the number of prompts the store answered to `answered`.
QCoro::Task<QList<HintGroup>> readHints(QStringList prompts, QString storefront,
                                        AppStoreClient* client, int offset, int total,
                                        ExploreProgressSink progress, CancellationToken token,
                                        double waitSeconds, int* answered) {
    // `offset` continues the count across passes: after 48 first prompts, the first of 12
    // follow-ups reports 49 of 60.
    const auto onAnswer = [&progress, offset, total](int done, int) {
        report(progress, kReadingHints, offset + done, total);
    };
    // Lives in this coroutine's frame and is shared by pointer with the requests in flight, so it
    // has to be declared before concurrentMap is awaited and outlast it.
    ServiceWatch watch(*client, client->endpoints().hintsBaseUrl, token, waitSeconds);
    const auto ask = [client, storefront, watch = &watch](QString prompt) {
        return watchedSuggestions(client, std::move(prompt), storefront, watch);
    };
    const auto outcomes = co_await concurrentMap(prompts, kHintsInFlight, onAnswer, ask);
    // Failures come back as values in `outcomes`, so the caller's own cancellation is checked
    // here; otherwise it could pass for prompts without an answer.
    token.throwIfCancelled();
    QList<HintGroup> groups;
    for (qsizetype i = 0; i < prompts.size(); ++i) {
        const auto& outcome = outcomes[i];
        // Failed prompts keep an empty group, so groups match the prompts in number and order. An
        // answer with no suggestions still adds to `answered`, because the service did respond.
        groups.append({prompts[i], outcome.isSuccess() ? outcome.value() : QStringList()});
        *answered += outcome.isSuccess() ? 1 : 0;
    }
    co_return groups;
}

// Counts per prompt, so a suggestion returned for two prompts counts twice.
qint64 suggestionCount(const QList<HintGroup>& groups) {
    qint64 count = 0;
    for (const HintGroup& group : groups) {
        count += group.suggestions.size();
    }
    return count;
}

ExploreResults::App resultApp(const CompetitorApp& app) {
    return ExploreResults::App{app.appId(),     app.name, app.genres.value(0),
                               app.ratingCount, app.hits, app.bestRank};
}

// The first seed is the closest to what was asked, and a phrase says more than a lone word.
// rankFoundApps sums these weights: an app found by the first seed and by a later single word gets
// 4.
double searchWeight(qsizetype index, const QString& seed) {
    if (index == 0) {
        return 3.0;
    }
    return seed.contains(u' ') ? 2.0 : 1.0;
}

// Fewer than two content words leave little to go on, so expandHints is then told to take more
// bases.
bool isBroad(const QString& words) {
    const QStringList tokens = TextRules::tokens(words);
    return std::count_if(tokens.cbegin(), tokens.cend(), ExploreWords::isContentWord) < 2;
}

// The store's ids in its order, only the first 200.
QStringList rankedIds(const ITunesResponse& answer) {
    // The ids are made into decimal strings to compare with appId() and the keys of ownApps. An
    // id's index plus 1 is its rank.
    QStringList ids;
    for (const ITunesApp& app : answer.results) {
        if (ids.size() >= kRankDepth) {
            break;
        }
        ids.append(QString::number(app.trackId));
    }
    return ids;
}

} // namespace

QCoro::Task<ExploreResults> runNiche(ExploreSeed seed, QString storefront, AppStoreClient* client,
                                     ExploreProgressSink progress, CancellationToken token,
                                     double waitSeconds) {
    // Lowered once at the start so that every request of the run names the storefront in the same
    // form.
    storefront = storefront.toLower();
    QStringList seeds;
    bool broad = true;
    std::optional<CompetitorApp> seedApp;
    if (const auto* words = std::get_if<ExploreSeed::Words>(&seed.value)) {
        seeds = promptsFromWords(words->text, kSeedLimit);
        // `broad` changes for typed words alone; a run that starts from an app keeps it true.
        broad = isBroad(words->text);
    } else {
        report(progress, kLookingUp);
        seedApp = co_await lookUp(std::get<ExploreSeed::App>(seed.value).id, storefront, client);
        seeds = promptsFromName(seedApp->name, kSeedLimit);
    }
    if (seeds.isEmpty()) {
        throw ExploreError::nothingToSearch();
    }

    // lookUp takes no token, so for an app seed this is the first point where a cancellation
    // during the lookup takes effect.
    token.throwIfCancelled();
    const int seedCount = int(seeds.size());
    report(progress, kSearching, 0, seedCount);
    QList<FoundSearch> entries;
    // Requests the store answered, searches and autocomplete alike: with none, nothing the run
    // finds says anything about the niche, so it fails rather than pass for an empty niche.
    int answered = 0;
    ServiceWatch store(*client, client->endpoints().storeBaseUrl, token, waitSeconds);
    // Searches run one after another. That keeps `entries` in seed order, which rankFoundApps uses
    // for its last ties.
    for (qsizetype i = 0; i < seeds.size(); ++i) {
        FoundSearch entry{seeds[i], searchWeight(i, seeds[i]), {}};
        try {
            const ITunesResponse answer =
                co_await client->search(seeds[i], storefront, kSearchLimit, false, true,
                                        kAttempts, store.token(), store.requestEvents());
            // Raised before the results are read, so a search that finds nothing still proves that
            // the store answered.
            ++answered;
            for (const ITunesApp& app : answer.results) {
                entry.results.append(competitorFromStoreApp(app));
            }
        } catch (const CancelledError&) {
            // The watch's token can end a request as cancelled too. If the watch did not give up,
            // the caller cancelled and the exception goes on; otherwise control reaches the gaveUp
            // test below, which reports the store as unavailable.
            if (!store.gaveUp()) {
                throw;
            }
        } catch (const Error&) {
            // A failed search costs only its own results; the client has already retried.
            store.failed();
        }
        // A store out of reach finds no apps: the run fails rather than report none found.
        if (store.gaveUp()) {
            throw ExploreError::searchUnavailable();
        }
        // A search that failed is added with no results, which contributes nothing to the ranking,
        // and progress still advances.
        entries.append(entry);
        report(progress, kSearching, int(i) + 1, seedCount);
        token.throwIfCancelled();
    }

    QList<CompetitorApp> apps = rankFoundApps(entries);
    if (seedApp) {
        const bool found = std::any_of(apps.cbegin(), apps.cend(), [&](const CompetitorApp& app) {
            return app.appId() == seedApp->appId();
        });
        // Put in front before the list is cut to 12, so an app the searches missed cannot fall off
        // the end; it takes one of the 12 places.
        if (!found) {
            apps.prepend(*seedApp);
        }
    }
    // Also when every search failed: the count then says that the store gave nothing.
    report(progress, QStringLiteral("Found %1 apps ranking for those searches").arg(apps.size()));
    apps = apps.mid(0, kKeptApps);

    const QStringList prompts = expandHints(seeds, broad, kNicheHintLimit);
    const int firstCount = int(prompts.size());
    report(progress, kReadingHints, 0, firstCount);
    QList<HintGroup> groups = co_await readHints(prompts, storefront, client, 0, firstCount,
                                                 progress, token, waitSeconds, &answered);
    // Needs the finished first pass, since the follow-ups are chosen from its suggestions. The
    // total grows only when there are some.
    const QStringList followUps = followUpPrompts(groups, seeds, kFollowUpLimit);
    if (!followUps.isEmpty()) {
        const int total = firstCount + int(followUps.size());
        report(progress, kReadingHints, firstCount, total);
        groups += co_await readHints(followUps, storefront, client, firstCount, total, progress,
                                     token, waitSeconds, &answered);
    }

    token.throwIfCancelled();
    // An app seed may go on without any answer, because its own listing was read and can still be
    // mined. Typed words leave nothing to mine in that case.
    if (answered == 0 && !seedApp) {
        throw ExploreError::searchUnavailable();
    }
    report(progress, kCollecting);
    const QList<ExploreResults::Search> searches =
        collectFromListings(seeds, apps, groups, kMinedLimit, kMinDescriptionApps);
    if (searches.isEmpty()) {
        throw ExploreError::nothingFound();
    }

    ExploreResults results;
    results.seeds = seeds;
    for (const CompetitorApp& app : std::as_const(apps)) {
        results.apps.append(resultApp(app));
    }
    results.searches = searches;
    // `groups` holds both passes by now, so the count covers the follow-ups as well.
    results.hintCount = suggestionCount(groups);
    results.generatedAt = Clock::current().now();
    if (seedApp) {
        results.about = seedApp->name;
    }
    co_return results;
}

QCoro::Task<ExploreResults> runRankedFor(QString appId, QString storefront,
                                         QMap<QString, QString> ownApps, QStringList followed,
                                         AppStoreClient* client, ExploreTopSink onTop,
                                         ExploreProgressSink progress, CancellationToken token,
                                         double waitSeconds) {
    storefront = storefront.toLower();
    report(progress, kLookingUp);
    // Not const: hits and bestRank are overwritten at the end with what the checks found.
    CompetitorApp app = co_await lookUp(appId, storefront, client);

    token.throwIfCancelled();
    const QStringList seeds = promptsFromName(app.name, kSeedLimit);
    QStringList prompts = expandHints(seeds, true, kRankedForHintLimit);
    // The store's suggestions for the brand itself show what people call the app.
    const QString brand =
        TextForms::collapseWhitespace(TextRules::splitTitle(app.name).head).toLower();
    // When the brand is among the seeds, the expansion above already had it as a base. Otherwise
    // it goes in front after the limit of 40 was applied, giving up to 42 prompts. The form ending
    // in a space asks for phrases that go on after the brand.
    if (!brand.isEmpty() && !seeds.contains(brand)) {
        prompts = QStringList{brand, brand + u' '} + prompts;
    }

    const int promptCount = int(prompts.size());
    report(progress, kReadingHints, 0, promptCount);
    int answered = 0;
    const QList<HintGroup> groups =
        co_await readHints(prompts, storefront, client, 0, promptCount, progress, token,
                           waitSeconds, &answered);

    token.throwIfCancelled();
    // Autocomplete that gave nothing does not end the run: the name, the followed searches and the
    // description can still supply candidates.
    const QList<ExploreResults::Search> candidates =
        rankCandidates(app, groups, followed, kCandidateLimit);
    if (candidates.isEmpty()) {
        throw ExploreError::nothingFound();
    }

    const int candidateCount = int(candidates.size());
    report(progress, kChecking, 0, candidateCount);
    int checked = 0;
    int failuresInRow = 0;
    QList<ExploreResults::Search> ranked;
    ServiceWatch store(*client, client->endpoints().storeBaseUrl, token, waitSeconds);
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        const ExploreResults::Search& candidate = candidates[i];
        token.throwIfCancelled();
        try {
            const ITunesResponse answer =
                co_await client->search(candidate.text, storefront, kRankDepth, true, false,
                                        kAttempts, store.token(), store.requestEvents());
            ++checked;
            // Any answer starts the count afresh: two failures, an answer and another failure
            // leave it at 1, and the checking goes on.
            failuresInRow = 0;
            // Called before the app is looked for, so the top results are passed on even for
            // searches where it does not rank.
            if (onTop) {
                onTop(candidate.text,
                      SearchTop::fromResults(Clock::current().today(), answer.results));
            }
            const QStringList ids = rankedIds(answer);
            const qsizetype position = ids.indexOf(app.appId());
            // indexOf gives -1 for an app outside the ids kept, and such a search is left out of
            // `ranked`. Index 0 becomes rank 1.
            if (position >= 0) {
                ExploreResults::Search found = candidate;
                found.rank = position + 1;
                QMap<QString, qint64> ownRanks;
                for (auto it = ownApps.cbegin(); it != ownApps.cend(); ++it) {
                    const qsizetype own = ids.indexOf(it.key());
                    // Own apps that are absent from these results get no entry, so a missing key
                    // means not found here, not rank 0.
                    if (own >= 0) {
                        ownRanks.insert(it.key(), own + 1);
                    }
                }
                found.ownRanks = ownRanks;
                ranked.append(found);
            }
        } catch (const CancelledError&) {
            // Unlike in runNiche, a watch that gave up does not throw: the loop ends below and the
            // ranks found so far are kept.
            if (!store.gaveUp()) {
                throw;
            }
        } catch (const Error&) {
            // Checked first, so a request that failed while the caller was cancelling ends the run
            // as cancelled and is not counted as a store failure.
            token.throwIfCancelled();
            store.failed();
            if (++failuresInRow >= kFailuresToStop) {
                break;
            }
        }
        // The checks left would only fail in turn.
        if (store.gaveUp()) {
            break;
        }
        report(progress, kChecking, int(i) + 1, candidateCount);
    }
    // One answered check is enough for a result. An app that ranks nowhere then yields an empty
    // list of searches, not an error.
    if (checked == 0) {
        throw ExploreError::searchUnavailable();
    }

    // Best rank first, with the text deciding between equal ranks. This replaces the candidate
    // order, though each search keeps its candidate score.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
        const qint64 rankA = a.rank.value_or(std::numeric_limits<qint64>::max());
        const qint64 rankB = b.rank.value_or(std::numeric_limits<qint64>::max());
        if (rankA != rankB) {
            return rankA < rankB;
        }
        return TextForms::codePointLess(a.text, b.text);
    });

    app.hits = ranked.size();
    // 0 stands for "no rank yet", which cannot clash with a real rank as those start at 1. It
    // stays 0 when nothing ranked.
    app.bestRank = 0;
    for (const ExploreResults::Search& search : std::as_const(ranked)) {
        // Reading the rank directly relies on the loop above, which sets it on each search before
        // adding it to `ranked`.
        app.bestRank = app.bestRank == 0 ? *search.rank : std::min(app.bestRank, *search.rank);
    }

    ExploreResults results;
    results.seeds = seeds;
    results.apps = {resultApp(app)};
    results.searches = ranked;
    results.hintCount = suggestionCount(groups);
    results.generatedAt = Clock::current().now();
    results.about = app.name;
    // The difference covers failed checks and those never reached: 80 candidates with 50 answers
    // leave 30.
    results.rankedFor = ExploreResults::RankedFor{
        app.appId(), app.name, checked, candidateCount - checked, ownApps,
    };
    co_return results;
}

} // namespace vantora::Explore
