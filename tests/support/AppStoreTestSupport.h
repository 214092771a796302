#pragma once

#include <memory>

#include <QDateTime>

#include <gtest/gtest.h>

#include "appstore/AppStoreClient.h"
#include "model/DiskCache.h"
#include "model/RateLimiter.h"
#include "platform/ManualClock.h"
#include "support/FakeHttpServer.h"
#include "support/RunTask.h"
#include "support/VirtualTime.h"

namespace vantora::test {

// A client pointed at a fake App Store on 127.0.0.1, with a cache in the test's home and the
// program's clock replaced by virtual time that starts at the real present (so file ages by
// modification time make sense).
class AppStoreClientTest : public ::testing::Test {
protected:
    AppStoreClientTest();
    ~AppStoreClientTest() override;

    // Makes the client anew, with a search limiter of that rate and budget.
    void remakeClient(int rpm = 1000, std::optional<double> budgetSeconds = std::nullopt,
                      double requestTimeoutSeconds = 60.0);

    // Runs a task on this test's virtual clock.
    template<typename T>
    T runVirtual(QCoro::Task<T> task) {
        return test::runVirtual(clock, std::move(task));
    }

    // Dates a cache file that many seconds before the virtual now.
    void ageFile(const QString& bucket, const QString& key, double seconds);

    // A lookup or search answer holding apps with these ids, named "App <id>".
    static QByteArray appsBody(const QList<qint64>& ids);

    ManualClock clock;
    FakeHttpServer server;
    std::shared_ptr<DiskCache> cache;
    std::shared_ptr<RateLimiter> limiter;
    std::shared_ptr<AppStoreClient> client;
};

} // namespace vantora::test
