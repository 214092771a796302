/*
 * Builds one sheet with samples of the kit's surfaces stacked in a column, saves pictures of it,
 * and asserts only that the rendered sheet is not nearly blank.
 */
#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "support/ui/WidgetShots.h"
#include "ui/kit/CardFrame.h"
#include "ui/kit/GlassPanel.h"
#include "ui/kit/Hairline.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/OptionCardFrame.h"
#include "ui/kit/Palette.h"
#include "ui/kit/RowHoverFrame.h"
#include "ui/kit/WellFrame.h"

namespace vantora {
namespace {

// Gives the frame a layout with one label and returns the same frame, so that a call can sit
// inside addWidget(). A negative margin leaves the layout's default margins alone.
QWidget* labelled(QWidget* frame, const QString& text, int margin) {
    auto* layout = new QVBoxLayout(frame);
    if (margin >= 0) {
        layout->setContentsMargins(margin, margin, margin, margin);
    }
    layout->addWidget(new KitLabel(text, TextStyle::body, Palette::textPrimary()));
    return frame;
}

TEST(SurfacesGalleryTest, EverySurfaceInLightAndDark) {
    QWidget sheet;
    // Frames are created without a parent; adding them to this layout or one nested in it makes
    // them children of the sheet, which deletes them.
    auto* column = new QVBoxLayout(&sheet);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto* cards = new QHBoxLayout;
    cards->addWidget(labelled(new CardFrame(20), QStringLiteral("Card"), -1));
    auto* lifted = new CardFrame(20);
    lifted->setLifts(true);
    cards->addWidget(labelled(lifted, QStringLiteral("Lifting card"), -1));
    column->addLayout(cards);
    column->addWidget(labelled(new WellFrame(8, Palette::well(), Palette::stroke()),
                               QStringLiteral("Well"), 12));
    auto* options = new QHBoxLayout;
    auto* chosen = new OptionCardFrame;
    chosen->setChecked(true);
    options->addWidget(labelled(chosen, QStringLiteral("Chosen option"), 12));
    options->addWidget(labelled(new OptionCardFrame, QStringLiteral("Other option"), 12));
    column->addLayout(options);
    auto* glass = new GlassPanel(8, true);
    auto* glassText = new QVBoxLayout(glass);
    const QMargins room = GlassPanel::shadowMargins();
    // The panel keeps room for its shadow inside its own bounds, so the text's padding of 10 and 6
    // is added to that room.
    glassText->setContentsMargins(room.left() + 10, room.top() + 6, room.right() + 10,
                                  room.bottom() + 6);
    glassText->addWidget(new KitLabel(QStringLiteral("Glass tooltip"), TextStyle::caption,
                                      Palette::textPrimary()));
    // Aligned left, the panel keeps its preferred width instead of stretching across the column.
    column->addWidget(glass, 0, Qt::AlignLeft);
    column->addWidget(new Hairline);
    auto* hover = new RowHoverFrame(6);
    // Set before hovering, so that the hovered look does not depend on an animation's progress
    // when the picture is taken.
    hover->setReduceMotion(true);
    hover->setHovering(true);
    column->addWidget(labelled(hover, QStringLiteral("Hovered row"), 8));
    sheet.resize(480, sheet.sizeHint().height() + 10);
    test::saveShots(sheet, QStringLiteral("surfaces"));
    EXPECT_GT(test::inkShare(test::renderWidget(sheet, false, 2)), 0.1);
}

} // namespace
} // namespace vantora
