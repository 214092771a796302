/*
 * Collects figures per day, territory and source in compact slots, then merges the slots of
 * several tables into sorted rows. While adding, texts become small numbers in order of first use,
 * and three numbers packed into one integer identify a slot. Those numbers mean something only
 * within their own table, so merging first ranks the texts of all tables together and rebuilds the
 * keys from ranks. Comparing integers then gives the row order, and the sorted tables are walked
 * side by side.
 */
#include "reports/DailyMetricSlots.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/TextForms.h"

namespace vantora {

namespace {

// A slot's key: day above storefront above source, so that keys made of ranks sort as rows do.
constexpr int kSourceBits = 3;
constexpr int kTerritoryBits = 32;

// Day 2, territory 5 and source 1 give 2 << 35 | 5 << 3 | 1 = 68719476777. A source must be below
// 8 and a day below 2^29, or bits would run into the next field or be lost.
quint64 packed(quint64 day, quint64 territory, quint64 source) {
    return day << (kTerritoryBits + kSourceBits) | territory << kSourceBits | source;
}

quint32 dayOf(quint64 key) {
    return quint32(key >> (kTerritoryBits + kSourceBits));
}

quint32 territoryOf(quint64 key) {
    // The day bits still stand above the territory after the shift; the cast to 32 bits cuts them
    // off, which works because kTerritoryBits is exactly 32.
    return quint32(key >> kSourceBits);
}

quint32 sourceOf(quint64 key) {
    return quint32(key & ((1U << kSourceBits) - 1));
}

// The sources in the order rows sort them: by raw value.
std::array<DiscoverySource, allDiscoverySources.size()> sourcesInRowOrder() {
    std::array<DiscoverySource, allDiscoverySources.size()> sources = allDiscoverySources;
    std::sort(sources.begin(), sources.end(), [](DiscoverySource a, DiscoverySource b) {
        return TextForms::codePointLess(rawValue(a), rawValue(b));
    });
    return sources;
}

// Texts numbered per table, ranked together: the distinct texts in code-point order, and for
// each table the rank of each of its numbers.
struct Ranked {
    QStringList texts;
    std::vector<std::vector<quint32>> ranks;
};

Ranked ranked(const std::vector<const QStringList*>& lists) {
    Ranked result;
    for (const QStringList* list : lists) {
        result.texts.append(*list);
    }
    // Sorting brings equal texts together, as std::unique needs. Lists (us, de) and (fr, us) give
    // the texts de, fr, us and the ranks (2, 0) and (1, 2), so "us" has the same rank in both
    // tables.
    std::sort(result.texts.begin(), result.texts.end(),
              [](const QString& a, const QString& b) { return TextForms::codePointLess(a, b); });
    result.texts.erase(std::unique(result.texts.begin(), result.texts.end()), result.texts.end());
    QHash<QString, quint32> rankOf;
    rankOf.reserve(result.texts.size());
    for (qsizetype i = 0; i < result.texts.size(); ++i) {
        rankOf.insert(result.texts[i], quint32(i));
    }
    for (const QStringList* list : lists) {
        std::vector<quint32>& ranks = result.ranks.emplace_back();
        ranks.reserve(size_t(list->size()));
        for (const QString& text : *list) {
            ranks.push_back(rankOf.value(text));
        }
    }
    return result;
}

} // namespace

qint32 DailyMetricSlots::number(QHash<QString, qint32>& numbers, QStringList& texts,
                                const QString& text) {
    const auto found = numbers.constFind(text);
    if (found != numbers.cend()) {
        return *found;
    }
    // The number is the text's index in `texts`, taken before the append, so the list leads back
    // from number to text.
    const auto next = qint32(texts.size());
    numbers.insert(text, next);
    texts.append(text);
    return next;
}

DailyMetricSlots::Figures& DailyMetricSlots::figures(qint32 day, qint32 territory,
                                                     DiscoverySource source) {
    const quint64 key = packed(quint64(day), quint32(territory), quint64(source));
    auto found = m_slotIndex.constFind(key);
    if (found == m_slotIndex.cend()) {
        // The slot index is the size before the push, and m_keys and m_figures grow together so
        // that it fits both. The returned reference lasts only until another new slot is made, as
        // the vector may then move its elements.
        found = m_slotIndex.insert(key, quint32(m_keys.size()));
        m_keys.push_back(key);
        m_figures.emplace_back();
    }
    return m_figures[*found];
}

void DailyMetricSlots::finish() {
    // Adding must be over by now: with the indexes gone, a known text would get a second number
    // and a known key a second slot, while rows counts on one slot per key in a table.
    m_slotIndex = {};
    m_dayNumbers = {};
    m_territoryNumbers = {};
}

QList<DailyMetric> DailyMetricSlots::rows(const std::vector<DailyMetricSlots>& tables) {
    std::vector<const QStringList*> dates;
    std::vector<const QStringList*> territories;
    for (const DailyMetricSlots& table : tables) {
        dates.push_back(&table.m_dates);
        territories.push_back(&table.m_territories);
    }
    const Ranked dateRanks = ranked(dates);
    const Ranked territoryRanks = ranked(territories);
    const auto sources = sourcesInRowOrder();
    std::array<quint64, sources.size()> sourceRank{};
    for (size_t rank = 0; rank < sources.size(); ++rank) {
        // The inverse of `sources`: from enumerator to rank, where the array leads from rank to
        // enumerator. It needs enumerator values below the number of sources.
        sourceRank[size_t(sources[rank])] = rank;
    }

    // Each table's slots as (key of ranks, slot), in row order.
    std::vector<std::vector<std::pair<quint64, quint32>>> orders(tables.size());
    for (size_t t = 0; t < tables.size(); ++t) {
        const std::vector<quint64>& keys = tables[t].m_keys;
        std::vector<std::pair<quint64, quint32>>& order = orders[t];
        order.reserve(keys.size());
        for (size_t slot = 0; slot < keys.size(); ++slot) {
            const quint64 key = keys[slot];
            order.emplace_back(packed(dateRanks.ranks[t][dayOf(key)],
                                      territoryRanks.ranks[t][territoryOf(key)],
                                      sourceRank[sourceOf(key)]),
                               quint32(slot));
        }
        // Keys within a table are distinct, so the slot never decides the order; it comes along to
        // find the figures afterwards.
        std::sort(order.begin(), order.end());
    }
    // Walks the tables' orders together, once per distinct key; a table holds a key once.
    const auto eachKey = [&](const auto& visit) {
        std::vector<size_t> at(tables.size(), 0);
        for (;;) {
            quint64 least = ~quint64(0);
            bool any = false;
            for (size_t t = 0; t < tables.size(); ++t) {
                if (at[t] < orders[t].size()) {
                    least = std::min(least, orders[t][at[t]].first);
                    any = true;
                }
            }
            if (!any) {
                return;
            }
            // The visit comes before the positions advance, so that the visitor can still tell
            // which tables stand at this key. Orders (3, 7) and (3, 9) give visits for 3, 7 and 9,
            // the first with both tables at 3.
            visit(least, at);
            for (size_t t = 0; t < tables.size(); ++t) {
                if (at[t] < orders[t].size() && orders[t][at[t]].first == least) {
                    ++at[t];
                }
            }
        }
    };
    qsizetype count = 0;
    // A first walk only counts the distinct keys, so the list is reserved at its exact size before
    // the second walk fills it.
    eachKey([&](quint64, const std::vector<size_t>&) { ++count; });
    QList<DailyMetric> rows;
    rows.reserve(count);
    eachKey([&](quint64 key, const std::vector<size_t>& at) {
        DailyMetric& row = rows.emplaceBack();
        // The key is made of ranks here, so its parts index the ranked texts and not a table's own
        // lists.
        row.date = dateRanks.texts[dayOf(key)];
        row.territory = territoryRanks.texts[territoryOf(key)];
        row.source = sources[sourceOf(key)];
        for (size_t t = 0; t < tables.size(); ++t) {
            if (at[t] < orders[t].size() && orders[t][at[t]].first == key) {
                // The function pointer is called without a check, so a table that holds slots must
                // have been constructed with one.
                tables[t].m_addInto(row, tables[t].m_figures[orders[t][at[t]].second]);
            }
        }
    });
    return rows;
}

} // namespace vantora
