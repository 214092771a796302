#include <gtest/gtest.h>

#include <functional>

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QFontMetrics>
#include <QThreadPool>
#include <QVariantAnimation>

#include "model/AnalysisRun.h"
#include "model/KeywordResult.h"
#include "model/TrackedApp.h"
#include "plan/AppliedSubtitles.h"
#include "platform/MotionPreference.h"
#include "platform/UserDefaults.h"
#include "platform/WorkerPool.h"
#include "publish/PublishCenter.h"
#include "publish/ReviewRequest.h"
#include "support/WaitUntil.h"
#include "support/ui/RefreshCount.h"
#include "support/ui/Child.h"
#include "support/ui/PlanRunFixture.h"
#include "support/ui/WidgetShots.h"
#include "ui/kit/SymbolGlyph.h"
#include "ui/kit/CrossFade.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/LinkButton.h"
#include "ui/kit/Motion.h"
#include "ui/kit/PillButton.h"
#include "ui/plan/AnalysisProgressView.h"
#include "ui/kit/CopyButton.h"
#include "ui/plan/FitOrStackLayout.h"
#include "ui/plan/KeywordFieldCard.h"
#include "ui/plan/KeywordFieldView.h"
#include "ui/plan/LiveFieldComparison.h"
#include "ui/plan/NoListingView.h"
#include "ui/plan/NoPlanView.h"
#include "ui/plan/PlanView.h"
#include "ui/plan/ProposalRow.h"
#include "ui/plan/SubtitleCard.h"
#include "ui/plan/TitleCard.h"
#include "ui/plan/WeakFitCard.h"
#include "ui/publish/PublishCard.h"

