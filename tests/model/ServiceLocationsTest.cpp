#include <gtest/gtest.h>

#include "model/ServiceLocations.h"

namespace vantora {
namespace {

class ServiceLocationsTest : public ::testing::Test {
protected:
    void TearDown() override {
        qunsetenv("VantoraAPIBaseURL");
        qunsetenv("VantoraSupabaseURL");
        qunsetenv("VantoraSupabasePublishableKey");
    }
};

TEST_F(ServiceLocationsTest, BuiltInLocationsApplyWithoutConfiguration) {
    EXPECT_EQ(ServiceLocations::apiBaseURL(), QUrl(QStringLiteral("https://api.vantora.app")));
    EXPECT_EQ(ServiceLocations::authBaseURL(), QUrl(QStringLiteral("https://auth.vantora.app")));
    EXPECT_EQ(ServiceLocations::privacyURL(), QUrl(QStringLiteral("https://vantora.app/privacy")));
    EXPECT_FALSE(infoPlistString(QStringLiteral("VantoraSupabasePublishableKey")));

    qputenv("VantoraSupabasePublishableKey", "sb_publishable_abc");
    EXPECT_EQ(infoPlistString(QStringLiteral("VantoraSupabasePublishableKey")),
              QStringLiteral("sb_publishable_abc"));
}

TEST_F(ServiceLocationsTest, ConfiguredBaseURLsMustBeHttpsOrLocal) {
    const QString fallback = QStringLiteral("https://api.vantora.app");
    const std::pair<const char*, QString> cases[] = {
        {"", fallback},
        {"not a url at all", fallback},
        {"http://[::1", fallback},
        {"https://staging.example.com/v1", QStringLiteral("https://staging.example.com/v1")},
        {"HTTPS://Staging.Example.com", QStringLiteral("https://staging.example.com")},
        {"http://127.0.0.1:8080", QStringLiteral("http://127.0.0.1:8080")},
        {"http://127.9.8.7", QStringLiteral("http://127.9.8.7")},
        {"http://[::1]:9000", QStringLiteral("http://[::1]:9000")},
        {"http://localhost:1234/api", QStringLiteral("http://localhost:1234/api")},
        {"http://example.com", fallback},
        {"http://127.0.0.1.example.com", fallback},
        {"http://10.0.0.1", fallback},
        {"ftp://127.0.0.1", fallback},
        {"file:///etc/passwd", fallback},
        {"https://", fallback},
        {"/relative/path", fallback},
    };
    for (const auto& [configured, expected] : cases) {
        SCOPED_TRACE(configured);
        qputenv("VantoraAPIBaseURL", configured);
        EXPECT_EQ(ServiceLocations::apiBaseURL(), QUrl(expected));
    }

    // Each location reads its own key, afresh on every call.
    qputenv("VantoraSupabaseURL", "http://127.0.0.1:54321");
    EXPECT_EQ(ServiceLocations::authBaseURL(), QUrl(QStringLiteral("http://127.0.0.1:54321")));
    qunsetenv("VantoraSupabaseURL");
    EXPECT_EQ(ServiceLocations::authBaseURL(), QUrl(QStringLiteral("https://auth.vantora.app")));
}

} // namespace
} // namespace vantora
