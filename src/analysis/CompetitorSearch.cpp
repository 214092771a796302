#include "analysis/CompetitorSearch.h"

#include <algorithm>
#include <cmath>

#include "appstore/AppStoreClient.h"
#include "appstore/StoreAppCompetitor.h"
#include "plan/TextRules.h"

namespace vantora {

namespace {

CompetitorApp competitorFrom(const SearchedApp& found) {
    CompetitorApp app = competitorFromStoreApp(found.app);
    app.hits = found.hits;
    app.bestRank = found.bestRank;
    return app;
}

bool usesSeedWords(const CompetitorApp& app, const QSet<QString>& seedHeads) {
    const QStringList tokens = TextRules::tokens(app.name);
    return std::any_of(tokens.cbegin(), tokens.cend(), [&](const QString& token) {
        return seedHeads.contains(TextRules::singular(token));
    });
}

} // namespace

QCoro::Task<QList<CompetitorApp>> searchCompetitors(QStringList seeds, QString storefrontCode,
                                                    QString ownAppId, AppStoreClient* client,
                                                    int limit, CancellationToken token) {
    // The client pools the results in the order wanted; the own app leaves afterwards, which
    // keeps every other app's position as its list showed it.
    const QList<SearchedApp> found =
        co_await client->appsForSearches(seeds, storefrontCode, limit, token);
    // The pooling passes over failed searches, a cancelled one among them; a stopped run must
    // not go on as if the store had shown nothing.
    token.throwIfCancelled();
    QList<CompetitorApp> apps;
    for (const SearchedApp& app : found) {
        if (QString::number(app.app.trackId) != ownAppId) {
            apps.append(competitorFrom(app));
        }
    }
    co_return apps;
}

double competitorWeight(const CompetitorApp& app) {
    const double weight =
        app.sameKind.value_or(0.0) * double(app.hits + 1) * std::log(double(app.ratingCount) + 2.0);
    // A nonsensical count must not break the ordering.
    return std::isfinite(weight) ? weight : 0.0;
}

QList<CompetitorApp> chooseCompetitors(const QList<CompetitorApp>& apps,
                                       const QSet<QString>& seedHeads, qsizetype maxCompetitors) {
    QList<CompetitorApp> ordered;
    for (const CompetitorApp& app : apps) {
        if (app.sameKind && *app.sameKind >= 0.5) {
            ordered.append(app);
        }
    }
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const CompetitorApp& a, const CompetitorApp& b) {
                         return competitorWeight(a) > competitorWeight(b);
                     });

    const qsizetype focusedPlaces = std::max<qsizetype>(maxCompetitors, 0) / 2;
    QList<CompetitorApp> chosen;
    QSet<QString> chosenIds;
    for (const CompetitorApp& app : std::as_const(ordered)) {
        if (chosen.size() >= focusedPlaces) {
            break;
        }
        if (usesSeedWords(app, seedHeads)) {
            chosen.append(app);
            chosenIds.insert(app.appId());
        }
    }
    for (const CompetitorApp& app : std::as_const(ordered)) {
        if (chosen.size() >= maxCompetitors) {
            break;
        }
        if (!chosenIds.contains(app.appId())) {
            chosen.append(app);
        }
    }
    return chosen;
}

} // namespace vantora
