#include <gtest/gtest.h>

#include <QFont>

#include "ui/kit/FontKeyMemo.h"

namespace vantora {
namespace {

// The memo gives each font's own key, and says the key changed exactly when the font did: a
// delegate drops what it measured in the old font on that word.
TEST(FontKeyMemoTest, GivesEachFontsKeyAndTellsWhenTheFontChanged) {
    QFont body(QStringLiteral("Sans"));
    body.setPixelSize(13);
    QFont larger = body;
    larger.setPixelSize(15);
    QFont bold = body;
    bold.setWeight(QFont::Bold);
    const struct {
        const char* what;
        QFont font;
        bool changed;
    } steps[] = {
        {"the first font", body, true},
        {"the same font again", body, false},
        {"a larger size", larger, true},
        {"a bolder weight", bold, true},
        {"the same bold font again", bold, false},
        {"back to the first font", body, true},
    };
    FontKeyMemo memo;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        bool changed = !step.changed;
        EXPECT_EQ(memo.of(step.font, &changed), step.font.key());
        EXPECT_EQ(changed, step.changed);
    }
}

} // namespace
} // namespace vantora
