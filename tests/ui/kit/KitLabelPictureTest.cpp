#include <gtest/gtest.h>

#include <functional>

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

#include "support/ui/PictureDifference.h"
#include "ui/kit/DynamicColor.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"

namespace vantora {
namespace {

// The label drawn onto white at the pixel ratio.
QImage drawnOnWhite(KitLabel& label, qreal ratio) {
    QImage image((QSizeF(label.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    label.render(&image);
    return image;
}

// A label that keeps its picture shows what a label drawing itself afresh shows, after each
// change of what it looks like: its picture is never one kept for another text, colour, size,
// font, place or wrapping of the text, or pixel ratio.
TEST(KitLabelPictureTest, AKeptPictureShowsWhatTheLabelDrawsAfterEachChange) {
    struct Change {
        const char* name;
        std::function<void(KitLabel&)> apply;
        qreal ratio = 1;
    };
    const Change changes[] = {
        {"as made", [](KitLabel&) {}},
        {"text", [](KitLabel& label) { label.setText(QStringLiteral("Top Grossing")); }},
        {"colour", [](KitLabel& label) { label.setColour(DynamicColor(QColor(200, 30, 40), Qt::white)); }},
        {"width", [](KitLabel& label) { label.resize(label.width() - 60, label.height()); }},
        {"height", [](KitLabel& label) { label.resize(label.width(), label.height() + 14); }},
        {"font", [](KitLabel& label) { label.setPixelFont(18, QFont::DemiBold); }},
        {"alignment", [](KitLabel& label) { label.setAlignment(Qt::AlignRight | Qt::AlignBottom); }},
        {"margin", [](KitLabel& label) { label.setMargin(5); }},
        {"indent", [](KitLabel& label) { label.setIndent(9); }},
        {"wrapped", [](KitLabel& label) {
             label.setText(QStringLiteral("A line long enough to wrap at the width it is given"));
             label.setWordWrap(true);
         }},
        {"right to left", [](KitLabel& label) { label.setText(QStringLiteral("\u05E2\u05D1\u05E8\u05D9\u05EA")); }},
        {"pixel ratio", [](KitLabel&) {}, 2},
    };
    KitLabel kept(QStringLiteral("new ratings a week"), TextStyle::footnote, Palette::textSecondary());
    KitLabel plain(kept.text(), TextStyle::footnote, Palette::textSecondary());
    kept.setKeepsPicture(true);
    for (KitLabel* label : {&kept, &plain}) {
        label->resize(160, 24);
    }
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        change.apply(kept);
        change.apply(plain);
        // A look is kept once it is drawn a second time: each is drawn three times, the last
        // from the picture. Drawn onto its own clear picture first and then onto the page, a
        // partly covered pixel may round a level or two away from one drawn straight onto it.
        const QImage expected = drawnOnWhite(plain, change.ratio);
        for (int time = 1; time <= 3; ++time) {
            EXPECT_LE(test::largestChannelDifference(drawnOnWhite(kept, change.ratio), expected), 2)
                << "drawn " << time << " times";
        }
    }
}

} // namespace
} // namespace vantora
