/*
 * Drives the storefront picker as a user would: open the list, type a query, press Return, then
 * look at the rows, what they tell assistive tools and the code that was chosen. Each test opens
 * the picker with toggle() before it takes the list from it. Typing replaces the titled sections
 * with a single one of matches, and Return acts on the first of them.
 */
#include <QAccessible>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QToolButton>

#include <gtest/gtest.h>

#include "support/ui/WidgetShots.h"
#include "ui/domain/StorefrontPicker.h"
#include "ui/domain/StorefrontRow.h"
#include "ui/domain/StorefrontSearchList.h"
#include "ui/kit/InputField.h"

namespace vantora {
namespace {

TEST(StorefrontPickerTest, TypingNarrowsTheListAndReturnChoosesTheHighlightedRow) {
    StorefrontPicker picker(QStringLiteral("US"), false);
    EXPECT_EQ(picker.accessibleName(), QStringLiteral("Storefront, United States"));
    QString chosen;
    QObject::connect(&picker, &StorefrontPicker::chosen,
                     [&](const QString& code) { chosen = code; });
    picker.setSuggestions([] {
        return QList<SuggestedStorefront>{{QStringLiteral("us"), QStringLiteral("120 from search")}};
    });
    picker.toggle();
    ASSERT_TRUE(picker.isOpen());
    StorefrontSearchList* list = picker.list();
    EXPECT_EQ(list->sectionTitles(),
              (QStringList{QStringLiteral("Your storefronts"), QStringLiteral("All storefronts")}));
    const QList<StorefrontRow*> rows = list->rows();
    // The storefront us stands in both sections, once as a suggestion and once in the full list,
    // and both rows must show as selected.
    const auto selected = std::count_if(rows.begin(), rows.end(),
                                        [](StorefrontRow* row) { return row->isSelected(); });
    EXPECT_EQ(selected, 2);
    // Each row reads as a button; the chosen storefront's rows also read as selected.
    for (StorefrontRow* row : rows) {
        // Qt caches and owns this interface, so the test must not delete it.
        QAccessibleInterface* told = QAccessible::queryAccessibleInterface(row);
        ASSERT_NE(told, nullptr);
        EXPECT_EQ(told->role(), QAccessible::Button);
        EXPECT_EQ(told->state().selected, row->isSelected()) << row->store().name().toStdString();
    }
    test::saveShots(*list, QStringLiteral("apppage-storefronts-open"));

    list->setQuery(QStringLiteral("de"));
    EXPECT_FALSE(list->clearButton()->isHidden());
    EXPECT_EQ(list->sectionTitles(), (QStringList{QStringLiteral("Matches")}));
    QStringList names;
    for (StorefrontRow* row : list->rows()) {
        names.append(row->store().name());
    }
    // Three of the names contain "de"; Germany is there because its code is de.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Cape Verde"), QStringLiteral("Denmark"),
                                  QStringLiteral("Germany"), QStringLiteral("Sweden")}));
    EXPECT_TRUE(list->rows().first()->isFirstMatch());
    test::saveShots(*list, QStringLiteral("apppage-storefronts-typed"));

    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // sendEvent delivers the key before it returns, so the choice can be checked at once. It does
    // not take ownership, which is why the event may live on the stack.
    QCoreApplication::sendEvent(list->searchField()->editor(), &press);
    // Return takes the highlighted first row, Cape Verde, even though Germany's code equals the
    // query.
    EXPECT_EQ(chosen, QStringLiteral("cv"));
    EXPECT_FALSE(picker.isOpen() && picker.list()->isVisible());
}

TEST(StorefrontPickerTest, AQueryMatchingNothingShowsTheEmptyStateAndReturnDoesNothing) {
    StorefrontPicker picker(QStringLiteral("us"), true);
    QString chosen;
    QObject::connect(&picker, &StorefrontPicker::chosen,
                     [&](const QString& code) { chosen = code; });
    picker.toggle();
    StorefrontSearchList* list = picker.list();
    list->setQuery(QStringLiteral("Turkiye"));
    EXPECT_TRUE(list->showsEmptyState());
    EXPECT_TRUE(list->rows().isEmpty());
    // With no match, submitting neither announces a code nor closes the list, so the user can
    // correct the query.
    list->submit();
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_TRUE(picker.isOpen());
}

} // namespace
} // namespace vantora
