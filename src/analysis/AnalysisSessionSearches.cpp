/*
 * Edits the searches of an analysis run and of its tracked app, always through the main model
 * context. The slow path is addSearches, which reads store results and judges each search while
 * suspended, then looks the run and app up again by id and passes the outcomes to
 * mergeAddedSearches. The methods that edit the model change the objects first and save
 * afterwards, and a rank check for new searches starts only once they are saved. parseSearches and
 * newSearches touch no stored state and only prepare lists of texts.
 */
#include "analysis/AnalysisSession.h"

#include <QRegularExpression>

#include "account/AccountSession.h"
#include "account/JudgeService.h"
#include "account/ZandroError.h"
#include "analysis/AnalysisError.h"
#include "analysis/AnalysisOptions.h"
#include "analysis/RunJudging.h"
#include "model/AnalysisRun.h"
#include "model/KeywordResult.h"
#include "model/RateLimiter.h"
#include "model/SearchChoices.h"
#include "model/TrackedApp.h"
#include "platform/Async.h"
#include "platform/ConcurrentMap.h"
#include "platform/Error.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"
#include "tracking/RankTracker.h"

namespace vantora {

namespace {

const QString appGoneText = QStringLiteral("The app was removed while its searches were judged.");
const QString runGoneText =
    QStringLiteral("The analysis was deleted while its searches were judged.");

} // namespace

QStringList AnalysisSession::parseSearches(const QString& text) {
    // Splits at commas and at line breaks of every listed kind, including vertical tab, form feed
    // and the Unicode line and paragraph separators. A Windows line end gives an empty piece
    // between its two characters, which SkipEmptyParts drops.
    static const QRegularExpression breaks(
        QStringLiteral("[,\\n\\x{000B}\\x{000C}\\r\\x{0085}\\x{2028}\\x{2029}]"),
        QRegularExpression::UseUnicodePropertiesOption);
    QStringList result;
    QSet<QString> seen;
    for (const QString& piece : text.split(breaks, Qt::SkipEmptyParts)) {
        const QString search = SearchChoices::normalizedSearch(piece);
        // Blank pieces and repeats are judged on the normalised form, so the first occurrence
        // fixes a search's place in the result.
        if (search.isEmpty() || seen.contains(search)) {
            continue;
        }
        seen.insert(search);
        result.append(search);
    }
    return result;
}

QStringList AnalysisSession::newSearches(const QStringList& searches, const AnalysisRun& run) {
    // Both sides are normalised for the comparison, but the texts come back as they were passed
    // in. The set holds only the run's searches, so a repeat within the given list is kept.
    QSet<QString> known;
    for (const auto& result : run.keywords()) {
        known.insert(SearchChoices::normalizedSearch(result->text()));
    }
    QStringList fresh;
    for (const QString& search : searches) {
        if (!known.contains(SearchChoices::normalizedSearch(search))) {
            fresh.append(search);
        }
    }
    return fresh;
}

QCoro::Task<AnalysisSession::AddOutcome>
AnalysisSession::addSearches(QStringList searches, std::shared_ptr<AnalysisRun> run,
                             std::shared_ptr<TrackedApp> app,
                             std::function<void(AddProgress)> progress,
                             CancellationToken cancel) {
    // Sign-in and listing are checked before anything is sent, so a call that cannot succeed costs
    // no requests. Without credentials the sign-in flow is opened and the call still throws; it
    // does not resume after sign-in.
    const std::optional<JudgeAuth> auth = m_account->judgeAuth();
    if (!auth) {
        m_account->beginSignIn(SignInFlow::Step::Welcome);
        throw ZandroError::signedOut();
    }
    const std::optional<Listing> listing = run->listing();
    if (!listing) {
        throw AnalysisError::listing(QStringLiteral("The analysis has no listing."));
    }
    const AnalysisOptions options = makeAnalysisOptions(*app, currentSettings(), run->storefront());
    auto limiter = std::make_shared<RateLimiter>(int(options.serpRpm), options.serpBudgetSeconds);
    auto client = std::make_shared<AppStoreClient>(m_cache, limiter, m_services.endpoints);
    auto judge = makeJudge(*auth, run->judgeModel(), int(options.concurrency));
    // Only ids cross the waits below: the run or the app may be deleted meanwhile.
    const PersistentIdentifier runRef = run->persistentId();
    const PersistentIdentifier appRef = app->persistentId();
    // Parameters live in the coroutine frame until it ends, so without these resets the run and
    // the app would be held through both waits.
    run.reset();
    app.reset();
    // Becomes null when the session is destroyed. After the first wait no member may be used until
    // this has been checked; everything used in between is a local or a captured copy.
    QPointer<AnalysisSession> self(this);

    const QString country = options.country.toLower();
    const QList<Candidate> candidates = SearchChoices::candidates(searches, country);
    const int n = int(searches.size());
    // Holds its own copy of the callback, which may be empty, and is itself copied into the
    // callbacks below.
    const std::function report = [progress](AddProgress::Step step, int done, int total) {
        if (progress) {
            progress(AddProgress{step, done, total});
        }
    };
    report(AddProgress::Step::ReadingResults, 0, n);
    // Stays empty when store results are switched off. Judging then runs without them, and each
    // scored search gets a default-constructed result below.
    TopResults tops;
    if (options.serp) {
        auto reading = client->searchMany(
            searches, country, int(options.serpLimit), [report](int done, int total) {
                report(AddProgress::Step::ReadingResults, done, total);
            });
        tops = co_await std::move(reading);
    }
    report(AddProgress::Step::Judging, 0, n);
    const Listing judgedListing = *listing;
    // At least one judgement runs at a time, so a configured concurrency of 0 still makes
    // progress.
    auto judging = concurrentMap(
        candidates, std::max(int(options.concurrency), 1),
        [report](int done, int total) { report(AddProgress::Step::Judging, done, total); },
        [judge, judgedListing, tops](Candidate candidate) {
            return judgeCandidate(candidate, judge, judgedListing, tops);
        });
    // Each outcome holds either a judgement or an error, so one failed search does not lose the
    // others.
    const auto outcomes = co_await std::move(judging);

    QList<ScoredKeyword> judged;
    QList<std::exception_ptr> errors;
    QStringList failed;
    // Outcomes are matched to candidates by index, and the shorter list sets the bound. With three
    // candidates of which the second failed, judged gets the first and third, while errors and
    // failed get one entry each for the second.
    for (qsizetype i = 0; i < std::min(candidates.size(), outcomes.size()); ++i) {
        if (!outcomes[i].isSuccess()) {
            errors.append(outcomes[i].error());
            failed.append(candidates[i].text);
            continue;
        }
        ScoredKeyword scored;
        scored.id = QUuid::createUuid();
        scored.candidate = candidates[i];
        scored.serp = tops.value(candidates[i].text);
        scored.judgment = outcomes[i].value();
        judged.append(scored);
    }
    // The pointer is tested first because the session may be gone, and nothing below works without
    // it. Cancellation is noticed only here, so the judgements already made are dropped and
    // nothing is stored.
    if (!self || cancel.isCancelled()) {
        throw CancelledError();
    }
    // Looked up afresh by id, since the run or the app may have been deleted during the waits.
    // Both lookups come before the first change, so a missing one leaves the model untouched.
    const auto currentRun = m_container.mainContext().model<AnalysisRun>(runRef);
    if (!currentRun) {
        throw Error(runGoneText);
    }
    const auto currentApp = m_container.mainContext().model<TrackedApp>(appRef);
    if (!currentApp) {
        throw Error(appGoneText);
    }
    co_return mergeAddedSearches(judged, errors, failed, *currentRun, *currentApp);
}

AnalysisSession::AddOutcome
AnalysisSession::mergeAddedSearches(const QList<ScoredKeyword>& judged,
                                    const QList<std::exception_ptr>& errors,
                                    const QStringList& failed, AnalysisRun& run, TrackedApp& app) {
    // With nothing judged the model stays unchanged: no errors either means there were no keywords
    // at all, otherwise the first error stands for the rest. A partial failure does not throw; its
    // texts go back in the outcome.
    if (judged.isEmpty()) {
        if (errors.isEmpty()) {
            throw AnalysisError::noKeywords();
        }
        try {
            std::rethrow_exception(errors.first());
        } catch (const ZandroError& error) {
            // The server no longer accepts the sign-in, so the local session is expired before the
            // same error goes on to the caller.
            if (error.kind() == ZandroError::Kind::SignedOut) {
                m_account->expireSession();
            }
            throw;
        }
    }
    ModelContext& context = m_container.mainContext();
    AddOutcome outcome;
    QHash<QUuid, std::shared_ptr<KeywordResult>> added;
    QStringList texts;
    for (const ScoredKeyword& scored : judged) {
        auto result = std::make_shared<KeywordResult>(scored);
        context.insert(result);
        run.appendKeyword(result);
        added.insert(result->id(), result);
        outcome.added.insert(result->id());
        texts.append(scored.candidate.text);
    }
    // Runs after every result has been appended, so the ticks are worked out over the whole run.
    // Ids of older results find no entry in added and keep their selection as it is.
    for (const QUuid& id : tickedIds(run)) {
        if (const auto result = added.value(id)) {
            result->setSelected(true);
        }
    }
    // Recorded before the save, so that one save covers the new results, their selection and the
    // app's own record.
    app.recordAddedSearches(texts, run.storefront());
    saveContext(QStringLiteral("Could not add the searches"));
    startFollowUp(m_ranks->check(app.appId(), run.storefront(), texts));
    outcome.failed = failed;
    return outcome;
}

QStringList AnalysisSession::addToRankings(const QStringList& searches,
                                           const std::shared_ptr<TrackedApp>& app,
                                           const QString& storefront) {
    // Returns only the searches that were not followed before. When there are none, both the save
    // and the rank check are skipped.
    const QStringList newly = app->followSearches(searches, storefront);
    if (newly.isEmpty()) {
        return {};
    }
    saveContext(QStringLiteral("Could not add the searches"));
    startFollowUp(m_ranks->check(app->appId(), storefront, newly));
    return newly;
}

void AnalysisSession::deleteSearches(const QSet<QUuid>& ids,
                                     const std::shared_ptr<AnalysisRun>& run,
                                     const std::shared_ptr<TrackedApp>& app) {
    // Collected first, because removing a result changes the run's keyword list and must not
    // happen while that list is being walked. Ids that belong to no result of this run are
    // ignored.
    QList<std::shared_ptr<KeywordResult>> doomed;
    for (const auto& result : run->keywords()) {
        if (ids.contains(result->id())) {
            doomed.append(result);
        }
    }
    if (doomed.isEmpty()) {
        return;
    }
    // The app records the results before they are deleted, while their contents can still be read.
    app->recordRemovedSearches(doomed, run->storefront());
    ModelContext& context = m_container.mainContext();
    for (const auto& result : doomed) {
        // Deleting a result takes it out of its run's list as well.
        context.remove(result);
    }
    saveContext(QStringLiteral("Could not delete the searches"));
}

void AnalysisSession::removeSearches(const QStringList& searches,
                                     const std::shared_ptr<TrackedApp>& app,
                                     const QString& storefront) {
    app->unfollowSearches(searches, storefront);
    saveContext(QStringLiteral("Could not remove the searches"));
}

} // namespace vantora
