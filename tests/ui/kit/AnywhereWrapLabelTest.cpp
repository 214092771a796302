#include <gtest/gtest.h>

#include <QImage>

#include "support/ui/WidgetShots.h"
#include "ui/kit/AnywhereWrapLabel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/TextStyle.h"

namespace vantora {
namespace {

// The first and last rows of an image that hold ink (a pixel unlike the top-left one).
std::pair<int, int> inkRows(const QImage& image) {
    const QRgb ground = image.pixel(0, 0);
    int first = -1;
    int last = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != ground) {
                first = first < 0 ? y : first;
                last = y;
                break;
            }
        }
    }
    return {first, last};
}

struct AlignmentCase {
    const char* name;
    Qt::Alignment alignment;
};

// A row taller than the text (a status line beside a button) leaves the label spare height: the
// lines sit where its alignment says, as a plain label's do, not at its top whatever it asks.
TEST(AnywhereWrapLabelTest, LinesSitWhereTheVerticalAlignmentAsks) {
    const AlignmentCase cases[] = {
        {"top", Qt::AlignRight | Qt::AlignTop},
        {"centre", Qt::AlignRight | Qt::AlignVCenter},
        {"bottom", Qt::AlignRight | Qt::AlignBottom},
    };
    for (const AlignmentCase& one : cases) {
        AnywhereWrapLabel label(QStringLiteral("Rank check failed: the search could not be sent."),
                                TextStyle::caption, Palette::textSecondary());
        label.setAlignment(one.alignment);
        label.resize(400, 60);
        const QImage image = test::renderWidget(label, false, 1.0);
        const auto [first, last] = inkRows(image);
        ASSERT_GE(first, 0) << one.name;
        const int above = first;
        const int below = image.height() - 1 - last;
        if (one.alignment & Qt::AlignTop) {
            EXPECT_LT(above, below) << one.name;
            EXPECT_LE(above, 6) << one.name;
        } else if (one.alignment & Qt::AlignBottom) {
            EXPECT_GT(above, below) << one.name;
            EXPECT_LE(below, 8) << one.name;
        } else {
            EXPECT_LE(std::abs(above - below), 6) << one.name << ": " << above << " above, "
                                                  << below << " below";
        }
    }
}

// A label asks for the width of its text: given that width, a sentence stays on one line, for a
// hint rounded down would break its last word off onto a second.
TEST(AnywhereWrapLabelTest, ItsHintedWidthHoldsEachLineWhole) {
    const char* sentences[] = {
        "Add a short description so the AI classifier knows what the app does.",
        "Rank check failed: the search could not be sent.",
        "Keep it. No category word fits in the 11 characters you have left.",
        "il1 .,:; fit lit tilt",
    };
    for (const int pixels : {11, 12, 13, 15}) {
        for (const char* sentence : sentences) {
            AnywhereWrapLabel label(QString::fromUtf8(sentence), TextStyle::body,
                                    Palette::textPrimary());
            label.setPixelFont(pixels, QFont::Normal);
            EXPECT_EQ(label.linesAt(label.sizeHint().width()).size(), 1)
                << sentence << " at " << pixels;
        }
    }
}

} // namespace
} // namespace vantora
