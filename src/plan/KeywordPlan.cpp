#include "plan/KeywordPlan.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <QSet>

#include "platform/FiniteScore.h"
#include "plan/KeywordExplanation.h"
#include "plan/Placement.h"
#include "plan/PlanWords.h"
#include "platform/TextForms.h"

namespace vantora {

namespace {

constexpr qsizetype kTitleLimit = 30;
constexpr qsizetype kSubtitleLimit = 30;
constexpr qsizetype kKeywordFieldLimit = 100;
constexpr qsizetype kNoRoomShown = 4;

// What the plan does with a row, worked out once: its placement text is compared only here.
enum class Route { title, usable, weak };

Route routeOf(const KeywordRow& row) {
    if (Placement::isTitle(row.placement)) {
        return Route::title;
    }
    return Placement::isUsable(row.placement) ? Route::usable : Route::weak;
}

// The rows that pass the filter, highest key first; equal keys keep their input order. The keys
// are read once into a flat list, so the sort of a large run compares numbers in place instead
// of following a pointer to a row for every comparison.
template<typename Keep, typename Key>
QList<const KeywordRow*> rankedRows(const QList<KeywordRow>& rows, const QList<Route>& routes,
                                    Keep keep, Key key) {
    std::vector<std::pair<double, qsizetype>> kept;
    for (qsizetype index = 0; index < rows.size(); ++index) {
        if (keep(rows[index], routes[index])) {
            kept.emplace_back(finiteScore(key(rows[index])), index);
        }
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    QList<const KeywordRow*> ranked;
    ranked.reserve(qsizetype(kept.size()));
    for (const auto& entry : kept) {
        ranked.append(&rows[entry.second]);
    }
    return ranked;
}

double compositeOf(const KeywordRow& row) {
    return row.composite;
}

double intentOf(const KeywordRow& row) {
    return row.intent;
}

// Title rows are routed whatever their tick.
bool isTitleRow(const KeywordRow&, Route route) {
    return route == Route::title;
}

bool isFillRow(const KeywordRow& row, Route route) {
    return !row.selected && route != Route::weak;
}

bool isWeakRow(const KeywordRow&, Route route) {
    return route == Route::weak;
}

// Routes title-placed searches into the title, the subtitle or the no-room list by the room each
// field has left for the words it lacks.
class TitleRouter {
public:
    TitleRouter(const QString& title, const QString& subtitle, PlanWords& words)
        : m_words(words)
        , m_titleForms(words.forms(title) + words.forms(subtitle))
        , m_titleLength(TextForms::graphemeCount(title))
        , m_subtitleLength(TextForms::graphemeCount(subtitle)) {}

    // Only the first kNoRoomShown searches that fit nowhere are kept: the rest are never shown,
    // so they are neither explained nor given an id.
    void route(const KeywordRow& row, KeywordPlan& plan) {
        bool hasContent = false;
        QStringList missing;
        for (const PlanWord& word : m_words.of(row.text)) {
            if (word.isStop) {
                continue;
            }
            hasContent = true;
            if (!m_titleForms.contains(word.form)) {
                missing.append(word.text);
            }
        }
        const bool alreadyThere = hasContent && missing.isEmpty();
        QList<PlanSuggestion>* list = &plan.titleSuggestions;
        if (!alreadyThere) {
            // The missing words are counted as written, with one space to set them apart. The
            // title words stay as they are, so two suggestions may each count the same missing
            // word.
            const qsizetype need = TextForms::graphemeCount(missing.join(u' ')) + 1;
            if (m_titleLength + need <= kTitleLimit) {
                m_titleLength += need;
            } else if (m_subtitleLength + need <= kSubtitleLimit) {
                m_subtitleLength += need;
                list = &plan.subtitleSuggestions;
            } else if (plan.noRoomFor.size() < kNoRoomShown) {
                list = &plan.noRoomFor;
            } else {
                return;
            }
        }
        list->append({
            .id = QUuid::createUuid(),
            .text = row.text,
            .fit = row.composite,
            .why = KeywordExplanation::headline(row),
            .alreadyThere = alreadyThere,
        });
    }

private:
    PlanWords& m_words;
    QSet<int> m_titleForms;
    qsizetype m_titleLength;
    qsizetype m_subtitleLength;
};

} // namespace

KeywordPlan KeywordPlan::build(const QList<KeywordRow>& rows, const Listing& listing, bool fill,
                               const QList<std::pair<QString, double>>& pool,
                               const QString& liveKeywords) {
    const QString& title = listing.name;
    const QString& subtitle = listing.subtitle;
    KeywordPlan plan;

    // Every pass below meets the same searches; their words are worked out once.
    PlanWords words;
    QList<Route> routes;
    routes.reserve(rows.size());
    for (const KeywordRow& row : rows) {
        routes.append(routeOf(row));
    }
    TitleRouter router(title, subtitle, words);
    for (const KeywordRow* row : rankedRows(rows, routes, isTitleRow, compositeOf)) {
        router.route(*row, plan);
    }

    QList<Packer::WeightedSearch> ticked;
    for (const KeywordRow& row : rows) {
        if (row.selected) {
            ticked.append({row.text, row.composite});
        }
    }
    plan.pack = Packer::pack(ticked, title, subtitle, kKeywordFieldLimit, words);
    if (fill) {
        QList<Packer::WeightedSearch> fillSearches;
        const QList<const KeywordRow*> fillRows = rankedRows(rows, routes, isFillRow, compositeOf);
        fillSearches.reserve(fillRows.size() + pool.size());
        for (const KeywordRow* row : fillRows) {
            fillSearches.append({row->text, row->composite});
        }
        for (const auto& [text, score] : pool) {
            fillSearches.append({text, score});
        }
        plan.pack = Packer::packAndFill(plan.pack, fillSearches, liveKeywords, title, subtitle,
                                        kKeywordFieldLimit, words);
    }

    const QList<const KeywordRow*> weakRows = rankedRows(rows, routes, isWeakRow, intentOf);
    plan.weakFits.reserve(weakRows.size());
    for (const KeywordRow* row : weakRows) {
        plan.weakFits.append({
            .id = QUuid::createUuid(),
            .text = row->text,
            .reason = KeywordExplanation::headline(*row),
            .intent = row->intent,
        });
    }
    return plan;
}
} // namespace vantora
