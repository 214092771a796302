/*
 * Checks that InfoDictionary answers its known keys from built-in values until an environment
 * variable of the same name replaces them. The process environment is shared by the tests, so the
 * fixture clears the variables before and after each one.
 */
#include <gtest/gtest.h>

#include "platform/InfoDictionary.h"

namespace vantora {
namespace {

class InfoDictionaryTest : public ::testing::Test {
protected:
    // The test programs point every service at this machine; these tests read the built-in
    // values.
    void SetUp() override {
        TearDown();
        qunsetenv("VantoraSupabaseURL");
    }
    void TearDown() override {
        qunsetenv("VantoraAPIBaseURL");
        qunsetenv("VantoraSupabasePublishableKey");
    }
};

TEST_F(InfoDictionaryTest, BuiltInValuesApplyUntilTheEnvironmentOverridesThem) {
    EXPECT_EQ(InfoDictionary::string(QStringLiteral("VantoraAPIBaseURL")),
              QStringLiteral("https://api.vantora.app"));
    EXPECT_EQ(InfoDictionary::string(QStringLiteral("VantoraSupabaseURL")),
              QStringLiteral("https://auth.vantora.app"));
    EXPECT_FALSE(InfoDictionary::string(QStringLiteral("VantoraSupabasePublishableKey")));

    qputenv("VantoraAPIBaseURL", "http://127.0.0.1:8080");
    qputenv("VantoraSupabasePublishableKey", "pk_test_123");
    EXPECT_EQ(InfoDictionary::string(QStringLiteral("VantoraAPIBaseURL")),
              QStringLiteral("http://127.0.0.1:8080"));
    EXPECT_EQ(InfoDictionary::string(QStringLiteral("VantoraSupabasePublishableKey")),
              QStringLiteral("pk_test_123"));
    // builtInValue() passes over the environment: the override set above still stands, yet the
    // built-in address comes back.
    EXPECT_EQ(InfoDictionary::builtInValue(QStringLiteral("VantoraAPIBaseURL")),
              QVariant(QStringLiteral("https://api.vantora.app")));
}

TEST_F(InfoDictionaryTest, AnEmptyOverrideReadsAsNoText) {
    qputenv("VantoraAPIBaseURL", "");
    // A variable that is set but empty still counts as an override. value() gives an empty string
    // rather than falling back to the built-in address, and string() turns that into no value.
    EXPECT_EQ(InfoDictionary::value(QStringLiteral("VantoraAPIBaseURL")), QVariant(QString()));
    EXPECT_FALSE(InfoDictionary::string(QStringLiteral("VantoraAPIBaseURL")));
}

TEST_F(InfoDictionaryTest, KeysThatAreNotBuiltInNeverComeFromTheEnvironment) {
    // HOME must really be set, or the checks below would pass without showing that the environment
    // is left out.
    ASSERT_TRUE(qEnvironmentVariableIsSet("HOME"));
    EXPECT_FALSE(InfoDictionary::value(QStringLiteral("HOME")));
    EXPECT_FALSE(InfoDictionary::string(QStringLiteral("HOME")));
}

} // namespace
} // namespace vantora
