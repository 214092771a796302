#pragma once

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include <QHash>
#include <QList>
#include <QString>

#include <qcorotask.h>

#include "plan/KeywordRow.h"

namespace vantora {

class SearchTopStore;
struct SearchTop;

// The keys the stores know a row's search by in one storefront.
struct KeywordSearchKeys {
    // The search as the rank tracker takes it.
    QString search;
    // Its key among the top results, the difficulties and the suggestion signals, which all
    // key a search in a storefront alike.
    QString store;

    static KeywordSearchKeys of(const KeywordRow& row, const QString& storefront);
    // The search's top results in the store, none when it has none; found once for each
    // version of the store's tops.
    const SearchTop* topIn(const SearchTopStore& tops) const;
    // Finds the top results ahead in a copy of the store's tops taken at `version`, which
    // shares the store's entries until the store changes them and counts a new version. For
    // keys no other thread reads meanwhile.
    void findTopIn(const QHash<QString, SearchTop>& tops, quint64 version);

private:
    mutable const SearchTop* m_top = nullptr;
    // The version of the store's tops m_top was found in; 0 before any.
    mutable quint64 m_topsVersion = 0;
};

// Each row's keys for one set of rows, made once: when a row is first asked for, or for all
// rows at once on a worker thread right after the rows arrive, so that the first sort by a
// store's figure finds them made. Asked for on the user-interface thread only.
class KeywordSearchKeyTable {
public:
    KeywordSearchKeyTable(qsizetype rows, QString storefront);

    // The keys of the row at `index` of the rows the table was made for.
    const KeywordSearchKeys& at(const KeywordRow& row, qsizetype index);
    // Keeps keys made elsewhere for every row in one move; keys for other rows are dropped.
    void take(std::vector<KeywordSearchKeys> made);
    // Every row's keys once made aside, none before: shared, never changed, so a worker may
    // read their texts while this thread finds top results through them.
    std::shared_ptr<const std::vector<KeywordSearchKeys>> all() const { return m_all; }

    // Every row's keys; safe on any thread.
    static std::vector<KeywordSearchKeys> ofAll(const QList<KeywordRow>& rows,
                                                const QString& storefront);
    // Makes every row's keys on a worker thread, with their top results found in the store's
    // tops as they are now, and hands them to the table, unless it is gone by then.
    static QCoro::Task<void> fillAside(std::weak_ptr<KeywordSearchKeyTable> table,
                                       QList<KeywordRow> rows, const SearchTopStore& tops);

private:
    QString m_storefront;
    qsizetype m_rows = 0;
    // Every row's keys once made aside; until then the few rows asked for, made here. A table
    // of thousands of rows arrives without a slot a row to clear, and the keys made aside are
    // taken whole rather than row by row, both on the window's thread.
    std::shared_ptr<const std::vector<KeywordSearchKeys>> m_all;
    std::unordered_map<qsizetype, KeywordSearchKeys> m_asked;
};

} // namespace vantora
