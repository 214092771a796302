#include <gtest/gtest.h>

#include <QFile>
#include <QSaveFile>
#include <QThread>

#include "support/FakeAppStore.h"
#include "support/FakeAppStoreConnect.h"
#include "support/FakeHttpServer.h"

namespace vantora {
namespace {

// The App Store and App Store Connect of the walk through the real program (tests/walk), on one
// loopback server: the walk's apps and their 300 competitors with reviews and screenshots, and
// the account of the first app with its listings and reports. Skipped unless
// VANTORA_WALK_SERVICES names a file: it writes the server's address there and answers until
// the file is removed.
TEST(WalkServices, AnswerUntilTheWalkEnds) {
    const QString file = qEnvironmentVariable("VANTORA_WALK_SERVICES");
    if (file.isEmpty()) {
        GTEST_SKIP() << "VANTORA_WALK_SERVICES is not set";
    }
    test::FakeHttpServer server;
    test::FakeAppStore store(server);
    QList<qint64> found;
    QHash<qint64, QString> names;
    for (int index = 0; index < 10; ++index) {
        names.insert(1484441000 + index, index == 0 ? QStringLiteral("Lumen: Sleep Better")
                                                    : QStringLiteral("Walk App %1").arg(index));
    }
    for (int index = 0; index < 50; ++index) {
        found.append(700000000 + index);
    }
    store.serve(found, names);

    test::FakeAppStoreConnect account(server);
    QList<test::FakeAppStoreConnect::App> apps;
    for (auto name = names.cbegin(); name != names.cend(); ++name) {
        apps.append({QString::number(name.key()), name.value()});
    }
    account.apps(apps);
    for (const auto& app : std::as_const(apps)) {
        account.listing(app.id, 0, QStringLiteral("READY_FOR_SALE"), true);
        account.requests(app.id, true);
    }
    account.requestCreation(201);
    account.reports();

    QSaveFile address(file);
    ASSERT_TRUE(address.open(QIODevice::WriteOnly));
    address.write(server.baseUrl().toString().toUtf8());
    ASSERT_TRUE(address.commit());
    while (QFile::exists(file)) {
        QThread::msleep(200);
    }
}

} // namespace
} // namespace vantora