namespace vantora {
namespace {

// The label that reads the text, or none.
KitLabel* planViewLabelReading(const QWidget& root, const QString& text) {
    // Compares the whole text, so a title that merely occurs inside a longer sentence is not taken
    // for the heading. Callers check for null before using the result.
    for (KitLabel* label : root.findChildren<KitLabel*>()) {
        if (label->text() == text) {
            return label;
        }
    }
    return nullptr;
}

// The page's keyword field card and the field it shows.
KeywordFieldCard* planViewFieldCard(const PlanView& view) {
    return view.findChild<KeywordFieldCard*>(QStringLiteral("keyword-field"));
}

// Searches inside the card instead of the whole page, since "field" is a name that needs its card
// for context. The card must already exist.
KeywordFieldView* planViewField(const PlanView& view) {
    return planViewFieldCard(view)->findChild<KeywordFieldView*>(QStringLiteral("field"));
}

// Inheriting the fixture gives every test its own app, services and window, so a setting stored by
// one test is not carried in a member to the next.
class PlanViewTest : public ::testing::Test, public test::PlanRunFixture {
protected:
    std::shared_ptr<AnalysisRun> tickedRun() {
        const auto run = addRun(QStringLiteral("us"), habitSearches());
        for (const auto& result : run->keywords()) {
            // Sets the tick both ways: a search of intent 0.7 or more is ticked, and a lower one
            // is unticked even if addRun had ticked it.
            result->setSelected(result->intent() >= 0.7);
        }
        return run;
    }
};

TEST_F(PlanViewTest, ThePlanShowsTheTickedSearchesAsAKeywordField) {
    addSnapshot(QStringLiteral("en-US"), QStringLiteral("Daily Habit Tracker"),
                QStringLiteral("habit,habits,the,journal,water"), QStringLiteral("2.0"), true);
    // The snapshot is added before the page is built, so that the first model already has a live
    // keyword field to compare with.
    PlanView view(context(), tickedRun(), app);
    view.resize(1100, 2200);
    view.show();
    const PlanModel& model = view.model();
    ASSERT_TRUE(model.hasListing);
    EXPECT_FALSE(model.plan.pack.words.isEmpty());
    EXPECT_EQ(planViewField(view)->fieldText(), model.plan.pack.field);
    ASSERT_TRUE(model.review.has_value());
    // Lets the pending layout work run; the heights read next would otherwise be those from before
    // the chips wrapped.
    QCoreApplication::processEvents();
    // The comparison's chips wrap over more lines than the live field's column is tall; the
    // card must still give them the height their width needs.
    const auto* comparison = view.findChild<LiveFieldComparison*>();
    ASSERT_NE(comparison, nullptr);
    EXPECT_GE(comparison->height(), comparison->heightForWidth(comparison->width()));
    test::saveShots(view, QStringLiteral("plan-page"));
    // Each card's title is read as a heading, so a reader can move from card to card.
    for (const QString& title : {QStringLiteral("Title"), QStringLiteral("Subtitle"),
                                 QStringLiteral("Keyword field")}) {
        KitLabel* label = planViewLabelReading(view, title);
        ASSERT_NE(label, nullptr) << title.toStdString();
        // Asks Qt's accessibility layer, the same source a screen reader uses, instead of the
        // label's own properties.
        QAccessibleInterface* told = QAccessible::queryAccessibleInterface(label);
        ASSERT_NE(told, nullptr);
        EXPECT_EQ(told->role(), QAccessible::Heading) << title.toStdString();
        EXPECT_EQ(told->text(QAccessible::Name), title);
    }
    // In the narrowest window the columns stack and the fill switch goes under the legend.
    view.resize(740, 2600);
    // The page's columns settle over a few turns of the event loop.
    for (int turn = 0; turn < 20 && planViewFieldCard(view)->width() > 740; ++turn) {
        QCoreApplication::processEvents();
    }
    ASSERT_LE(planViewFieldCard(view)->width(), 740);
    // Measures with the width inside the card's margins, since that is the room the switch and the
    // legend really have to share.
    EXPECT_FALSE(planViewFieldCard(view)->controls()->fitsInRow(
        planViewFieldCard(view)->contentsRect().width()));
    test::saveShots(view, QStringLiteral("plan-page-narrow"));
}

TEST_F(PlanViewTest, ApplyingAProposalRebuildsThePlanAroundItAndKeepsTheCards) {
    PlanView view(context(), tickedRun(), app);
    view.resize(1100, 1800);
    view.show();
    // Both pointers are kept to be compared after the rebuild: the cards must be updated in place,
    // not replaced by new widgets.
    TitleCard* title = view.findChild<TitleCard*>(QStringLiteral("title"));
    KeywordFieldCard* field = planViewFieldCard(view);
    // Needed before first(), which must not be called on an empty list.
    ASSERT_FALSE(view.model().proposals.isEmpty());
    const QString proposal = view.model().proposals.first().text;

    // The checks that follow read the store and the model without turning the event loop, so for a
    // run this small setApplied has to store the subtitle and rebuild before it returns.
    view.setApplied(proposal);
    EXPECT_EQ(appliedSubtitles(services->defaults())
                  .value(appliedSubtitleKey(app->appId(), QStringLiteral("us"))),
              proposal);
    EXPECT_EQ(view.model().planSubtitle, proposal);
    EXPECT_TRUE(view.model().previewing);
    // Review and Publish writes the Plan on screen: the applied subtitle and the field around it.
    const auto* publish = view.findChild<PublishCard*>();
    ASSERT_NE(publish, nullptr);
    EXPECT_EQ(publish->planChange().subtitle, std::optional(proposal));
    EXPECT_EQ(publish->planChange().keywords, std::optional(view.model().plan.pack.field));
    EXPECT_EQ(view.findChild<TitleCard*>(QStringLiteral("title")), title);
    EXPECT_EQ(planViewFieldCard(view), field);
    // The page dissolves into the new Plan with the state-change spring.
    auto* applyFade = view.findChild<CrossFade*>(QStringLiteral("applyFade"));
    ASSERT_NE(applyFade, nullptr);
    // The same animation object is used again for the undo further down, so the pointer stays in
    // use through both dissolves.
    QVariantAnimation* fade = applyFade->animation();
    EXPECT_EQ(fade->state(), QAbstractAnimation::Running);
    EXPECT_EQ(fade->duration(), Motion::standard().durationMs());
    EXPECT_EQ(fade->easingCurve().type(), QEasingCurve::Custom);
    // The fade holds a picture while it runs and must let go of it at the end; one left behind
    // would stay in place of the live page.
    ASSERT_NE(applyFade->picture(), nullptr);
    // Moving the animation's clock to its end finishes it at once, so the test neither waits nor
    // depends on timing.
    fade->setCurrentTime(fade->duration());
    EXPECT_EQ(applyFade->picture(), nullptr);
    // The words of the field move on an animation of their own. It is brought to its end too, so
    // that the saved shot shows them at rest.
    QVariantAnimation* words =
        test::child<KeywordFieldView>(field, QStringLiteral("field"))->wordsMotion();
    words->setCurrentTime(words->duration());
    QCoreApplication::processEvents();
    test::saveShots(view, QStringLiteral("plan-applied"));

    // Under reduced motion the undo dissolves with the short ease-in-out.
    services->motion().setReduced(true);
    // Applying nothing removes the preview, and the Plan falls back to the app's own subtitle for
    // the storefront. Reduced motion had to be set before this call, because the fade takes its
    // duration and easing when it starts.
    view.setApplied(std::nullopt);
    EXPECT_EQ(view.model().planSubtitle, app->subtitle(QStringLiteral("us")));
    EXPECT_EQ(fade->duration(), Motion::reduced().durationMs());
    EXPECT_EQ(fade->easingCurve().type(), QEasingCurve::InOutQuad);
    fade->setCurrentTime(fade->duration());
}

TEST_F(PlanViewTest, ASubtitleAnAssistantAppliesReachesTheOpenPlan) {
    PlanView view(context(), tickedRun(), app);
    view.show();
    const QString subtitle = QStringLiteral("Streaks and water goals");
    // Makes sure the subtitle is new to the page; otherwise the final check could pass without any
    // update.
    ASSERT_NE(view.model().planSubtitle, subtitle);
    // The assistant stores the subtitle and opens its review in one step.
    setAppliedSubtitle(services->defaults(), app->appId(), QStringLiteral("US"), subtitle);
    // The subtitle is stored before the request is set, so a page that reacts to the review finds
    // the new value. It was stored under "US" while the run is for "us", so both spellings have to
    // lead to the same entry.
    ReviewRequest request;
    request.id = QUuid::createUuid();
    request.appId = app->appId();
    request.source = PublishSource::mcp;
    services->publishCenter().setReviewRequest(request);
    QCoreApplication::processEvents();
    EXPECT_EQ(view.model().planSubtitle, subtitle);
    EXPECT_TRUE(view.model().previewing);
}

// The Plan is built again for a subtitle applied anywhere, once, and not for the publish
// center's other changes, such as a review opened with nothing newly applied.
TEST_F(PlanViewTest, ThePlanIsBuiltAgainOnceForEachNewlyAppliedSubtitleAndOnlyThen) {
    const QString subtitle = QStringLiteral("Streaks and water goals");
    // A new id makes every request differ from the one before, so setting it is a real change even
    // for the same app and source.
    const auto openReview = [&] {
        ReviewRequest request;
        request.id = QUuid::createUuid();
        request.appId = app->appId();
        request.source = PublishSource::mcp;
        services->publishCenter().setReviewRequest(request);
    };
    struct Change {
        const char* name;
        std::function<void(PlanView&)> make;
        qsizetype builds;
    };
    // The last number is how many builds the change may cause. The third row touches both the
    // stored subtitle and the publish center, yet must cost one build and not two.
    const QList<Change> changes = {
        {"a review opened with nothing newly applied", [&](PlanView&) { openReview(); }, 0},
        {"a subtitle applied on the page", [&](PlanView& view) { view.setApplied(subtitle); }, 1},
        {"a subtitle an assistant applies as it opens the review",
         [&](PlanView&) {
             setAppliedSubtitle(services->defaults(), app->appId(), QStringLiteral("US"), subtitle);
             openReview();
         },
         1},
    };
    const auto run = tickedRun();
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        // The services outlive the loop's page, so the subtitle and the review left by the
        // previous row are cleared before a new page is built. Without this the third row would
        // apply a subtitle that is already there.
        setAppliedSubtitle(services->defaults(), app->appId(), QStringLiteral("US"), std::nullopt);
        services->publishCenter().setReviewRequest(std::nullopt);
        PlanView view(context(), run, app);
        view.show();
        QCoreApplication::processEvents();
        // Starts counting only after the page has been shown and its events handled, which leaves
        // the first build out of the count.
        test::RefreshCount refreshes;
        change.make(view);
        // Several turns give a second, queued build the chance to show up; checking straight after
        // the change could miss it.
        for (int turn = 0; turn < 3; ++turn) {
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(refreshes.views().filter(QStringLiteral("PlanView")).size(), change.builds);
        // Where no build is expected, the page must still show the app's own subtitle.
        EXPECT_EQ(view.model().planSubtitle,
                  change.builds > 0 ? subtitle : app->subtitle(QStringLiteral("us")));
    }
}

TEST_F(PlanViewTest, TheShortDescriptionIsQuotedWithItsEditButtonRightAfterIt) {
    const auto run = tickedRun();
    // Runs once with a description and once with none, which changes both the sentence and the
    // button's wording.
    for (const QString& oneLiner : {QStringLiteral("A habit tracker that keeps your streaks."),
                                    QString()}) {
        app->setOneLiner(oneLiner);
        // The first pass ends by opening the info panel, so the flag is cleared here; otherwise
        // the second pass would find it already set.
        window.setShowInfo(false);
        PlanView view(context(), run, app);
        view.resize(1100, 1400);
        view.show();
        QCoreApplication::processEvents();
        LinkButton* edit = nullptr;
        for (LinkButton* button : view.findChildren<LinkButton*>()) {
            // Either wording is accepted here so that the button is found in both states; which
            // one it carries is checked just below.
            if (button->text() == u"Edit…" || button->text() == u"Add…") {
                edit = button;
            }
        }
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text(), oneLiner.isEmpty() ? u"Add…" : u"Edit…");
        EXPECT_TRUE(edit->toolTip().startsWith(u"Edit the short description ("));
        // The sentence, the quoted description or the warning that it is missing, takes one
        // line of the width of its text, and the button stands 6 after it.
        const QString said =
            oneLiner.isEmpty()
                ? QStringLiteral("Add a short description so the AI classifier knows what the app does.")
                : QStringLiteral("“") + oneLiner + QStringLiteral("”");
        KitLabel* sentence = planViewLabelReading(view, said);
        ASSERT_NE(sentence, nullptr);
        const QFontMetrics metrics(sentence->font());
        // Maps the label's last pixel into the coordinates of the button's parent, as the two may
        // have different parents. A label from 0 with width 200 ends at pixel 199, so the button
        // has to start at 199 + 1 + 6 = 206.
        const int sentenceRight =
            sentence->mapTo(edit->parentWidget(), QPoint(sentence->width() - 1, 0)).x();
        EXPECT_EQ(edit->x(), sentenceRight + 1 + 6) << said.toStdString();
        // Allows 2 pixels beyond the measured text. A label stretched across the row would push
        // the button away from the sentence.
        EXPECT_LE(sentence->width(), metrics.horizontalAdvance(said) + 2) << said.toStdString();
        // A wrapping label's height depends on its width, so it is asked for the height at the
        // width it has now; other labels give it in their size hint. Less than two line spacings
        // means a single line.
        const int linesHeight = sentence->hasHeightForWidth()
                                    ? sentence->heightForWidth(sentence->width())
                                    : sentence->sizeHint().height();
        EXPECT_LT(linesHeight, 2 * metrics.lineSpacing()) << said.toStdString();
        if (!oneLiner.isEmpty()) {
            // The opening quote mark is drawn for the eye only.
            bool quoteSeen = false;
            for (SymbolGlyph* glyph : view.findChildren<SymbolGlyph*>()) {
                if (glyph->name() == u"quote.opening") {
                    quoteSeen = true;
                    QAccessibleInterface* told = QAccessible::queryAccessibleInterface(glyph);
                    ASSERT_NE(told, nullptr);
                    EXPECT_EQ(told->role(), QAccessible::NoRole);
                    EXPECT_TRUE(told->state().invisible);
                }
            }
            // Without this the accessibility checks in the loop would pass unnoticed if the glyph
            // were not there at all.
            EXPECT_TRUE(quoteSeen);
        }
        edit->click();
        EXPECT_TRUE(window.showInfo());
    }
}

TEST_F(PlanViewTest, TheFillSwitchIsStoredAndRepacksTheField) {
    PlanView view(context(), tickedRun(), app);
    view.show();
    QCheckBox* fill = planViewFieldCard(view)->findChild<QCheckBox*>(QStringLiteral("fillSwitch"));
    EXPECT_TRUE(fill->isChecked());
    // The click has to store the setting and repack before it returns, since both are read with no
    // event turn in between.
    fill->click();
    EXPECT_EQ(services->defaults().boolean(QStringLiteral("settings.fillKeywordField")), false);
    EXPECT_TRUE(view.model().plan.pack.filled.isEmpty());
}

TEST_F(PlanViewTest, ATickMadeElsewhereReachesTheField) {
    const auto run = addRun(QStringLiteral("us"), habitSearches());
    // With filling off, ticks alone can put words into the field. The run has none yet, so the
    // field starts empty and the copy button disabled.
    services->defaults().setBoolean(QStringLiteral("settings.fillKeywordField"), false);
    PlanView view(context(), run, app);
    view.show();
    EXPECT_TRUE(view.model().plan.pack.words.isEmpty());
    EXPECT_FALSE(planViewFieldCard(view)->copyButton()->isEnabled());
    // The tick is set on the run's result, not through the page, which learns of it when the event
    // loop turns.
    run->keywords()[3]->setSelected(true);
    QCoreApplication::processEvents();
    EXPECT_FALSE(view.model().plan.pack.words.isEmpty());
    EXPECT_TRUE(planViewFieldCard(view)->copyButton()->isEnabled());
    // Taking the tick back empties the field again; a new judgement of a search is read afresh.
    run->keywords()[3]->setSelected(false);
    QCoreApplication::processEvents();
    EXPECT_TRUE(view.model().plan.pack.words.isEmpty());
    // Some fits may already be weak, so the check asks for a rise over this count after every
    // intent drops to 0.01.
    const qsizetype weakBefore = view.model().plan.weakFits.size();
    for (const auto& result : run->keywords()) {
        result->setIntent(0.01);
    }
    QCoreApplication::processEvents();
    EXPECT_GT(view.model().plan.weakFits.size(), weakBefore);
}

TEST_F(PlanViewTest, ALargeRunsPlanIsMadeOnAWorkerAndOnlyTheNewestIsShown) {
    // More searches than the page builds while it waits, of the run's usual kinds.
    QList<ScoredKeyword> searches;
    const QList<ScoredKeyword> kinds = habitSearches();
    // Goes 100 searches past backgroundRows, so that this run is built on a worker. The kinds are
    // repeated in turn by the remainder of the index.
    for (qsizetype index = 0; index < PlanView::backgroundRows + 100; ++index) {
        ScoredKeyword search = kinds[index % kinds.size()];
        // A copy would otherwise keep the id and text of its kind. The new id and the index added
        // to the text keep the searches apart.
        search.id = QUuid::createUuid();
        search.candidate.text += QStringLiteral(" %1").arg(index);
        searches.append(search);
    }
    const auto run = addRun(QStringLiteral("us"), searches);
    // mid() copies the list but not the results it points to, so these ticks land on the run
    // itself.
    for (const auto& result : run->keywords().mid(0, 40)) {
        result->setSelected(true);
    }
    PlanView view(context(), run, app);
    view.show();
    // The page is shown before its Plan is ready, so the model has no listing until the worker's
    // result has arrived.
    ASSERT_TRUE(test::waitUntil([&view] { return view.model().hasListing; }));
    EXPECT_EQ(planViewField(view)->fieldText(), view.model().plan.pack.field);
    EXPECT_TRUE(view.model().fill);

    // Three builds in a row: whichever finishes last, the page ends on the one asked for last.
    view.setFill(false);
    view.setFill(true);
    view.setFill(false);
    // May already hold after the first of the three builds, so it doesn't prove that the last one
    // won; the steps below do.
    ASSERT_TRUE(test::waitUntil([&view] { return !view.model().fill; }));
    // Waits until no build is left on the pool, then turns the event loop to deliver queued
    // results. A late result of the middle build, with filling on, would show up in the checks
    // that follow.
    workerPool()->waitForDone();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(view.model().fill);
    EXPECT_TRUE(view.model().plan.pack.filled.isEmpty());
}

TEST_F(PlanViewTest, ARunWithoutAListingOffersANewAnalysis) {
    const auto run = addRun(QStringLiteral("us"), habitSearches());
    run->setListingJSON(QByteArray("[]"));
    PlanView view(context(), run, app);
    view.resize(900, 600);
    view.show();
    auto* noListing = view.findChild<NoListingView*>();
    ASSERT_NE(noListing, nullptr);
    EXPECT_TRUE(noListing->isVisible());
    auto* find = noListing->findChild<PillButton*>(QStringLiteral("findKeywordsButton"));
    ASSERT_NE(find, nullptr);
    EXPECT_TRUE(find->isEnabled());
    QCoreApplication::processEvents();
    // The orb, title, message and button stand together in the middle of the page.
    KitLabel* heading =
        planViewLabelReading(*noListing, QStringLiteral("This analysis has no listing"));
    ASSERT_NE(heading, nullptr);
    const int top = heading->mapTo(noListing, QPoint()).y();
    const int bottom = find->mapTo(noListing, QPoint()).y() + find->height();
    EXPECT_LT(bottom - top, 160);
    EXPECT_NEAR((top + bottom) / 2, noListing->height() / 2, 80);
    test::saveShots(view, QStringLiteral("plan-no-listing"));
}

// These views are built without a run or a PlanView around them. Apart from the title check, the
// test's product is the saved shots.
TEST_F(PlanViewTest, TheStandInsLookRight) {
    NoPlanView noPlan(app);
    noPlan.setInputs({{QStringLiteral("de"), QStringLiteral("fr")}, true, false});
    noPlan.resize(900, 700);
    noPlan.show();
    EXPECT_EQ(noPlan.titleLabel()->text(), QStringLiteral("No plan yet for the United States"));
    QCoreApplication::processEvents();
    test::saveShots(noPlan, QStringLiteral("plan-no-plan"));

    // No analysis is started on the session here, so the shot shows the checklist of an idle one.
    AnalysisProgressView progress(QStringLiteral("us"), services->analysis());
    progress.resize(900, 700);
    progress.show();
    QCoreApplication::processEvents();
    test::saveShots(progress, QStringLiteral("plan-progress"));
}

} // namespace
} // namespace vantora
