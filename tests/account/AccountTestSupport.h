#pragma once

#include <memory>
#include <optional>

#include <QByteArray>
#include <QDateTime>

#include "account/JudgeAuth.h"
#include "account/TokenBroker.h"
#include "support/FakeHttpServer.h"

namespace vantora::test {

// The fixed moment the account tests' brokers read as now, in seconds since 1970.
constexpr double accountNow = 1800000000.0;
QDateTime accountNowDate();

// A broker of device "device-1" against the fake account service, holding a grant of the given
// token valid for an hour (none when absent).
std::shared_ptr<TokenBroker> brokerFor(const FakeHttpServer& server,
                                       std::optional<QString> grantToken = QStringLiteral("t1"),
                                       TokenBroker::EventSink onEvent = {});

// The fake service's classifier endpoint with such a broker.
JudgeAuth judgeAuthFor(const FakeHttpServer& server,
                       std::optional<QString> grantToken = QStringLiteral("t1"));

} // namespace vantora::test
