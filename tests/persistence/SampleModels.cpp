/*
 * Supplies the persistence tests with filled-in model objects and with two helpers for the store
 * file on disk. The builders take one value from the caller and fix the rest, apart from random
 * ids, so a test can spell out what it expects to read back. Dates are given in UTC and do not
 * shift with the machine's time zone. The builders link nothing: joining a run, keyword or
 * snapshot to its owner is left to the caller.
 */
#include "SampleModels.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

#include "support/TestHome.h"

namespace vantora::test {

std::shared_ptr<TrackedApp> sampleApp(const QString& appId) {
    return std::make_shared<TrackedApp>(
        appId, QStringLiteral("App ") + appId, QStringLiteral("Seller"), QStringLiteral("us"),
        QStringLiteral("Does things"), QStringLiteral("Subtitle"),
        QStringLiteral("https://apps.apple.com/app/id") + appId, std::nullopt);
}

std::shared_ptr<AnalysisRun> sampleRun(const QString& storefront) {
    auto run = std::make_shared<AnalysisRun>();
    // The id is new on each call, so several runs can sit in one store; a test has to take it from
    // the object.
    run->setId(QUuid::createUuid());
    run->setCreatedAt(QDateTime(QDate(2025, 4, 1), QTime(12, 0), Qt::UTC));
    run->setStorefront(storefront);
    run->setJudge(QStringLiteral("kelo:model"));
    run->setWeightIntent(0.5);
    run->setWeightSerp(0.3);
    run->setWeightRealism(0.2);
    run->setMinScore(40);
    run->setMetaJSON(QByteArrayLiteral("{}"));
    run->setListingJSON(QByteArrayLiteral("{}"));
    return run;
}

std::shared_ptr<KeywordResult> sampleKeyword(const QString& text) {
    auto keyword = std::make_shared<KeywordResult>();
    keyword->setId(QUuid::createUuid());
    keyword->setText(text);
    keyword->setSource(QStringLiteral("S"));
    keyword->setOriginsJSON(QByteArrayLiteral("[]"));
    keyword->setIntent(0.7);
    keyword->setRealism(0.6);
    keyword->setKind(QStringLiteral("same_kind"));
    return keyword;
}

std::shared_ptr<ListingSnapshot> sampleSnapshot(const QString& locale) {
    return std::make_shared<ListingSnapshot>(
        QDateTime(QDate(2025, 4, 2), QTime(9, 30), Qt::UTC), locale, QStringLiteral("Name"),
        QStringLiteral("Subtitle"), QStringLiteral("a,b"), QStringLiteral("Description"),
        QStringLiteral("Promo"), QStringLiteral("1.0"), QStringLiteral("READY_FOR_SALE"), true);
}

QString storePath() {
    return TestHome::path() + QStringLiteral("/data/Vantora/Vantora.store");
}

QString integrityCheck(const QString& path) {
    const QString connection = QStringLiteral("integrity-check");
    QString result;
    {
        // A named connection leaves the default one, and others open on the same file, untouched.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        // A failed open or query leaves the result null, which differs from the "ok" SQLite
        // reports for an intact file. With several problems just the first row is returned.
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("PRAGMA integrity_check")) && query.next()) {
                result = query.value(0).toString();
            }
        }
        db.close();
    }
    // Qt requires that no QSqlDatabase or QSqlQuery of a connection is alive when it is removed;
    // the block above has destroyed both by now.
    QSqlDatabase::removeDatabase(connection);
    return result;
}

} // namespace vantora::test
