/*
 * Checks where the program finds its services: each has a built-in address that an environment
 * variable of its own can replace. A replacement counts only if it is a whole https address, or
 * plain http to this computer; otherwise the built-in one is used, and separate refusal functions
 * tell the user why. The variables belong to the whole process and are read on every call, so each
 * test begins and ends with them unset.
 */
#include <gtest/gtest.h>

#include "model/ServiceLocations.h"

namespace vantora {
namespace {

class ServiceLocationsTest : public ::testing::Test {
protected:
    // The test programs point every service at this machine; these tests read the program's
    // own addresses.
    void SetUp() override { TearDown(); }
    // A variable set by one test would still be there for the next, and this runs even after a
    // failed assertion. A test that sets a further variable needs it added here.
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
    // An unset key gives no value at all, which differs from an empty text.
    EXPECT_FALSE(infoPlistString(QStringLiteral("VantoraSupabasePublishableKey")));

    // Despite its name, infoPlistString also answers from the environment, which is how the tests
    // can configure it.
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
    // Removing the variable brings the built-in address back at once, so no earlier value is held
    // on to.
    qunsetenv("VantoraSupabaseURL");
    EXPECT_EQ(ServiceLocations::authBaseURL(), QUrl(QStringLiteral("https://auth.vantora.app")));
}

TEST_F(ServiceLocationsTest, EveryServiceTakesItsAddressFromItsOwnVariable) {
    struct Case {
        const char* variable;
        // Plain function pointers let one loop put every service through the same steps.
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
        // The steps build on each other: first the built-in address with nothing set, then an
        // accepted override, then a refused one, which must give the built-in address and not the
        // override accepted before it.
        EXPECT_EQ(entry.location(), QUrl(QString::fromLatin1(entry.builtIn)));
        qputenv(entry.variable, "http://127.0.0.1:4321/fake");
        EXPECT_EQ(entry.location(), QUrl(QStringLiteral("http://127.0.0.1:4321/fake")));
        // The others keep their own addresses.
        for (const Case& other : cases) {
            // Entries are told apart by their place in the array, so only the service under test
            // is skipped.
            if (&other != &entry) {
                EXPECT_EQ(other.location(), QUrl(QString::fromLatin1(other.builtIn)))
                    << other.variable;
            }
        }
        qputenv(entry.variable, "http://example.com");
        EXPECT_EQ(entry.location(), QUrl(QString::fromLatin1(entry.builtIn)));
        // Without this, the next round would find this service still configured when it checks
        // that the others are unaffected.
        qunsetenv(entry.variable);
    }
}

TEST_F(ServiceLocationsTest, ARefusedAddressIsToldWithItsReason) {
    // These texts are part of the message the user reads, so they must match the program's wording
    // exactly.
    const char* notWhole = "it is not a whole web address";
    const char* plainHttp = "plain http is allowed only to this computer";
    const char* scheme = "only https, or plain http to this computer, is allowed";
    const std::pair<const char*, const char*> cases[] = {
        {"http://192.0.2.1", plainHttp},
        {"http://example.com/api", plainHttp},
        {"http://127.0.0.1.example.com", plainHttp},
        {"ftp://127.0.0.1", scheme},
        {"ftp://files.example.com", scheme},
        {"file:///etc/passwd", notWhole},
        {"not a url at all", notWhole},
        {"https://", notWhole},
        {"/relative/path", notWhole},
        {"", nullptr},
        {"https://staging.example.com/v1", nullptr},
        {"http://127.0.0.1:8080", nullptr},
        {"http://localhost:1234/api", nullptr},
        {"http://[::1]:9000", nullptr},
    };
    struct Service {
        const char* variable;
        std::optional<QString> (*refusal)();
    };
    const Service services[] = {
        {"VantoraAPIBaseURL", &ServiceLocations::apiBaseURLRefusal},
        {"VantoraSupabaseURL", &ServiceLocations::authBaseURLRefusal},
    };
    for (const Service& service : services) {
        for (const auto& [configured, reason] : cases) {
            // The trace names both variable and value, since the same values run once for each
            // service.
            SCOPED_TRACE(std::string(service.variable) + "=" + configured);
            qputenv(service.variable, configured);
            if (!reason) {
                EXPECT_EQ(service.refusal(), std::nullopt);
                continue;
            }
            // The message quotes the address as it was configured. Passing all three texts to one
            // arg call fills the markers in a single pass, so a percent sign within an address
            // could not be taken for a marker.
            EXPECT_EQ(service.refusal(),
                      QStringLiteral("The address in %1, “%2”, was refused: %3. Set an https "
                                     "address and open Vantora again.")
                          .arg(QString::fromLatin1(service.variable),
                               QString::fromLatin1(configured), QString::fromLatin1(reason)));
        }
        // The loop leaves its last value set; clearing it shows that an unset variable gives no
        // refusal and keeps it out of the next service's round.
        qunsetenv(service.variable);
        EXPECT_EQ(service.refusal(), std::nullopt);
    }

    qputenv("VantoraSupabaseURL", "http://192.0.2.1");
    // Here the sentence is written out in full, so the wording is pinned once without the template
    // used above.
    EXPECT_EQ(ServiceLocations::authBaseURLRefusal(),
              "The address in VantoraSupabaseURL, “http://192.0.2.1”, was refused: plain http is "
              "allowed only to this computer. Set an https address and open Vantora again.");
    // The other service's address is not affected.
    EXPECT_EQ(ServiceLocations::apiBaseURLRefusal(), std::nullopt);
}

} // namespace
} // namespace vantora
