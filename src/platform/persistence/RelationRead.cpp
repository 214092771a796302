#include "platform/persistence/RelationRead.h"

#include <algorithm>
#include <atomic>

#include <QSqlDatabase>
#include <QSqlError>
#include <QFuture>
#include <QSqlQuery>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include "platform/WorkerPool.h"
#include "platform/persistence/PersistentModel.h"
#include "platform/persistence/SqlText.h"

namespace vantora {

namespace {

QString relationReadConnectionName() {
    static std::atomic<int> counter{0};
    return QStringLiteral("vantora-relation-read-%1").arg(++counter);
}

// Reads every row the bound query gives into rows.
void relationReadRows(QSqlQuery& query, const EntityTable& table, const std::atomic<bool>* stop,
                      RelationRead::Rows& rows) {
    query.setForwardOnly(true);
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

// The owner's rows with row ids from `from` up to `to`, that one left out.
void relationReadBetween(QSqlDatabase& db, const EntityTable& table, int ownerProperty,
                         qint64 ownerRow, qint64 from, qint64 to, const std::atomic<bool>* stop,
                         RelationRead::Rows& rows) {
    QSqlQuery query(db);
    query.prepare(table.selectByOwnerBetween(ownerProperty));
    query.addBindValue(ownerRow);
    query.addBindValue(from);
    query.addBindValue(to);
    relationReadRows(query, table, stop, rows);
}

// Opens a read-only connection of its own to the file, hands it to read, and closes it.
template <typename Read>
void relationReadOnConnection(const QString& path, RelationRead::Rows& rows, Read read) {
    const QString name = relationReadConnectionName();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            read(db);
        } else {
            rows.failure = sqlErrorText(db.lastError());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// Objects are made on the thread that read them; only from there can they be given to their
// context's.
void relationReadHandOver(RelationRead::Rows& rows, QThread* home) {
    if (!rows.failure.isEmpty()) {
        rows.objects.clear();
        rows.links.clear();
    }
    for (const std::shared_ptr<PersistentModel>& object : std::as_const(rows.objects)) {
        object->moveToThread(home);
    }
}

// A list shorter than this is read in one part: another connection costs more than it saves.
constexpr qint64 relationRowsPerPart = 1000;

// Reads the owner's list, a long one in parts at once: making thousands of objects from their
// rows is most of the wait, and each part needs no other. This thread reads the first part
// while other workers read the rest on connections of their own.
void relationReadOwned(QSqlDatabase& db, const QString& path, const EntityTable& table,
                       int ownerProperty, qint64 ownerRow, QThread* home,
                       const std::shared_ptr<const std::atomic<bool>>& stop,
                       RelationRead::Rows& rows) {
    QSqlQuery span(db);
    span.setForwardOnly(true);
    span.prepare(table.selectSpanByOwner(ownerProperty));
    span.addBindValue(ownerRow);
    if (!span.exec() || !span.next()) {
        rows.failure = sqlErrorText(span.lastError());
        return;
    }
    const qint64 count = span.value(0).toLongLong();
    const qint64 first = span.value(1).toLongLong();
    const qint64 last = span.value(2).toLongLong();
    span.finish();
    const qint64 parts = std::clamp<qint64>(count / relationRowsPerPart, 1,
                                            std::max(workerPool()->maxThreadCount(), 1));
    if (parts == 1) {
        relationReadBetween(db, table, ownerProperty, ownerRow, first, last + 1, stop.get(), rows);
        return;
    }
    // Row ids split evenly: a list stored at once has its rows side by side.
    QList<qint64> bounds;
    for (qint64 part = 0; part <= parts; ++part) {
        bounds.append(first + (last + 1 - first) * part / parts);
    }
    QList<QFuture<RelationRead::Rows>> others;
    for (qint64 part = 1; part < parts; ++part) {
        others.append(QtConcurrent::run(
            workerPool(), [path, &table, ownerProperty, ownerRow, from = bounds[part],
                           to = bounds[part + 1], home, stop] {
                RelationRead::Rows partRows;
                relationReadOnConnection(path, partRows, [&](QSqlDatabase& own) {
                    relationReadBetween(own, table, ownerProperty, ownerRow, from, to,
                                        stop.get(), partRows);
                });
                relationReadHandOver(partRows, home);
                return partRows;
            }));
    }
    relationReadBetween(db, table, ownerProperty, ownerRow, bounds[0], bounds[1], stop.get(),
                        rows);
    // A part not yet begun is run here rather than waited for.
    for (QFuture<RelationRead::Rows>& other : others) {
        RelationRead::Rows partRows = other.result();
        if (rows.failure.isEmpty() && !partRows.failure.isEmpty()) {
            rows.failure = partRows.failure;
        }
        rows.objects.append(std::move(partRows.objects));
        rows.links.append(std::move(partRows.links));
    }
    if (stop != nullptr && stop->load(std::memory_order_relaxed)) {
        rows.objects.clear();
        rows.links.clear();
    }
}

} // namespace

RelationRead::Rows RelationRead::run(const QString& path, const EntityTable& table,
                                     int ownerProperty, qint64 ownerRow, QThread* home,
                                     const std::shared_ptr<const std::atomic<bool>>& stop) {
    Rows rows;
    relationReadOnConnection(path, rows, [&](QSqlDatabase& db) {
        relationReadOwned(db, path, table, ownerProperty, ownerRow, home, stop, rows);
    });
    relationReadHandOver(rows, home);
    return rows;
}

} // namespace vantora
