/*
 * Builds the watched apps and their daily snapshots in memory, then hands both to the store in two
 * calls. Numbers come from a fixed seed, while dates count back from the current UTC time.
 */
#include "support/ui/BusyWatchList.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QRandomGenerator>

#include "tracking/WatchStore.h"

namespace vantora::test {

void fillBusyWatchList(WatchStore& watch) {
    // The fixed seed gives the same ratings and ranks on each run; only the dates move.
    QRandomGenerator random(20261216);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QList<WatchedApp> watched;
    QHash<QString, QList<WatchSnapshot>> snapshots;
    for (int index = 0; index < 120; ++index) {
        WatchedApp app;
        app.appId = QString::number(900000000 + index);
        app.storefront = index % 3 == 0 ? QStringLiteral("gb") : QStringLiteral("us");
        app.name = QStringLiteral("Watched App %1 with a name long enough to be cut").arg(index);
        app.seller = QStringLiteral("Orrin Labs");
        app.addedAt = now.addDays(-40);
        watched.append(app);
        QList<WatchSnapshot> history;
        // Counts down so that the history runs from oldest to newest and stops at yesterday.
        for (int day = 40; day > 0; --day) {
            WatchSnapshot snapshot;
            snapshot.date = now.addDays(-day).toString(QStringLiteral("yyyy-MM-dd"));
            snapshot.name = app.name;
            // Whole weeks raise the version: day 40 gives 2.0, day 33 gives 2.1 and day 1 gives
            // 2.5.
            snapshot.version = QStringLiteral("2.%1").arg((40 - day) / 7);
            snapshot.rating = 4.0 + random.generateDouble();
            snapshot.ratingCount = 1000 + (40 - day) * 13 + index;
            snapshot.freeRank = 1 + random.bounded(200);
            snapshot.description = QStringLiteral("A calm app for nights.\nWith lines.");
            history.append(snapshot);
        }
        snapshots.insert(app.id(), history);
    }
    watch.setApps(watched);
    watch.setSnapshots(snapshots);
}

} // namespace vantora::test
