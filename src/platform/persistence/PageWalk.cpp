#include "platform/persistence/PageWalk.h"

#include <atomic>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include "platform/persistence/SqlText.h"

namespace vantora {

namespace {

QString pageWalkConnectionName() {
    static std::atomic<int> counter{0};
    return QStringLiteral("vantora-page-walk-%1").arg(++counter);
}

// Names read from the file reach SQL text only as quoted identifiers.
QString pageWalkIdentifier(QString name) {
    return QLatin1Char('"') + name.replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

QString pageWalkCounts(QSqlDatabase& db) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT type, name, tbl_name FROM sqlite_master "
                                   "WHERE type IN ('table', 'index') AND rootpage > 0"))) {
        return sqlErrorText(query.lastError());
    }
    QStringList counts;
    while (query.next()) {
        const QString table = pageWalkIdentifier(query.value(2).toString());
        counts.append(query.value(0).toString() == QLatin1String("table")
                          ? QStringLiteral("SELECT count(*) FROM %1 NOT INDEXED").arg(table)
                          : QStringLiteral("SELECT count(*) FROM %1 INDEXED BY %2")
                                .arg(table, pageWalkIdentifier(query.value(1).toString())));
    }
    if (query.lastError().isValid()) {
        return sqlErrorText(query.lastError());
    }
    for (const QString& count : std::as_const(counts)) {
        if (!query.exec(count) || !query.next()) {
            const QString reason = sqlErrorText(query.lastError());
            return reason.isEmpty() ? QStringLiteral("a table could not be counted") : reason;
        }
    }
    return {};
}

} // namespace

QString PageWalk::run(const QString& path) {
    const QString name = pageWalkConnectionName();
    QString damage;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        // Opening reads no page: a file that cannot be opened by its name any more (its folder
        // renamed or removed while the store holds it open) says nothing of its pages, which the
        // store's own reads still check as they come.
        damage = db.open() ? pageWalkCounts(db) : QString();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return damage;
}

} // namespace vantora
