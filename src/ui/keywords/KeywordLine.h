#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include "appstore/SearchTop.h"
#include "appstore/SearchTopStore.h"
#include "plan/KeywordRow.h"
#include "plan/UseIn.h"
#include "scoring/Difficulty.h"
#include "scoring/PopularitySignals.h"
#include "tracking/RankPoint.h"
#include "ui/domain/KeywordDifficultyMemo.h"
#include "ui/keywords/KeywordColumn.h"
#include "ui/keywords/KeywordSearchKeys.h"

namespace vantora {

class AppInfoStore;
class PopularityStore;
class RankTracker;

// One of the apps shown first for a search, as a keyword line shows it.
struct KeywordTopApp {
    QString id;
    QString name;
    std::optional<QString> artworkURL;

    bool operator==(const KeywordTopApp& other) const = default;
};

// The stores a keyword line reads its figures from; all outlive the lines. A memo, when given,
// spares working out a difficulty again from unchanged top results.
struct KeywordStores {
    const RankTracker& ranks;
    const SearchTopStore& tops;
    const PopularityStore& popularity;
    const AppInfoStore& infos;
    KeywordDifficultyMemo* difficulties = nullptr;
};

// What the stores hold for one app's searches in one storefront, as far as a sort reads it,
// copied on the window's thread and read on any other: the tables are shared with the stores
// until the stores change them, so taking a copy costs a few counts, and a worker reading it
// never meets a store changing under it. Taken from stores with a difficulty memo.
struct KeywordStoreCopy {
    QString appId;
    QString storefront;
    // The app's rank checks, and its histories by search once made (see makeHistories).
    QList<RankPoint> points;
    QHash<QString, QList<RankPoint>> histories;
    QHash<QString, SearchTop> tops;
    QHash<QString, SearchTopStore::AimTable> aims;
    QSet<QString> asking;
    QHash<QString, PopularitySignals> suggestionSignals;
    std::optional<qint64> ownRatingCount;
    // A memo of its own: the searches it finds wanted are handed to the window's memo after.
    KeywordDifficultyMemo difficulties;
    // The rows' keys in the stores when they are made already; made where the copy is read
    // otherwise.
    std::shared_ptr<const std::vector<KeywordSearchKeys>> keys;

    static KeywordStoreCopy of(const KeywordStores& stores, const QString& appId,
                               const QString& storefront);
    // Sorts the app's checks into one history a search, once, where the copy is read: the
    // stores' own answer looks through every check for each search.
    void makeHistories();
    // Each row's number in a column read from the stores, as KeywordLine::figures gives it;
    // for a worker thread. The searches whose difficulty is not known yet are listed in
    // `difficulties` after (takeWanted).
    QList<double> sortNumbers(const QList<KeywordRow>& rows, KeywordColumn column);
};

// One search of a run joined with the figures the stores hold for it right now. Identified by
// the row's id. A plain value rebuilt whenever a store changes, never cached between drawings.
struct KeywordLine {
    KeywordRow row;
    QList<RankPoint> history;
    std::optional<Difficulty::Score> difficulty;
    std::optional<int> chance;
    std::optional<int> place;
    std::optional<PopularitySignals> suggestionSignals;
    std::optional<int> popularity;
    QList<KeywordTopApp> topApps;
    bool readingSuggestions = false;
    bool lookingUpTop = false;

    // The figures of the row's line without the row itself: every one, or with `only` just
    // those the column sorts by, so that sorting thousands of rows by one figure neither copies
    // the rows nor asks the stores for what the sort does not read. The row's keys in the
    // storefront are made before, once per row.
    static KeywordLine figures(const KeywordRow& row, const KeywordSearchKeys& keys,
                               const QString& appId, const QString& storefront,
                               const KeywordStores& stores, std::optional<KeywordColumn> only);
    // The figures the column sorts by, read from a copy of the stores whose histories are made;
    // the same numbers as from the stores the copy was taken from.
    static KeywordLine figures(const KeywordRow& row, const KeywordSearchKeys& keys,
                               KeywordStoreCopy& copy, KeywordColumn only);

    // The rank of the last check, absent without checks or when it found no rank.
    std::optional<qint64> lastRank() const;
    // Where the app stands for a search: the last check's rank, else its place in the live top
    // list, else none.
    static std::optional<int> currentRank(const QList<RankPoint>& history,
                                          const std::optional<SearchTop>& liveTop,
                                          const QString& appId);
    // currentRank() with the live top list as the store holds it, none when it has none.
    static std::optional<int> placeFor(const QList<RankPoint>& history, const SearchTop* liveTop,
                                       const QString& appId);

    bool operator==(const KeywordLine& other) const = default;
};

// Where a row's words belong, from its placement text.
UseIn keywordGroup(const QString& placement);

// The rank movement over the checks from seven days before the last check's day through that
// day: first minus last rank, a check without a rank counting as 201; 0 with fewer than two.
qint64 rankChange(const QList<RankPoint>& history);

// The search texts the stores are asked about: rows group by group, best first within a group,
// each as its part before " · ", trimmed and lower-cased.
QStringList keywordLookupTerms(const QList<KeywordRow>& rows);

} // namespace vantora
