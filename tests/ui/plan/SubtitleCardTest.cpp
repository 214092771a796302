/*
 * Feeds a SubtitleCard made-up inputs and checks what a user could read on it and ask of it. One
 * test runs a table of connected, pending and applied states and compares the card's collected
 * texts with those each state must show or hide. The other clicks a proposal's button, plays the
 * owner's part by passing the new applied subtitle back through setInputs, and clicks again to
 * undo. The card is never shown, so its contents are read through its child widgets.
 */
#include <gtest/gtest.h>

#include <optional>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>

#include "ui/kit/FieldBadge.h"
#include "ui/kit/Hairline.h"
#include "ui/kit/PillButton.h"
#include "ui/plan/ProposalRow.h"
#include "ui/plan/SubtitleCard.h"
#include "support/ui/Child.h"

namespace vantora {
namespace {

// What the card says: its labels, buttons and badge, as one list of texts.
QStringList subtitleCardTexts(const QWidget& card) {
    QStringList texts;
    for (const QLabel* label : card.findChildren<QLabel*>()) {
        // isVisibleTo asks whether the label would show if the card did. Plain isVisible would be
        // false for each of them, because the card itself is never shown.
        if (label->isVisibleTo(&card)) {
            texts.append(label->text());
        }
    }
    for (const QAbstractButton* button : card.findChildren<QAbstractButton*>()) {
        if (button->isVisibleTo(&card)) {
            texts.append(button->text());
        }
    }
    // The prefix keeps a badge apart from a label or button with the same word: the applied case
    // expects both "badge Applied" and "Applied". Badges are listed without a visibility check.
    for (const FieldBadgeView* badge : card.findChildren<FieldBadgeView*>()) {
        texts.append(QStringLiteral("badge ") + badge->accessibleName());
    }
    return texts;
}

// A connected card with three proposals and neither a pending nor an applied subtitle set; tests
// change only what they are about. "Routine Planner" is in the middle on purpose, since the toggle
// test needs a row with neighbours on both sides.
SubtitleCard::Inputs subtitleCardInputs() {
    SubtitleCard::Inputs inputs;
    inputs.subtitle = QStringLiteral("Daily Habit Tracker");
    inputs.isConnected = true;
    inputs.proposals = {{QStringLiteral("Routine Planner Goal"),
                         {QStringLiteral("routine planner"), QStringLiteral("goal tracker")}, 80, {}},
                        {QStringLiteral("Routine Planner"), {QStringLiteral("routine planner")}, 70, {}},
                        {QStringLiteral("Goal"), {QStringLiteral("goal tracker")}, 60, {}}};
    return inputs;
}

TEST(SubtitleCardTest, TheBadgeStatusAndRightColumnFollowWhatIsLivePendingOrApplied) {
    const PendingSubtitle pending{QStringLiteral("Routine Planner"), QStringLiteral("2.1")};
    struct Case {
        const char* name;
        bool connected;
        std::optional<PendingSubtitle> pending;
        std::optional<QString> applied;
        // Both lists are matched against whole texts, not parts of them, so a changed word or full
        // stop in the card's copy fails the case.
        QStringList shows;
        QStringList hides;
    };
    const QList<Case> cases{
        {"live", true, std::nullopt, std::nullopt,
         {QStringLiteral("badge Live"), QStringLiteral("Subtitles that would cover more searches")},
         {QStringLiteral("Undo"), QStringLiteral("A new subtitle is on its way")}},
        {"typed", false, std::nullopt, std::nullopt,
         {QStringLiteral("badge Typed by you"), QStringLiteral("Subtitles that would cover more searches")},
         {QStringLiteral("Undo")}},
        {"applied", true, std::nullopt, QStringLiteral("Goal"),
         {QStringLiteral("badge Applied"), QStringLiteral("Undo"), QStringLiteral("Other subtitles"),
          QStringLiteral("Applied"), QStringLiteral("Live"), QStringLiteral("Daily Habit Tracker")},
         {QStringLiteral("A new subtitle is on its way")}},
        {"pending", true, pending, std::nullopt,
         {QStringLiteral("badge In 2.1"), QStringLiteral("A new subtitle is on its way"),
          QStringLiteral("Show Other Subtitles"),
          QStringLiteral("Written to version 2.1. It goes live when Apple releases the version.")},
         {QStringLiteral("Undo"), QStringLiteral("Other subtitles")}},
        // Applying the pending subtitle itself keeps the pending state, without Undo.
        {"applied pending", true, pending, QStringLiteral("Routine Planner"),
         {QStringLiteral("badge In 2.1"), QStringLiteral("A new subtitle is on its way")},
         {QStringLiteral("Undo"), QStringLiteral("badge Applied")}},
        // Another subtitle applied over a pending one shows as applied.
        {"applied over pending", true, pending, QStringLiteral("Goal"),
         {QStringLiteral("badge Applied"), QStringLiteral("Undo"), QStringLiteral("Other subtitles")},
         {QStringLiteral("A new subtitle is on its way")}},
    };
    for (const Case& test : cases) {
        // A new card for each case, so nothing from an earlier state can linger and satisfy a
        // later one.
        SubtitleCard card;
        SubtitleCard::Inputs inputs = subtitleCardInputs();
        inputs.isConnected = test.connected;
        inputs.pending = test.pending;
        inputs.applied = test.applied;
        card.setInputs(inputs);
        card.resize(1000, 400);
        const QStringList texts = subtitleCardTexts(card);
        for (const QString& text : test.shows) {
            EXPECT_TRUE(texts.contains(text)) << test.name << ": " << text.toStdString();
        }
        for (const QString& text : test.hides) {
            EXPECT_FALSE(texts.contains(text)) << test.name << ": " << text.toStdString();
        }
    }
}

TEST(SubtitleCardTest, ApplyTogglesAndTheAppliedRowLosesItsHairlines) {
    // Two levels of optional tell three outcomes apart: outer empty means no signal came, inner
    // empty means a request to undo, and a string names the subtitle to apply.
    std::optional<std::optional<QString>> asked;
    SubtitleCard card;
    QObject::connect(&card, &SubtitleCard::applyRequested,
                     [&asked](std::optional<QString> subtitle) { asked = subtitle; });
    SubtitleCard::Inputs inputs = subtitleCardInputs();
    card.setInputs(inputs);
    // Three rows have two gaps, so two hairlines between rows plus the divider make three in all.
    EXPECT_EQ(card.findChildren<Hairline*>(QString(), Qt::FindChildrenRecursively).size() -
                  1 /* the columns' divider */,
              2);
    QList<ProposalRow*> rows = card.findChildren<ProposalRow*>();
    ASSERT_EQ(rows.size(), 3);
    test::child<PillButton>(rows[1], QStringLiteral("applyButton"))->click();
    EXPECT_EQ(asked, std::optional<QString>(QStringLiteral("Routine Planner")));

    // The middle one applied: no hairline above it nor above the one after it.
    inputs.applied = QStringLiteral("Routine Planner");
    card.setInputs(inputs);
    // Widgets released with deleteLater remain children until their delete event runs. No event
    // loop runs here, so the events are sent by hand; otherwise old rows and hairlines could be
    // counted with the new ones.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(card.findChildren<Hairline*>().size() - 1, 0);
    // Fetched again, because the earlier pointers may belong to rows that were just deleted.
    rows = card.findChildren<ProposalRow*>();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(test::child<PillButton>(rows[1], QStringLiteral("applyButton"))->text(),
              QStringLiteral("Applied"));
    test::child<PillButton>(rows[1], QStringLiteral("applyButton"))->click();
    // The same button now asks for no subtitle. The full type is spelled out so that the expected
    // value is a signal carrying nothing, not the absence of a signal.
    EXPECT_EQ(asked, std::optional<std::optional<QString>>(std::optional<QString>()));
}

} // namespace
} // namespace vantora
