#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "connect/ASCClient.h"
#include "platform/ManualClock.h"
#include "support/FakeHttpServer.h"
#include "support/JsonApiBodies.h"
#include "support/RunTask.h"
#include "support/VirtualTime.h"

namespace vantora::test {

// A client with a fresh team key, pointed at a fake App Store Connect on 127.0.0.1, with the
// program's clock replaced by virtual time.
class ASCClientTest : public ::testing::Test {
protected:
    ASCClientTest();
    ~ASCClientTest() override;

    // Runs a task on this test's virtual clock.
    template<typename T>
    T runVirtual(QCoro::Task<T> task) {
        return test::runVirtual(clock, std::move(task));
    }

    // The "Authorization" field the fake received with its request at that index.
    QByteArray authorizationOf(qsizetype index) const;

    ManualClock clock;
    FakeHttpServer server;
    ASCCredentials credentials;
    std::shared_ptr<ASCClient> client;
};

} // namespace vantora::test
