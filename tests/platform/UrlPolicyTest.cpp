/*
 * Checks two separate questions about a URL's host: whether it is an IP address and whether it
 * means this machine. Both take the bare host, without scheme or port.
 */
#include <gtest/gtest.h>

#include "platform/UrlPolicy.h"

namespace vantora {
namespace {

// Plain http may reach this machine only: every way of writing its loopback network counts,
// and nothing else does.
TEST(UrlPolicyTest, KnowsAddressesAndThisMachinesLoopback) {
    const struct {
        const char* host;
        bool address;
        bool loopback;
    } cases[] = {
        {"localhost", false, true},
        {"LocalHost", false, true},
        {"127.0.0.1", true, true},
        {"127.200.3.4", true, true},
        {"::1", true, true},
        {"0:0:0:0:0:0:0:1", true, true},
        {"::ffff:127.0.0.1", true, true},
        {"128.0.0.1", true, false},
        {"10.0.0.1", true, false},
        {"::ffff:10.0.0.1", true, false},
        {"::2", true, false},
        {"fe80::1", true, false},
        {"localhost.example.com", false, false},
        {"127.0.0.1.example.com", false, false},
        {"apps.apple.com", false, false},
        {"", false, false},
        {"127.0.0.1\u00e9", false, false},
    };
    for (const auto& host : cases) {
        const QString name = QString::fromUtf8(host.host);
        EXPECT_EQ(UrlPolicy::isAddress(name), host.address) << host.host;
        EXPECT_EQ(UrlPolicy::isLoopbackHost(name), host.loopback) << host.host;
    }
}

} // namespace
} // namespace vantora
