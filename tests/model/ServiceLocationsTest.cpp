#include <gtest/gtest.h>

#include "model/ServiceLocations.h"

namespace vantora {
namespace {

class ServiceLocationsTest : public ::testing::Test {
protected:
    // The test programs point every service at this machine; these tests read the program's
    // own addresses.
    void SetUp() override { TearDown(); }
    void TearDown() override {
        qunsetenv("VantoraAPIBaseURL");
        qunsetenv("VantoraSupabaseURL");
        qunsetenv("VantoraSupabasePublishableKey");
        qunsetenv("VantoraAppStoreURL");
        qunsetenv("VantoraAppStoreHintsURL");
        qunsetenv("VantoraAppStoreConnectURL");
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

TEST_F(ServiceLocationsTest, EveryServiceTakesItsAddressFromItsOwnVariable) {
    struct Case {
        const char* variable;
        QUrl (*location)();
        const char* builtIn;
    };
    const Case cases[] = {
        {"VantoraAPIBaseURL", &ServiceLocations::apiBaseURL, "https://api.vantora.app"},
        {"VantoraSupabaseURL", &ServiceLocations::authBaseURL, "https://auth.vantora.app"},
        {"VantoraAppStoreURL", &ServiceLocations::appStoreBaseURL, "https://itunes.apple.com"},
        {"VantoraAppStoreHintsURL", &ServiceLocations::searchHintsBaseURL,
         "https://search.itunes.apple.com"},
        {"VantoraAppStoreConnectURL", &ServiceLocations::appStoreConnectBaseURL,
         "https://api.appstoreconnect.apple.com"},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.variable);
        EXPECT_EQ(entry.location(), QUrl(QString::fromLatin1(entry.builtIn)));
        qputenv(entry.variable, "http://127.0.0.1:4321/fake");
        EXPECT_EQ(entry.location(), QUrl(QStringLiteral("http://127.0.0.1:4321/fake")));
        // The others keep their own addresses.
        for (const Case& other : cases) {
            if (&other != &entry) {
                EXPECT_EQ(other.location(), QUrl(QString::fromLatin1(other.builtIn)))
                    << other.variable;
            }
        }
        qputenv(entry.variable, "http://example.com");
        EXPECT_EQ(entry.location(), QUrl(QString::fromLatin1(entry.builtIn)));
        qunsetenv(entry.variable);
    }
}

} // namespace
} // namespace vantora
