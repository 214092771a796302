/*
 * Starts the virtual clock at noon UTC on 1 March 2026 and gives a client a newly made EC key. The
 * client is dropped before the clock is uninstalled.
 */
#include "support/ConnectTestSupport.h"

#include "support/TestKeys.h"

namespace vantora::test {

ASCClientTest::ASCClientTest()
    : clock(QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC))
    , credentials{ASCKeyKind::team, QStringLiteral("issuer-1"), QStringLiteral("KEY1"),
                  makeEcKeyPem().trimmed()} {
    Clock::setCurrent(&clock);
    client = std::make_shared<ASCClient>(credentials, server.baseUrl());
}

ASCClientTest::~ASCClientTest() {
    client.reset();
    Clock::setCurrent(nullptr);
}

QByteArray ASCClientTest::authorizationOf(qsizetype index) const {
    // An index past the last request yields an empty field.
    return server.requests().value(index).headers.value("Authorization");
}

} // namespace vantora::test
