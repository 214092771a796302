/*
 * Answers chart requests from memory where it can and otherwise asks the client and keeps the
 * answer, so that one check can look up many apps in the same chart.
 */
#include "tracking/ChartMemo.h"

#include <limits>

#include "appstore/AppStoreClient.h"
#include "platform/Error.h"

namespace vantora {

ChartMemo::ChartMemo(std::shared_ptr<AppStoreClient> client, QString storefront)
    : m_client(std::move(client))
    , m_storefront(std::move(storefront)) {}

// Free with genre 7 gives "topfreeapplications|7"; grossing without a genre gives
// "topgrossingapplications|all".
QString ChartMemo::key(bool free, std::optional<qint64> genreId) {
    return (free ? QStringLiteral("topfreeapplications|")
                 : QStringLiteral("topgrossingapplications|")) +
           (genreId ? QString::number(*genreId) : QStringLiteral("all"));
}

QCoro::Task<QStringList> ChartMemo::chart(bool free, std::optional<qint64> genreId) {
    const QString memoKey = key(free, genreId);
    if (const auto found = m_charts.constFind(memoKey); found != m_charts.constEnd()) {
        co_return *found;
    }
    QStringList ids;
    // A genre id the feed cannot name has no chart to read.
    const bool nameable = !genreId || (*genreId >= std::numeric_limits<int>::min() &&
                                       *genreId <= std::numeric_limits<int>::max());
    // A genre id of 3000000000 does not fit an int and the cast would turn it into another number,
    // so the list stays empty instead.
    if (nameable) {
        try {
            const std::optional<int> genre =
                genreId ? std::optional<int>(int(*genreId)) : std::nullopt;
            ids = co_await m_client->topChart(free, m_storefront, genre);
        } catch (const std::exception&) {
            ids.clear();
        }
    }
    m_charts.insert(memoKey, ids);
    co_return ids;
}

std::optional<qint64> firstPosition(const QStringList& ids, const QString& id) {
    // In the ids 7 and 9, looking for 9 finds index 1 and gives 2. An empty list gives no
    // position, so a failed chart reads like one the app is not in.
    const qsizetype index = ids.indexOf(id);
    return index < 0 ? std::nullopt : std::optional<qint64>(qint64(index) + 1);
}

} // namespace vantora
