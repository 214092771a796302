#include "platform/persistence/RelationRead.h"

#include <atomic>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include "platform/HeapPages.h"
#include "platform/persistence/PersistentModel.h"
#include "platform/persistence/SqlText.h"

namespace vantora {

namespace {

QString relationReadConnectionName() {
    static std::atomic<int> counter{0};
    return QStringLiteral("vantora-relation-read-%1").arg(++counter);
}

void relationReadRows(QSqlDatabase& db, const EntityTable& table, int ownerProperty,
                      qint64 ownerRow, const std::atomic<bool>* stop, RelationRead::Rows& rows) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(table.selectByOwner(ownerProperty));
    query.addBindValue(ownerRow);
    if (!query.exec()) {
        rows.failure = sqlErrorText(query.lastError());
        return;
    }
    while (query.next()) {
        if (stop != nullptr && stop->load(std::memory_order_relaxed)) {
            rows.objects.clear();
            rows.links.clear();
            return;
        }
        rows.objects.append(table.read(query, rows.links));
    }
    // A damaged page ends next() early; half a list must never be taken for the whole.
    if (query.lastError().isValid()) {
        rows.failure = sqlErrorText(query.lastError());
    }
}

} // namespace

RelationRead::Rows RelationRead::run(const QString& path, const EntityTable& table,
                                     int ownerProperty, qint64 ownerRow, QThread* home,
                                     const std::shared_ptr<const std::atomic<bool>>& stop) {
    // A run's thousands of rows are made in fresh memory on this thread.
    HeapPages::largeForThisThread();
    Rows rows;
    const QString name = relationReadConnectionName();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            relationReadRows(db, table, ownerProperty, ownerRow, stop.get(), rows);
        } else {
            rows.failure = sqlErrorText(db.lastError());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (!rows.failure.isEmpty()) {
        rows.objects.clear();
        rows.links.clear();
    }
    // Objects are made on this thread; only from here can they be given to their context's.
    for (const std::shared_ptr<PersistentModel>& object : std::as_const(rows.objects)) {
        object->moveToThread(home);
    }
    return rows;
}

} // namespace vantora
