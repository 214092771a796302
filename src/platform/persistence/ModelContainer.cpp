#include "platform/persistence/ModelContainer.h"

#include <atomic>

#include <QDir>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <qcorofuture.h>

#include "platform/Error.h"
#include "platform/FileWriting.h"
#include "platform/WorkerPool.h"
#include "platform/persistence/EntityDescription.h"
#include "platform/persistence/EntityTable.h"
#include "platform/persistence/ModelContext.h"
#include "platform/persistence/PageWalk.h"
#include "platform/persistence/SqlText.h"

namespace vantora {

namespace {

const QString metaTable = QStringLiteral("_vantora_meta");
const QString versionKey = QStringLiteral("schemaVersion");

QString nextConnectionName() {
    static std::atomic<int> counter{0};
    return QStringLiteral("vantora-store-%1").arg(++counter);
}

void execute(QSqlQuery& query, const QString& sql) {
    if (!query.exec(sql)) {
        throw Error(sqlErrorText(query.lastError()));
    }
}

// SQLite counts every change of the tables' definitions here.
qint64 schemaCookie(QSqlQuery& query) {
    execute(query, QStringLiteral("PRAGMA schema_version"));
    return query.next() ? query.value(0).toLongLong() : -1;
}

} // namespace

ModelContainer::ModelContainer(const SchemaDescription& schema, QString path)
    : m_schema(schema)
    , m_path(std::move(path))
    , m_connectionName(nextConnectionName()) {}

ModelContainer::~ModelContainer() {
    m_context.reset();
    // The walk has a connection of its own; it ends before the file is let go.
    m_pageCheck.waitForFinished();
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

std::unique_ptr<ModelContainer> ModelContainer::open(const SchemaDescription& schema,
                                                     const QString& path, WalkStart walk) {
    const QFileInfo info(path);
    if (!makePrivateFolder(info.absolutePath())) {
        throw Error(QStringLiteral("the folder %1 could not be created")
                        .arg(QDir::toNativeSeparators(info.absolutePath())));
    }
    // A link is never written through, as no other file of the program's is: what it points
    // to may be any file of the user's.
    if (info.isSymLink()) {
        throw Error(QStringLiteral("%1 is a link, and the store is written only into a file of "
                                   "its own")
                        .arg(QDir::toNativeSeparators(path)));
    }
    if (info.exists() && !info.isFile()) {
        throw Error(QStringLiteral("%1 is not a file").arg(QDir::toNativeSeparators(path)));
    }
    const QStringList journalSuffixes = {QStringLiteral("-wal"), QStringLiteral("-shm"),
                                         QStringLiteral("-journal")};
    // The database engine refuses a link beside the store too, but only as a file it cannot
    // open; the user is told which file it is.
    for (const QString& suffix : journalSuffixes) {
        const QString journal = path + suffix;
        if (QFileInfo(journal).isSymLink()) {
            throw Error(QStringLiteral("%1 is a link, and the store's journal is written only "
                                       "into a file of its own")
                            .arg(QDir::toNativeSeparators(journal)));
        }
    }
    // An earlier version left the store and its journals readable by others.
    for (const QString& suffix : QStringList{QString()} + journalSuffixes) {
        makeOwnFilePrivate(info.absoluteFilePath() + suffix);
    }
    if (!info.exists()) {
        // SQLite would create the file for everyone to read, and gives its journal files the
        // file's mode; made here first, the store and its journals are the user's alone.
        QFile file(info.absoluteFilePath());
        if (!file.open(QIODevice::NewOnly | QIODevice::WriteOnly,
                       QFile::ReadOwner | QFile::WriteOwner) &&
            !QFileInfo::exists(info.absoluteFilePath())) {
            throw Error(QStringLiteral("the store file %1 could not be created")
                            .arg(QDir::toNativeSeparators(path)));
        }
    }
    return openDatabase(schema, path, info.absoluteFilePath(), walk);
}

std::unique_ptr<ModelContainer> ModelContainer::inMemory(const SchemaDescription& schema) {
    return openDatabase(schema, QString(), QStringLiteral(":memory:"), WalkStart::whenAsked);
}

void ModelContainer::loadDriver() {
    const QString name = QStringLiteral("vantora-driver-load-%1")
                             .arg(quintptr(QThread::currentThreadId()), 0, 16);
    // The driver comes with the first connection of its kind; this one is never opened.
    QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    QSqlDatabase::removeDatabase(name);
}

std::unique_ptr<ModelContainer> ModelContainer::openDatabase(const SchemaDescription& schema,
                                                             const QString& path,
                                                             const QString& databaseName,
                                                             WalkStart walk) {
    std::unique_ptr<ModelContainer> container(new ModelContainer(schema, path));
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), container->m_connectionName);
        db.setDatabaseName(databaseName);
        if (!db.open()) {
            throw Error(sqlErrorText(db.lastError()));
        }
    }
    if (walk == WalkStart::atOnce) {
        container->startPageCheck();
    }
    container->prepareSchema();
    container->m_context = std::make_unique<ModelContext>(
        container->m_schema, container->m_connectionName, container->m_path);
    if (!path.isEmpty()) {
        ModelContainer* self = container.get();
        container->m_context->setWriteCheck([self] { return self->pageDamage(); });
    }
    return container;
}

