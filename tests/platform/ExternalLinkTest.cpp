/*
 * Checks which texts become links that may be opened, and how the reduced motion preference
 * announces changes and reads its environment variable. The environment test changes the variable
 * for the whole process and removes it at its end.
 */
#include <gtest/gtest.h>

#include "platform/ExternalLink.h"
#include "platform/MotionPreference.h"

namespace vantora {
namespace {

TEST(ExternalLinkTest, OpensOnlyAbsoluteWebAddressesWithAHost) {
    const struct {
        const char* text;
        bool openable;
    } cases[] = {
        {"https://apps.apple.com/us/app/id123", true},
        {"HTTP://example.com/a?b=c", true},
        {"  https://example.com  ", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.com", false},
        {"itms-apps://apps.apple.com/app/id1", false},
        {"https://", false},
        {"https:///path-only", false},
        {"/relative/path", false},
        {"", false},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(!ExternalLink::fromText(text).isEmpty(), c.openable) << c.text;
        EXPECT_EQ(ExternalLink::isOpenable(QUrl(text.trimmed())), c.openable) << c.text;
    }
}

TEST(MotionPreferenceTest, TellsObserversOnlyOfRealChanges) {
    MotionPreference preference;
    int told = 0;
    QObject::connect(&preference, &MotionPreference::changed, [&told] { ++told; });
    // This relies on a new preference starting out unreduced, which makes false no change.
    preference.setReduced(false);
    EXPECT_EQ(told, 0);
    preference.setReduced(true);
    preference.setReduced(true);
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(preference.reduced());
}

TEST(MotionPreferenceTest, ReadsTheEnvironmentSwitch) {
    const struct {
        const char* value;
        bool reduced;
    } cases[] = {{"1", true}, {"true", true}, {"YES", true}, {"0", false}, {"", false}};
    for (const auto& c : cases) {
        qputenv("VANTORA_REDUCE_MOTION", c.value);
        EXPECT_EQ(MotionPreference::reducedFromEnvironment(), c.reduced) << c.value;
    }
    // An unset variable is a separate case from the empty one in the table.
    qunsetenv("VANTORA_REDUCE_MOTION");
    EXPECT_FALSE(MotionPreference::reducedFromEnvironment());
}

} // namespace
} // namespace vantora
