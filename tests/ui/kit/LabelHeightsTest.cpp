#include <gtest/gtest.h>

#include <functional>

#include <QFont>
#include <QFrame>
#include <QString>

#include "ui/kit/ElidedLabel.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"

namespace vantora {
namespace {

const QString wrappedText = QStringLiteral(
    "Searches you could rank for, with the words your listing already has and a few it lacks");

// The widths a layout asks a wrapped label at: none (its hint), narrow, its own and wide.
constexpr int askedWidths[] = {-1, 90, 200, 420};

// A wrapped label answers what a fresh measure of it gives, at every width, after each change
// of anything its height depends on, and so does another label of the same text that differs
// only in that: heights measured once are never handed to a label they do not fit.
TEST(LabelHeightsTest, AWrappedLabelsHeightFollowsEachChangeThatMovesIt) {
    struct Change {
        const char* name;
        std::function<void(KitLabel&)> apply;
    };
    const Change changes[] = {
        {"text", [](KitLabel& label) { label.setText(label.text() + label.text()); }},
        {"font", [](KitLabel& label) { label.setPixelFont(21, QFont::Bold); }},
        {"contents margins", [](KitLabel& label) { label.setContentsMargins(0, 9, 0, 13); }},
        {"margin", [](KitLabel& label) { label.setMargin(7); }},
        {"indent", [](KitLabel& label) {
             label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
             label.setIndent(11);
         }},
        {"frame", [](KitLabel& label) { label.setFrameStyle(QFrame::Box | QFrame::Plain); }},
        {"least height", [](KitLabel& label) { label.setMinimumHeight(180); }},
        {"least width", [](KitLabel& label) { label.setMinimumWidth(260); }},
        {"greatest width", [](KitLabel& label) { label.setMaximumWidth(120); }},
        {"one line", [](KitLabel& label) { label.setWordWrap(false); }},
        {"selectable", [](KitLabel& label) {
             label.setTextInteractionFlags(Qt::TextSelectableByMouse);
             label.setText(QStringLiteral("<b>") + label.text() + QStringLiteral("</b>"));
             label.setTextFormat(Qt::RichText);
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        KitLabel label(wrappedText, TextStyle::body, Palette::textPrimary());
        label.setWordWrap(true);
        KitLabel unchanged(wrappedText, TextStyle::body, Palette::textPrimary());
        unchanged.setWordWrap(true);
        for (const int width : askedWidths) {
            EXPECT_EQ(label.heightForWidth(width), label.QLabel::heightForWidth(width)) << width;
            EXPECT_EQ(unchanged.heightForWidth(width), label.heightForWidth(width)) << width;
        }
        change.apply(label);
        // A label made in the changed look asks after the others were measured.
        KitLabel changed(label.text(), TextStyle::body, Palette::textPrimary());
        changed.setWordWrap(true);
        change.apply(changed);
        changed.setText(label.text());
        for (const int width : askedWidths) {
            EXPECT_EQ(label.heightForWidth(width), label.QLabel::heightForWidth(width)) << width;
            EXPECT_EQ(changed.heightForWidth(width), changed.QLabel::heightForWidth(width))
                << width;
            EXPECT_EQ(unchanged.heightForWidth(width), unchanged.QLabel::heightForWidth(width))
                << width;
        }
    }
}

// A one-line label is as tall as a plain label of the line it shows in its look, whatever that
// look, after another of the same line in another look was measured.
TEST(LabelHeightsTest, AnElidedLineIsAsTallAsAPlainLabelOfItInItsLook) {
    struct Look {
        int pixelSize;
        QMargins around;
        int minimumHeight;
    };
    const Look looks[] = {{13, {}, 0}, {13, {0, 4, 0, 6}, 0}, {13, {}, 40}, {20, {}, 0}};
    for (const Look& look : looks) {
        SCOPED_TRACE(testing::Message() << look.pixelSize << "px, " << look.around.top() << "/"
                                        << look.around.bottom() << ", at least "
                                        << look.minimumHeight);
        ElidedLabel line(TextStyle::body, Palette::textPrimary());
        line.setPixelFont(look.pixelSize, QFont::Normal);
        line.setContentsMargins(look.around);
        line.setMinimumHeight(look.minimumHeight);
        line.setFullText(QStringLiteral("Sleep Sounds: White Noise Machine"));
        KitLabel plain(line.text(), TextStyle::body, Palette::textPrimary());
        plain.setFont(line.font());
        plain.setContentsMargins(look.around);
        plain.setMinimumHeight(look.minimumHeight);
        EXPECT_EQ(line.sizeHint().height(), plain.QLabel::sizeHint().height());
        EXPECT_EQ(line.minimumSizeHint().height(), plain.QLabel::minimumSizeHint().height());
    }
}

} // namespace
} // namespace vantora