void ModelContainer::checkRead(const QSqlQuery& query) const {
    if (query.lastError().isValid()) {
        throw Error(damageText(sqlErrorText(query.lastError())));
    }
}

QString ModelContainer::damageText(const QString& reason) const {
    return QStringLiteral("the store file %1 is damaged (%2) and was left as it is")
        .arg(QDir::toNativeSeparators(m_path), reason);
}

// A large store takes a while to read through; the walk goes on beside the start-up, and the
// first write waits for it.
void ModelContainer::startPageCheck() {
    if (!m_path.isEmpty() && !m_pageCheck.isValid()) {
        m_pageCheck = QtConcurrent::run(workerPool(), &PageWalk::run, m_path);
    }
}

std::optional<QString> ModelContainer::pageDamage() {
    // A write that comes before anything asked for the walk starts it, and waits all the same.
    startPageCheck();
    if (!m_pageCheck.isValid()) {
        return std::nullopt;
    }
    const QString reason = m_pageCheck.result();
    return reason.isEmpty() ? std::nullopt : std::optional(damageText(reason));
}

QCoro::Task<void> ModelContainer::checkPages() {
    startPageCheck();
    if (m_pageCheck.isValid()) {
        QFuture<QString> walk = m_pageCheck;
        co_await walk;
    }
    awaitPageCheck();
}

void ModelContainer::awaitPageCheck() {
    if (const std::optional<QString> damage = pageDamage()) {
        m_context->markDamaged(*damage);
        throw Error(*damage);
    }
}

// Reads the version a file was written with, or creates the tables of a new file.
void ModelContainer::prepareSchema() {
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    QSqlQuery query(db);
    // A file that is not a database fails here, before anything is written to it.
    execute(query, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
    QStringList tables;
    while (query.next()) {
        tables.append(query.value(0).toString());
    }
    checkRead(query);
    if (!tables.isEmpty() && !tables.contains(metaTable)) {
        throw Error(QStringLiteral("the file is not a Vantora database"));
    }
    if (tables.contains(metaTable)) {
        query.prepare(QStringLiteral("SELECT value FROM \"%1\" WHERE key = ?").arg(metaTable));
        query.addBindValue(versionKey);
        if (!query.exec()) {
            throw Error(sqlErrorText(query.lastError()));
        }
        const QString version = query.next() ? query.value(0).toString() : QString();
        checkRead(query);
        const SchemaDescription stored{version, {}};
        if (version.isEmpty() || stored.majorVersion() != m_schema.majorVersion()) {
            throw Error(
                QStringLiteral("the database has schema version %1, but this version of "
                               "Vantora reads schema version %2")
                    .arg(version.isEmpty() ? QStringLiteral("(none)") : version, m_schema.version));
        }
    }
    if (!db.transaction()) {
        throw Error(sqlErrorText(db.lastError()));
    }
    try {
        const qint64 cookie = schemaCookie(query);
        execute(query, QStringLiteral("CREATE TABLE IF NOT EXISTS \"%1\" (key TEXT PRIMARY KEY, "
                                      "value TEXT NOT NULL)")
                           .arg(metaTable));
        query.prepare(QStringLiteral("INSERT OR IGNORE INTO \"%1\" (key, value) VALUES (?, ?)")
                          .arg(metaTable));
        query.addBindValue(versionKey);
        query.addBindValue(m_schema.version);
        if (!query.exec()) {
            throw Error(sqlErrorText(query.lastError()));
        }
        const bool versionRecorded = query.numRowsAffected() > 0;
        for (const EntityDescription* entity : m_schema.entities) {
            for (const QString& statement : EntityTable(*entity).createStatements()) {
                execute(query, statement);
            }
        }
        // A file of an older version gains its new tables here; that write waits for the walk.
        const bool schemaChanged = schemaCookie(query) != cookie;
        if (!tables.isEmpty() && schemaChanged) {
            if (const std::optional<QString> damage = pageDamage()) {
                throw Error(*damage);
            }
        }
        // A file that already holds everything is left without a commit: committing asks for
        // the file to itself, which would wait for the walk's reads beside the start.
        if (!schemaChanged && !versionRecorded) {
            db.rollback();
            return;
        }
        if (!db.commit()) {
            throw Error(sqlErrorText(db.lastError()));
        }
    } catch (...) {
        db.rollback();
        throw;
    }
}

} // namespace vantora
