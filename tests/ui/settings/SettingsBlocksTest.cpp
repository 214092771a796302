#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include "support/ui/Child.h"
#include "support/ui/WidgetShots.h"
#include "ui/kit/AccessibilityHidden.h"
#include "ui/kit/Hue.h"
#include "ui/kit/InfoButton.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/SymbolGlyph.h"
#include "ui/settings/ASCKeyStep.h"
#include "ui/settings/CapabilityRow.h"
#include "ui/settings/DestructiveTextPill.h"
#include "ui/settings/TintedIconLabel.h"

namespace vantora {
namespace {

// Each status has its symbol, which is not read; the row is read as its sentence, and only a
// line with more to say has an info button.
TEST(SettingsBlocksTest, ACapabilityRowShowsItsStatusAndOffersMoreOnlyWhenThereIsMore) {
    struct Case {
        CapabilityStatus status;
        std::optional<QString> info;
        const char* symbol;
    };
    const Case cases[] = {
        {CapabilityStatus::yes, std::nullopt, "checkmark.circle"},
        {CapabilityStatus::no, QStringLiteral("Only an Admin key can."), "xmark.circle"},
        {CapabilityStatus::warning, std::nullopt, "exclamationmark.triangle"},
        {CapabilityStatus::unknown, QStringLiteral("Not checked yet."), "questionmark.circle"},
    };
    QWidget box;
    auto* column = new QVBoxLayout(&box);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbol);
        auto* row = new CapabilityRow({c.status, QStringLiteral("Reads your keyword field"), c.info},
                                      &box);
        column->addWidget(row);
        auto* glyph = test::child<SymbolGlyph>(row);
        EXPECT_EQ(glyph->name(), c.symbol);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(glyph)->text(QAccessible::Name), "");
        EXPECT_EQ(row->accessibleName(), "Reads your keyword field");
        // One element: the sentence is not read again by itself; the info button stays a
        // control of its own.
        EXPECT_TRUE(isHiddenFromAccessibility(*test::child<KitLabel>(row)));
        EXPECT_EQ(row->findChild<InfoButton*>() != nullptr, c.info.has_value());
        if (auto* more = row->findChild<InfoButton*>()) {
            EXPECT_FALSE(isHiddenFromAccessibility(*more));
        }
    }
    test::saveShots(box, "settings-capability-rows");
}

// A step reads its words without the marks that set them in bold, and a long one wraps, its
// badge staying by the first line.
TEST(SettingsBlocksTest, AKeyStepWrapsAndIsReadWithoutItsMarks) {
    ASCKeyStep step(2,
                    QStringLiteral("Generate a team key named Vantora with the **Admin** role. "
                                   "Admin is the only role that can set up performance reports."));
    step.setFixedWidth(220);
    step.adjustSize();
    step.show();
    QLabel* text = nullptr;
    QLabel* badge = nullptr;
    for (QLabel* label : step.findChildren<QLabel*>()) {
        (label->wordWrap() ? text : badge) = label;
    }
    ASSERT_TRUE(text && badge);
    EXPECT_EQ(badge->text(), "2");
    EXPECT_EQ(text->accessibleName(),
              "Generate a team key named Vantora with the Admin role. Admin is the only role that "
              "can set up performance reports.");
    const int line = QFontMetrics(text->font()).height();
    EXPECT_GE(text->height(), 3 * line);
    EXPECT_LE(badge->geometry().bottom(), text->geometry().top() + 2 * line);
    test::saveShots(step, "settings-key-step");
}

// A wrapped title keeps its symbol beside its first line.
TEST(SettingsBlocksTest, ATintedLabelsSymbolStaysByTheFirstLine) {
    TintedIconLabel label(QStringLiteral("Apple is generating daily reports; the first arrive "
                                         "within two days of the request"),
                          QStringLiteral("hourglass"), hueColor(Hue::neutral), TextStyle::body,
                          Palette::textPrimary());
    label.setFixedWidth(180);
    label.adjustSize();
    label.show();
    auto* glyph = test::child<SymbolGlyph>(label);
    const int line = QFontMetrics(label.title()->font()).height();
    ASSERT_GE(label.title()->height(), 2 * line);
    EXPECT_LT(glyph->geometry().center().y(), label.title()->geometry().top() + line);
    test::saveShots(label, "settings-tinted-label");
}

// The pill dims while held and is whole again once let go.
TEST(SettingsBlocksTest, TheDestructivePillDimsOnlyWhilePressed) {
    QWidget box;
    box.setPalette(test::lightPalette());
    box.setAutoFillBackground(true);
    auto* pill = new DestructiveTextPill(QStringLiteral("Disconnect"), &box);
    pill->move(10, 10);
    box.resize(pill->sizeHint() + QSize(20, 20));
    box.show();
    const QPoint inPadding(pill->x() + 4, pill->y() + pill->height() / 2);
    const auto colourAt = [&box, inPadding] { return box.grab().toImage().pixelColor(inPadding); };
    const QColor rest = colourAt();
    QTest::mousePress(pill, Qt::LeftButton, {}, QPoint(4, pill->height() / 2));
    ASSERT_TRUE(pill->isDown());
    const QColor held = colourAt();
    EXPECT_NE(held, rest);
    QTest::mouseRelease(pill, Qt::LeftButton, {}, QPoint(4, pill->height() / 2));
    EXPECT_EQ(colourAt(), rest);
}

} // namespace
} // namespace vantora
