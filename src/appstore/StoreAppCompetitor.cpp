#include "appstore/StoreAppCompetitor.h"

#include "appstore/AppStoreRecords.h"

namespace vantora {

namespace {

// The rank an app carries before any search has placed it.
constexpr qint64 kUnrankedPosition = 999;

} // namespace

CompetitorApp competitorFromStoreApp(const ITunesApp& app) {
    const QString seller = app.sellerName ? *app.sellerName : app.artistName.value_or(QString());
    return CompetitorApp(QString::number(app.trackId), app.trackName, seller,
                         app.genres.value_or(QStringList()), app.description.value_or(QString()),
                         app.userRatingCount.value_or(0), 0, kUnrankedPosition, std::nullopt);
}

} // namespace vantora
