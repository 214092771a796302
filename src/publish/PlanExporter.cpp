/*
 * Assembles the plan document from an analysis run, its scored rows, the app's live listing and
 * the scores held in memory, and saves it as a file. The shorter build makes the rows and passes
 * them to the longer one, which leaves the planning to RunPlan and then fills the document;
 * buildSearches shares the header and keyword steps but skips the planning. Scores are read
 * through PlanScores alone, so what was not loaded beforehand comes out as absent. The file export
 * builds, encodes and writes in that order, and stops at the first step that fails.
 */
#include "publish/PlanExporter.h"

#include <algorithm>
#include <cmath>

#include <QHash>
#include <QSet>

#include "model/AnalysisRun.h"
#include "model/KeywordResult.h"
#include "model/ListingSnapshot.h"
#include "model/Storefront.h"
#include "model/TrackedApp.h"
#include "platform/FiniteScore.h"
#include "plan/KeywordPlan.h"
#include "plan/LiveFieldReview.h"
#include "plan/NameKey.h"
#include "plan/RunPlan.h"
#include "platform/Clock.h"
#include "platform/FileWriting.h"
#include "platform/JsonWriter.h"
#include "platform/TextForms.h"
#include "publish/PlanScores.h"

namespace vantora::PlanExporter {

namespace {

// Halves round away from zero: 7.25 becomes 72.5, then 73, then 7.3. NaN and infinity pass
// through, which leaves it to the encoder to refuse them.
double oneDecimal(double value) {
    return std::round(value * 10) / 10;
}

QString kindWord(const QString& kind) {
    static const QHash<QString, QString> words{
        {QStringLiteral("competitor_or_brand"), QStringLiteral("brand")},
        {QStringLiteral("generic_category"), QStringLiteral("generic")},
        {QStringLiteral("specific_need_or_feature"), QStringLiteral("need")},
        {QStringLiteral("occasion_or_audience"), QStringLiteral("occasion")},
    };
    // A kind that is not in the table is exported under its own name.
    return words.value(kind, kind);
}

QList<PlanExport::Suggestion> suggestionsOf(const QList<PlanSuggestion>& suggestions) {
    QList<PlanExport::Suggestion> exported;
    for (const PlanSuggestion& suggestion : suggestions) {
        exported.append(
            {suggestion.text, oneDecimal(suggestion.fit), suggestion.why, suggestion.alreadyThere});
    }
    return exported;
}

std::optional<PlanExport::Live> liveOf(const TrackedApp& app, const QString& storefront) {
    const auto snapshot = app.liveSnapshot(storefront);
    if (!snapshot) {
        return std::nullopt;
    }
    const QStringList own = storefrontForCode(storefront).locales();
    // The empty test must come first, as first() needs an element. A storefront without locales
    // therefore counts as a fallback, and so does a listing in the second of a storefront's
    // locales.
    return PlanExport::Live{
        snapshot->locale(),    snapshot->versionString(),
        snapshot->name(),      snapshot->subtitle(),
        snapshot->keywords(),  own.isEmpty() || snapshot->locale() != own.first(),
        snapshot->capturedAt()};
}

// The tracker's rank wins, and the stored top results are searched only when it has none. Their
// index starts at 0 and is -1 for an app not among them, so index 0 becomes rank 1 and -1 becomes
// absent, not rank 0.
std::optional<qint64> rankOf(const PlanScores& scores, const QString& appId,
                             const QString& storefront, const QString& key) {
    if (const auto tracked = scores.trackedRank(appId, storefront, key)) {
        return tracked;
    }
    const qsizetype place = scores.topResultIds(storefront, key).indexOf(appId);
    if (place < 0) {
        return std::nullopt;
    }
    return place + 1;
}

} // namespace

std::shared_ptr<AnalysisRun> latestRun(const TrackedApp& app, const QString& storefront) {
    std::shared_ptr<AnalysisRun> newest;
    for (const auto& run : app.runs()) {
        // The null test guards the date comparison for the first match. A strictly later time is
        // needed to replace a run, so of times 3, 5, 5 the first 5 stays. Without a match the
        // answer is null.
        if (run->storefront().compare(storefront, Qt::CaseInsensitive) == 0 &&
            (!newest || run->createdAt() > newest->createdAt())) {
            newest = run;
        }
    }
    return newest;
}

// These must be made by the same nameKey that keywordsOf uses, or scores loaded under them would
// not be found again. Repeated searches give repeated keys.
QStringList searchKeys(const AnalysisRun& run) {
    QStringList keys;
    for (const auto& result : run.keywords()) {
        keys.append(nameKey(result->text()));
    }
    return keys;
}

std::optional<PlanExport> build(const TrackedApp& app, const AnalysisRun& run,
                                const PlanScores& scores, const UserDefaults& defaults,
                                const std::optional<QString>& subtitle) {
    return build(app, run, KeywordRow::rows(run), scores, defaults, subtitle);
}

namespace {

// The document's header: the app, its storefront and the analysis the rows come from.
PlanExport documentHead(const TrackedApp& app, const AnalysisRun& run, const QString& storefront,
                        qsizetype searches) {
    PlanExport document;
    document.generatedAt = Clock::current().now();
    document.app = {app.appId(), app.displayName(storefront),
                    app.bundleId().isEmpty() ? std::nullopt : std::optional(app.bundleId())};
    // Only the document's copy is lower-cased; the caller's code, used for the score lookups,
    // keeps its case.
    document.storefront = storefront.toLower();
    document.analysis = {run.createdAt(), run.judge(), searches};
    return document;
}

// Every row with its scores, best Fit first.
QList<PlanExport::Keyword> keywordsOf(const TrackedApp& app, const QString& storefront,
                                      QList<KeywordRow> rows, const PlanScores& scores) {
    // Rows can share a key, and the first in the given order sets the quality for them all, so
    // this has to run before the sort. With fits of 40 and then 70 under one key, both chances are
    // worked out from 40, although the 70 is written first.
    QHash<QString, double> quality;
    quality.reserve(rows.size());
    for (const KeywordRow& row : rows) {
        const QString key = nameKey(row.text);
        if (!quality.contains(key)) {
            quality.insert(key, row.composite);
        }
    }
    // NaN compares false with everything and would break the order a sort relies on, hence
    // finiteScore in the comparison. Rows with equal fits keep their given order.
    std::stable_sort(rows.begin(), rows.end(), [](const KeywordRow& a, const KeywordRow& b) {
        return finiteScore(a.composite) > finiteScore(b.composite);
    });
    QList<PlanExport::Keyword> keywords;
    keywords.reserve(rows.size());
    for (const KeywordRow& row : rows) {
        const QString key = nameKey(row.text);
        // Looked up once for two uses: it is exported and also goes into the chance. The chance
        // takes the unrounded quality; rounding is for the written fit alone.
        const std::optional<qint64> rank = rankOf(scores, app.appId(), storefront, key);
        keywords.append(
            {row.text, oneDecimal(row.composite), scores.popularity(storefront, key),
             scores.difficulty(storefront, key),
             scores.chance(storefront, key, app.appId(), rank, quality.value(key, 0)), rank,
             row.placement, kindWord(row.kind), row.selected});
    }
    return keywords;
}

} // namespace

std::optional<PlanExport> build(const TrackedApp& app, const AnalysisRun& run,
                                QList<KeywordRow> rows, const PlanScores& scores,
                                const UserDefaults& defaults,
                                const std::optional<QString>& subtitle) {
    // The rows are still needed for the keyword list below, so they are not moved here.
    std::optional<RunPlan> built = RunPlan::build(app, run, rows, defaults, subtitle);
    if (!built) {
        return std::nullopt;
    }
    // These refer into `built`, which must stay untouched until the document is filled.
    const QString& storefront = built->storefront;
    const QString& title = built->title;
    const QString& planSubtitle = built->planSubtitle;
    const KeywordPlan& plan = built->plan;

    PlanExport document = documentHead(app, run, storefront, rows.size());
    for (const auto& proposal : built->proposals) {
        document.plan.subtitleProposals.append({proposal.text, proposal.covers});
    }
    document.live = liveOf(app, storefront);
    // Without a live listing the storefront's first locale is used, and without that the locale
    // stays unset. Unlike planLocale, this does not go on to the app's primary locale.
    if (document.live) {
        document.locale = document.live->locale;
    } else if (const QStringList locales = storefrontForCode(storefront).locales();
               !locales.isEmpty()) {
        document.locale = locales.first();
    }
    // A diff needs live keywords to compare with, so the document has either both parts or
    // neither.
    if (document.live) {
        const LiveFieldReview review(document.live->keywords, plan.pack, title, planSubtitle);
        document.diff =
            PlanExport::Diff{review.toAdd, review.toDrop, review.kept, review.wastedChars};
    }
    // The rows are given away here; their count was taken for the header earlier, and nothing
    // below may read them.
    document.keywords = keywordsOf(app, storefront, std::move(rows), scores);

    document.plan.title = title;
    document.plan.subtitle = planSubtitle;
    document.plan.keywordField = plan.pack.field;
    // Counted in graphemes, not QString units: an e followed by a combining accent is one, not
    // two.
    document.plan.keywordFieldLength = TextForms::graphemeCount(plan.pack.field);
    document.plan.keywordFieldWords = plan.pack.words;
    document.plan.titleSuggestions = suggestionsOf(plan.titleSuggestions);
    document.plan.subtitleSuggestions = suggestionsOf(plan.subtitleSuggestions);
    return document;
}

std::optional<PlanExport> buildSearches(const TrackedApp& app, const AnalysisRun& run,
                                        QList<KeywordRow> rows, const PlanScores& scores) {
    // The same test RunPlan makes, so both builds refuse the same runs.
    if (!run.listing()) {
        return std::nullopt;
    }
    const QString storefront = run.storefront();
    // The plan object is still written, with empty texts and lists and a length of 0, while
    // locale, live and diff are left out.
    PlanExport document = documentHead(app, run, storefront, rows.size());
    document.keywords = keywordsOf(app, storefront, std::move(rows), scores);
    return document;
}

QString suggestedFileName(const AnalysisRun& run) {
    // The UTC day gives one run the same name in every time zone: one made at 23:30 on a Monday,
    // five hours behind UTC, is named for Tuesday.
    const QString day = run.createdAt().toUTC().date().toString(QStringLiteral("yyyy-MM-dd"));
    const QString storefront = run.storefront();
    if (!isSafePathComponent(storefront)) {
        return QStringLiteral("vantora-plan-%1.json").arg(day);
    }
    // Both markers are filled in one call, so a marker inside the storefront text would not itself
    // be replaced.
    return QStringLiteral("vantora-plan-%1-%2.json").arg(storefront, day);
}

std::optional<QString> exportToFile(const TrackedApp& app, const AnalysisRun& run,
                                    const PlanScores& scores, const UserDefaults& defaults,
                                    const QString& path) {
    // A value returned from this function means failure, so the tests here read the other way
    // round from those on build.
    const auto document = build(app, run, scores, defaults);
    if (!document) {
        return QStringLiteral("The analysis's listing could not be read.");
    }
    QByteArray data;
    try {
        // Encoding finishes before the path is touched, so a refused score leaves an existing file
        // as it was.
        data = document->encode(true);
    } catch (const EncodingError&) {
        return QStringLiteral("A score of the plan is not a number.");
    }
    if (const std::optional<QString> reason = writeFileAtomicallyOrReason(path, data)) {
        return QStringLiteral("The file could not be written: ") + *reason;
    }
    return std::nullopt;
}

} // namespace vantora::PlanExporter
