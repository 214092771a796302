#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>

#include "ui/kit/FontKeyMemo.h"

namespace vantora {
namespace {

// A cell's font made from the view's, as the tables make their search font.
QFont searchFont(const QFont& view) {
    QFont font = view;
    font.setWeight(QFont::Medium);
    return font;
}

// The memo gives each font's own key, and a text's width and elided form in the font the cells
// make from it: one measured in the view's earlier font, or elided to another width, is not
// given once that font or width has changed.
TEST(FontKeyMemoTest, GivesEachFontsKeyAndTextsMeasuredInIt) {
    QFont body(QStringLiteral("Sans"));
    body.setPixelSize(13);
    QFont larger = body;
    larger.setPixelSize(19);
    QFont bold = body;
    bold.setWeight(QFont::Bold);
    const struct {
        const char* what;
        QFont view;
    } steps[] = {
        {"the first font", body},
        {"the same font again", body},
        {"a larger size", larger},
        {"a bolder weight", bold},
        {"back to the first font", body},
    };
    const QString search = QStringLiteral("habit tracker for teams");
    FontKeyMemo memo;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        EXPECT_EQ(memo.of(step.view), step.view.key());
        const QFont font = searchFont(step.view);
        EXPECT_EQ(memo.advance(search, font, step.view),
                  QFontMetrics(font).horizontalAdvance(search));
        // A column made narrower or wider elides afresh.
        for (const int width : {60, 110, 60}) {
            EXPECT_EQ(memo.elided(search, font, step.view, width),
                      QFontMetrics(font).elidedText(search, Qt::ElideRight, width))
                << width;
        }
    }
}

} // namespace
} // namespace vantora
