#pragma once

#include <memory>
#include <optional>

#include <QHash>
#include <QString>
#include <QStringList>

#include <qcorotask.h>

namespace vantora {

class AppStoreClient;

// The top charts one check reads in one storefront, each requested at most once: a chart is
// kept under "topgrossingapplications|" or "topfreeapplications|" and its genre id or "all",
// and a chart whose request failed is kept as empty.
class ChartMemo {
public:
    ChartMemo(std::shared_ptr<AppStoreClient> client, QString storefront);

    // The ids of the chart in chart order.
    QCoro::Task<QStringList> chart(bool free, std::optional<qint64> genreId);

    static QString key(bool free, std::optional<qint64> genreId);

private:
    std::shared_ptr<AppStoreClient> m_client;
    QString m_storefront;
    QHash<QString, QStringList> m_charts;
};

// The 1-based position of the first entry equal to the id; absent when it is not there.
std::optional<qint64> firstPosition(const QStringList& ids, const QString& id);

} // namespace vantora
