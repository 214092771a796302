#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <thread>

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVariantAnimation>
#include <QTemporaryDir>
#include <QFile>
#include <QTimeZone>
#include <QUrlQuery>

#include "account/AccountSession.h"
#include "analysis/AnalysisSession.h"
#include "appstore/AppInfoStore.h"
#include "app/AppServices.h"
#include "app/StartRequests.h"
#include "app/WindowModel.h"
#include "model/MemoryStore.h"
#include "model/Schema.h"
#include "platform/UserDefaults.h"
#include "platform/ManualClock.h"
#include "platform/MotionPreference.h"
#include "platform/SingleInstance.h"
#include "platform/persistence/ModelContainer.h"
#include "reports/ASCSession.h"
#include "support/RunTask.h"
#include "support/TestKeys.h"
#include "support/FakeHttpServer.h"
#include "support/Latch.h"
#include "support/WaitUntil.h"
#include "support/WarningWatch.h"
#include "support/ui/Child.h"
#include "support/ui/WidgetShots.h"
#include "ui/account/AccountChip.h"
#include "ui/account/AccountGate.h"
#include "ui/account/AddFirstAppStep.h"
#include "ui/account/SourceCard.h"
#include "ui/settings/AccountSettingsPage.h"
#include "ui/account/BrowserWaitNotice.h"
#include "ui/account/ChooseAppsStep.h"
#include "ui/account/CodeStep.h"
#include "ui/account/EmailStep.h"
#include "ui/account/HowItWorksStep.h"
#include "ui/account/LinkDropZone.h"
#include "ui/account/SignInSheet.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/account/StepTransition.h"
#include "ui/account/FloatingLogo.h"
#include "ui/account/WelcomePage.h"
#include "ui/account/WelcomeStep.h"
#include "ui/domain/AccountAvatar.h"
#include "ui/kit/MiniSpinner.h"
#include "ui/kit/ScaleFadeEffect.h"
#include "ui/kit/ErrorLine.h"
#include "ui/kit/VantoraMark.h"
#include "ui/kit/Motion.h"
#include "ui/kit/StepIcon.h"
#include "ui/kit/WideButton.h"
#include "ui/kit/Chip.h"
#include "ui/kit/CodeField.h"
#include "ui/kit/InputField.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/StatusLine.h"
#include "ui/settings/ConnectASCStep.h"
#include "ui/kit/CrossFade.h"
#include "ui/settings/KeyDropZone.h"
#include "ui/settings/KeyEntryForm.h"
#include "support/ui/PictureFaults.h"
#include "app/SettingsRouter.h"

namespace vantora {

namespace {

using test::FakeAnswer;
using Step = SignInFlow::Step;

const QDateTime signInStart(QDate(2026, 3, 1), QTime(12, 0), QTimeZone::utc());

bool signInWaitUntil(const std::function<bool()>& condition) {
    return test::waitUntil(condition);
}

void signInType(QWidget* target, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
    }
}

QByteArray signInSession(const char* email) {
    return QByteArray(R"({"access_token":"a1","refresh_token":"r1","expires_in":3600,)") +
           R"("user":{"email":")" + email + R"("}})";
}

class SignInScreensTest : public ::testing::Test {
protected:
    SignInScreensTest()
        : clock(signInStart) {
        qputenv("VantoraAPIBaseURL", server.baseUrl().toString().toUtf8());
        qputenv("VantoraSupabaseURL", server.baseUrl().toString().toUtf8());
        qputenv("VantoraSupabasePublishableKey", "pk-test");
        Clock::setCurrent(&clock);
        services = std::make_unique<AppServices>(
            ModelContainer::inMemory(Schema::current()), nullptr, std::make_shared<MemoryStore>(),
            AppServices::Endpoints{server.baseUrl(), server.baseUrl(), server.baseUrl()});
        const qint64 expires = signInStart.toSecsSinceEpoch() + 7200;
        server.answer("POST", "/api/v1/devices",
                      FakeAnswer::json(201, QStringLiteral(R"({"accessToken":"g1","expiresAt":%1,)"
                                                           R"("deviceSecret":"s1"})")
                                                .arg(expires)
                                                .toUtf8()));
    }
    ~SignInScreensTest() override {
        services.reset();
        Clock::setCurrent(nullptr);
        qunsetenv("VantoraAPIBaseURL");
        qunsetenv("VantoraSupabaseURL");
        qunsetenv("VantoraSupabasePublishableKey");
    }

    AccountSession& account() { return services->account(); }
    // The window the screens are shown for, with the parts the window's factory makes.
    ScreenContext context() { return {*services, window, ScreenFactory::parts()}; }
    // Waits for a step change to finish moving, so pictures show the step at rest.
    static bool settled(SignInPanel* panel) {
        const auto* transition = panel->findChild<StepTransition*>();
        return signInWaitUntil([transition] { return !transition->isRunning(); });
    }
    // The step the panel shows; one it left is hidden at once, though deleted later.
    static QWidget* stepView(SignInPanel* panel) {
        for (QWidget* step :
             panel->findChildren<QWidget*>(QStringLiteral("step"), Qt::FindDirectChildrenOnly)) {
            if (!step->isHidden()) {
                return step;
            }
        }
        return nullptr;
    }
    // Waits for the gate's card to have come in and to draw plainly.
    static bool cameIn(const AccountGate& gate) {
        return signInWaitUntil([&gate] {
            return gate.cardMotion()->state() != QAbstractAnimation::Running &&
                   gate.card()->graphicsEffect() == nullptr;
        });
    }
    template<typename StepView>
    StepView* shown(SignInPanel* panel) {
        return qobject_cast<StepView*>(stepView(panel));
    }
    static QAbstractButton* backButton(SignInPanel* panel) {
        return panel->findChild<QAbstractButton*>(QStringLiteral("back"));
    }
    static QAbstractButton* skipButton(SignInPanel* panel) {
        return panel->findChild<QAbstractButton*>(QStringLiteral("notNow"));
    }
    static WideButton* emailButton(WelcomeStep* step) {
        return step->findChild<WideButton*>(QStringLiteral("continueWithEmail"));
    }

    ManualClock clock;
    test::FakeHttpServer server;
    std::unique_ptr<AppServices> services;
    WindowModel window;
};

TEST_F(SignInScreensTest, StepsSlideOrFadeAndTheLogoDriftsUnlessMotionIsReduced) {
    const struct {
        bool forward;
        bool reduced;
        double entering;
        double leaving;
    } cases[] = {
        {true, false, 24, -24},
        {false, false, -24, 24},
        {true, true, 0, 0},
        {false, true, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StepTransition::enteringOffset(c.forward, c.reduced), c.entering);
        EXPECT_EQ(StepTransition::leavingOffset(c.forward, c.reduced), c.leaving);
    }
    EXPECT_DOUBLE_EQ(FloatingLogo::offsetAt(0), 3);
    EXPECT_DOUBLE_EQ(FloatingLogo::offsetAt(0.5), -4);
    EXPECT_DOUBLE_EQ(FloatingLogo::offsetAt(1), 3);

    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced);
        services->motion().setReduced(reduced);
        SignInSheet sheet(context(),
                          SignInFlow::create(account().shared_from_this(), Step::Welcome), nullptr);
        sheet.show();
        SignInPanel* panel = sheet.panel();
        auto* logo = stepView(panel)->findChild<FloatingLogo*>();
        ASSERT_NE(logo, nullptr);
        EXPECT_EQ(logo->isFloating(), !reduced);
        // The mark is decoration: assistive technology passes over it.
        QAccessibleInterface* told = QAccessible::queryAccessibleInterface(logo);
        ASSERT_NE(told, nullptr);
        EXPECT_EQ(told->role(), QAccessible::NoRole);
        EXPECT_TRUE(told->state().invisible);
        emailButton(shown<WelcomeStep>(panel))->click();
        QWidget* step = stepView(panel);
        EXPECT_TRUE(test::child<StepTransition>(panel)->isRunning());
        ASSERT_TRUE(settled(panel));
        // At rest the step is back in its layout's hands, unfaded.
        EXPECT_EQ(step->graphicsEffect(), nullptr);
        EXPECT_EQ(step->x(), 0);
    }
}

// The panel widens for the key step and narrows again after it with the motion the steps move
// by, the spring or, under reduced motion, the short ease; a sheet follows its panel.
TEST_F(SignInScreensTest, ThePanelWidensForTheKeyStepWithTheStepsMotion) {
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced);
        services->motion().setReduced(reduced);
        const auto flow = SignInFlow::create(account().shared_from_this(), Step::HowItWorks);
        SignInSheet sheet(context(), flow, nullptr);
        sheet.show();
        SignInPanel* panel = sheet.panel();
        QVariantAnimation* width = panel->widthMotion();
        EXPECT_EQ(panel->width(), 720);
        EXPECT_NE(width->state(), QAbstractAnimation::Running);
        const auto moveTo = [&](int expected) {
            EXPECT_EQ(width->state(), QAbstractAnimation::Running);
            EXPECT_EQ(width->duration(), Motion::forStateChange(reduced).durationMs());
            EXPECT_EQ(width->endValue().toInt(), expected);
        };
        // Turning back half way heads for the narrow width from wherever the panel is.
        flow->go(Step::AppStoreConnect);
        moveTo(840);
        flow->back();
        moveTo(720);
        for (const auto& [forward, wide] : {std::pair{true, 840}, std::pair{false, 720}}) {
            const int expected = wide;
            if (forward) {
                flow->go(Step::AppStoreConnect);
            } else {
                flow->back();
            }
            moveTo(expected);
            ASSERT_TRUE(signInWaitUntil(
                [&] { return width->state() != QAbstractAnimation::Running; }));
            EXPECT_EQ(panel->width(), expected);
            EXPECT_EQ(panel->height(), 560);
            ASSERT_TRUE(signInWaitUntil([&] { return sheet.width() == expected; }));
        }
    }
}

// Choosing a way to add the first app eases the cards into their new looks over 0.15 s, the
// same with reduced motion, and tells assistive technology which card is selected; choosing
// the selected card again changes nothing.
TEST_F(SignInScreensTest, TheChosenSourceCardEasesIntoItsLook) {
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced);
        services->motion().setReduced(reduced);
        SignInSheet sheet(context(), SignInFlow::create(account().shared_from_this(), Step::AddApp),
                          nullptr);
        sheet.show();
        auto* step = shown<AddFirstAppStep>(sheet.panel());
        ASSERT_NE(step, nullptr);
        const QList<SourceCard*> cards = step->findChildren<SourceCard*>();
        ASSERT_EQ(cards.size(), 2);
        SourceCard* connect = cards[0];
        SourceCard* link = cards[1];
        const auto selected = [](SourceCard* card) {
            return QAccessible::queryAccessibleInterface(card)->state().selected;
        };
        EXPECT_EQ(connect->shownSelection(), 1);
        EXPECT_EQ(link->shownSelection(), 0);
        EXPECT_TRUE(selected(connect));
        EXPECT_FALSE(selected(link));

        link->click();
        for (const auto& [card, target] : {std::pair{link, 1}, std::pair{connect, 0}}) {
            QVariantAnimation* motion = card->selectionMotion();
            EXPECT_EQ(motion->state(), QAbstractAnimation::Running);
            EXPECT_EQ(motion->duration(), 150);
            EXPECT_EQ(motion->endValue().toDouble(), target);
        }
        EXPECT_TRUE(selected(link));
        EXPECT_FALSE(selected(connect));
        ASSERT_TRUE(signInWaitUntil([&] {
            return link->selectionMotion()->state() != QAbstractAnimation::Running &&
                   connect->selectionMotion()->state() != QAbstractAnimation::Running;
        }));
        EXPECT_EQ(link->shownSelection(), 1);
        EXPECT_EQ(connect->shownSelection(), 0);

        link->click();
        EXPECT_NE(link->selectionMotion()->state(), QAbstractAnimation::Running);
        EXPECT_TRUE(link->isChecked());
        if (!reduced) {
            test::saveShots(*step, "add-first-app-link-chosen");
        }
    }
}

// A rejected address brings its complaint in with a 0.15 s fade, and typing fades it out over
// the same time, after which it takes no room.
TEST_F(SignInScreensTest, TheAddressComplaintFadesInAndOut) {
    const auto flow = SignInFlow::create(account().shared_from_this(), Step::Email);
    EmailStep step(flow);
    step.show();
    ErrorLine* complaint = step.findChildren<ErrorLine*>().value(0);
    ASSERT_NE(complaint, nullptr);
    EXPECT_TRUE(complaint->isHidden());
    auto* typing = step.field()->findChild<QLineEdit*>();
    ASSERT_NE(typing, nullptr);
    typing->setFocus();
    QTest::keyClick(typing, Qt::Key_Return);
    ASSERT_TRUE(signInWaitUntil([&] { return flow->emailError().has_value(); }));
    for (const bool showing : {true, false}) {
        SCOPED_TRACE(showing);
        EXPECT_EQ(complaint->isShowing(), showing);
        EXPECT_TRUE(complaint->isVisible());
        EXPECT_EQ(complaint->fadeMotion()->state(), QAbstractAnimation::Running);
        EXPECT_EQ(complaint->fadeMotion()->duration(), 150);
        EXPECT_EQ(complaint->fadeMotion()->endValue().toDouble(), showing ? 1.0 : 0.0);
        ASSERT_TRUE(signInWaitUntil(
            [&] { return complaint->fadeMotion()->state() != QAbstractAnimation::Running; }));
        EXPECT_EQ(complaint->isVisible(), showing);
        EXPECT_EQ(complaint->graphicsEffect(), nullptr);
        if (showing) {
            signInType(typing, QStringLiteral("a"));
            ASSERT_FALSE(flow->emailError().has_value());
        }
    }
}

// A refused code brings "That code didn't work" in with a 0.15 s fade, and typing a new code
// fades it out again over the same time; the step stops reporting it at once.
TEST_F(SignInScreensTest, ARefusedCodeFadesItsComplaintInAndTypingFadesItOut) {
    server.answer("POST", "/auth/v1/verify",
                  FakeAnswer::json(403, R"({"error_code":"otp_expired"})"));
    const auto flow =
        SignInFlow::create(account().shared_from_this(), Step::Code, QStringLiteral("ann@example.com"));
    CodeStep step(flow, &services->motion());
    step.show();
    ErrorLine* problem = step.findChildren<ErrorLine*>().value(0);
    ASSERT_NE(problem, nullptr);
    EXPECT_TRUE(problem->isHidden());
    flow->updateCode(QStringLiteral("123456"));
    ASSERT_TRUE(signInWaitUntil([&] { return flow->codeState() == SignInFlow::CodeState::Wrong; }));
    for (const bool showing : {true, false}) {
        SCOPED_TRACE(showing);
        EXPECT_EQ(step.problemText().isEmpty(), !showing);
        EXPECT_TRUE(problem->isVisible());
        EXPECT_EQ(problem->fadeMotion()->state(), QAbstractAnimation::Running);
        EXPECT_EQ(problem->fadeMotion()->duration(), 150);
        EXPECT_EQ(problem->fadeMotion()->endValue().toDouble(), showing ? 1.0 : 0.0);
        ASSERT_TRUE(signInWaitUntil(
            [&] { return problem->fadeMotion()->state() != QAbstractAnimation::Running; }));
        EXPECT_EQ(problem->isVisible(), showing);
        if (showing) {
            EXPECT_EQ(problem->text(), "That code didn't work. Check the latest email.");
            flow->updateCode(QStringLiteral("1234567"));
            ASSERT_EQ(flow->codeState(), SignInFlow::CodeState::Entering);
        }
    }
}

// Collects the areas a widget is asked to paint.
class PaintedAreas : public QObject {
public:
    explicit PaintedAreas(QWidget* widget)
        : m_widget(widget) {
        widget->installEventFilter(this);
    }
    QRegion areas;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_widget && event->type() == QEvent::Paint) {
            areas += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }

private:
    QWidget* m_widget;
};

TEST_F(SignInScreensTest, TheGateLogoRepaintsOnlyItselfAndDriftsOnlyWhileSeen) {
    AccountGate gate(context());
    gate.resize(1360, 860);
    gate.show();
    auto* logo = gate.findChild<FloatingLogo*>();
    ASSERT_NE(logo, nullptr);
    ASSERT_TRUE(signInWaitUntil([&] { return logo->isFloating(); }));
    ASSERT_TRUE(cameIn(gate));
    // Whatever the first showing left to paint is painted now.
    gate.repaint();
    QCoreApplication::processEvents();

    // A step of the drift repaints the logo's square; the backdrop, the card and the panel
    // around it are left alone.
    PaintedAreas backdrop(&gate);
    PaintedAreas panel(gate.panel());
    PaintedAreas mark(logo);
    ASSERT_TRUE(signInWaitUntil([&] { return !mark.areas.isEmpty(); }));
    const QRect square(logo->mapTo(gate.panel(), QPoint(0, 0)), logo->size());
    EXPECT_TRUE(backdrop.areas.isEmpty());
    EXPECT_TRUE(square.contains(panel.areas.boundingRect())) << panel.areas.boundingRect().width();

    // Minimised or hidden it stands still; shown again it drifts again; under reduced motion it
    // rests at once, even while on screen.
    gate.setWindowState(Qt::WindowMinimized);
    EXPECT_FALSE(logo->isFloating());
    gate.setWindowState(Qt::WindowNoState);
    EXPECT_TRUE(logo->isFloating());
    gate.hide();
    EXPECT_FALSE(logo->isFloating());
    gate.show();
    EXPECT_TRUE(logo->isFloating());
    services->motion().setReduced(true);
    EXPECT_FALSE(logo->isFloating());
    services->motion().setReduced(false);
    EXPECT_TRUE(logo->isFloating());
}

// A gate asked to bring its card in (as after signing out) shows it growing from 98 % about its
// centre while it fades in, with the state-change spring or, under reduced motion, the short
// ease; at rest the card draws plainly, and showing the gate again does not bring it in again.
// A gate a window opens on shows its card at once.
TEST_F(SignInScreensTest, TheGateCardGrowsAndFadesInWhenAsked) {
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced);
        services->motion().setReduced(reduced);
        AccountGate gate(context());
        gate.resize(1360, 860);
        gate.bringCardIn();
        EXPECT_NE(gate.cardMotion()->state(), QAbstractAnimation::Running);
        gate.show();
        QVariantAnimation* motion = gate.cardMotion();
        EXPECT_EQ(motion->state(), QAbstractAnimation::Running);
        EXPECT_EQ(motion->duration(), Motion::forStateChange(reduced).durationMs());
        const auto* effect = qobject_cast<ScaleFadeEffect*>(gate.card()->graphicsEffect());
        ASSERT_NE(effect, nullptr);
        EXPECT_LT(effect->scale(), 0.99);
        EXPECT_GE(effect->scale(), 0.98);
        EXPECT_LT(effect->opacity(), 0.5);
        ASSERT_TRUE(cameIn(gate));
        gate.hide();
        gate.show();
        EXPECT_NE(motion->state(), QAbstractAnimation::Running);
        EXPECT_EQ(gate.card()->graphicsEffect(), nullptr);
    }
    AccountGate opening(context());
    opening.show();
    EXPECT_NE(opening.cardMotion()->state(), QAbstractAnimation::Running);
    EXPECT_EQ(opening.card()->graphicsEffect(), nullptr);
}

// The card over the gate's backdrop is clipped to a rounded rectangle with a hairline border:
// its corners show the backdrop (and, at the bottom, the shadow under the card), its edge a
// line a little darker than the card, in both schemes and at both pixel ratios.
TEST_F(SignInScreensTest, TheGateCardHasRoundedCornersABorderAndAShadow) {
    AccountGate gate(context());
    gate.resize(1360, 860);
    gate.show();
    ASSERT_TRUE(cameIn(gate));
    const QRect card(gate.card()->mapTo(&gate, QPoint(0, 0)), gate.card()->size());
    ASSERT_EQ(card.size(), gate.panel()->size());
    const auto darkness = [](const QColor& colour) {
        return 765 - colour.red() - colour.green() - colour.blue();
    };
    for (const bool dark : {false, true}) {
        for (const double dpr : {1.0, 2.0}) {
            SCOPED_TRACE(QStringLiteral("%1 @%2").arg(dark ? "dark" : "light").arg(dpr).toStdString());
            const QImage shot = test::renderWidget(gate, dark, dpr);
            const auto at = [&](int x, int y) {
                return shot.pixelColor(QPoint(int(x * dpr), int(y * dpr)));
            };
            // The card's own fill, below the reach of the accent glow under its top edge.
            const QColor inside = at(card.left() + 12, card.bottom() - 60);
            const QColor topCorner = at(card.left() + 1, card.top() + 1);
            const QColor beside = at(card.left() - 2, card.top() + 1);
            // The corner is the backdrop beside the card, not the card's own fill.
            EXPECT_GT(std::abs(darkness(topCorner) - darkness(inside)), 12);
            EXPECT_LT(std::abs(darkness(topCorner) - darkness(beside)), 8);
            // The shadow falls below the card, so it shows in the bottom corners.
            EXPECT_GT(darkness(at(card.left() + 1, card.bottom() - 1)), darkness(topCorner));
            // The border: the top edge is darker than the card just inside it in light; in
            // dark the line is white, so it is lighter.
            const int edge = darkness(at(card.center().x(), card.top()));
            const int below = darkness(at(card.center().x(), card.top() + 3));
            if (dark) {
                EXPECT_LT(edge, below);
            } else {
                EXPECT_GT(edge, below);
            }
        }
    }
    test::saveShots(gate, "account-gate-card");
}

// The panel lays the accent's glow under the top of its steps, brightest at the middle of the
// top edge and gone by the bottom, in both appearances.
TEST_F(SignInScreensTest, ThePanelGlowsWithTheAccentUnderItsTopEdge) {
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        SignInPanel panel(context(), SignInFlow::create(account().shared_from_this(), Step::Welcome),
                          SignInPanel::Mode::sheet);
        const QImage picture = test::renderWidget(panel, dark, 1);
        const QColor top = picture.pixelColor(panel.width() / 2 + 120, 6);
        const QColor bottom = picture.pixelColor(panel.width() / 2 + 120, panel.height() - 4);
        // The accent is blue: the glow tips the top's colour towards blue.
        EXPECT_GT(top.blue() - top.red(), bottom.blue() - bottom.red() + 4)
            << top.name().toStdString() << " " << bottom.name().toStdString();
    }
}

// Each step's title is announced as a heading: the welcome's own title and the titles the
// other steps share.
TEST_F(SignInScreensTest, StepTitlesAreHeadings) {
    const auto flow = SignInFlow::create(account().shared_from_this(), Step::Welcome);
    SignInPanel panel(context(), flow, SignInPanel::Mode::sheet);
    panel.show();
    const auto headings = [&panel] {
        QStringList texts;
        for (const QLabel* label : stepView(&panel)->findChildren<QLabel*>()) {
            QAccessibleInterface* told = QAccessible::queryAccessibleInterface(const_cast<QLabel*>(label));
            if (told && told->role() == QAccessible::Heading && label->isVisibleTo(&panel)) {
                texts << label->text();
            }
        }
        return texts;
    };
    EXPECT_EQ(headings(), QStringList{QStringLiteral("Know which searches\nyour app can win")});
    flow->go(Step::Email);
    ASSERT_TRUE(settled(&panel));
    EXPECT_EQ(headings(), QStringList{QStringLiteral("Continue with Email")});
    // The step's round symbol is decoration beside the title.
    auto* icon = stepView(&panel)->findChild<StepIcon*>();
    ASSERT_NE(icon, nullptr);
    QAccessibleInterface* told = QAccessible::queryAccessibleInterface(icon);
    ASSERT_NE(told, nullptr);
    EXPECT_TRUE(told->state().invisible);
}

TEST_F(SignInScreensTest, EmailSignInRunsFromWelcomeToTheSignedInWindow) {
    // The walk through every step logs no warning, painting included.
    const test::WarningWatch warnings;
    server.answer("POST", "/auth/v1/otp", FakeAnswer::json(200, "{}"));
    server.answer("POST", "/auth/v1/verify",
                  FakeAnswer::json(200, signInSession("ann@example.com")));
    QList<std::pair<AddAppSource, std::optional<QString>>> added;
    const auto add = [&added](AddAppSource source, const std::optional<QString>& link) {
        added.append({source, link});
    };
    auto* gate = new AccountGate(context());
    QObject::connect(gate, &AccountGate::addAppRequested, add);
    gate->resize(900, 700);
    gate->show();
    SignInPanel* panel = gate->panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(skipButton(panel)->isVisible());
    test::saveShots(*gate, "account-gate-welcome");

    emailButton(shown<WelcomeStep>(panel))->click();
    auto* email = shown<EmailStep>(panel);
    ASSERT_NE(email, nullptr);
    EXPECT_TRUE(backButton(panel)->isVisible());
    auto* send = email->findChild<WideButton*>(QStringLiteral("sendCode"));
    ASSERT_NE(send, nullptr);
    EXPECT_FALSE(send->isEnabled());
    signInType(email->field()->editor(), "  Ann@Example.com ");
    EXPECT_TRUE(send->isEnabled());
    ASSERT_TRUE(settled(panel));
    test::saveShots(*panel, "account-step-email");
    send->click();
    ASSERT_TRUE(signInWaitUntil([&] { return shown<CodeStep>(panel) != nullptr; }));
    EXPECT_EQ(account().signInEmail(), "ann@example.com");

    // The countdown runs on the program's clock, not on wall time.
    auto* code = shown<CodeStep>(panel);
    EXPECT_EQ(code->statusText(), "Resend in 1:00");
    clock.advance(1);
    code->tick();
    EXPECT_EQ(code->statusText(), "Resend in 0:59");
    clock.advance(59);
    code->tick();
    EXPECT_TRUE(test::child<QAbstractButton>(code, QStringLiteral("resendCode"))->isVisibleTo(code));
    ASSERT_TRUE(settled(panel));
    test::saveShots(*panel, "account-step-code");

    // A window that drops its gate the moment the account signs in must not take the flow's
    // running sign-in with it.
    QObject::connect(&account(), &AccountSession::changed, gate, [this, &gate] {
        if (account().isSignedIn() && gate) {
            delete gate;
            gate = nullptr;
        }
    });
    // While the code is checked, the small spinner turns beside the status.
    EXPECT_FALSE(code->showsSpinner());
    bool spunWhileVerifying = false;
    const std::shared_ptr<SignInFlow> codeFlow = gate->flow();
    QObject::connect(codeFlow.get(), &SignInFlow::changed, code, [&spunWhileVerifying, codeFlow, code] {
        if (codeFlow->codeState() == SignInFlow::CodeState::Verifying && code->showsSpinner() &&
            code->statusText() == QStringLiteral("Verifying…")) {
            spunWhileVerifying = true;
        }
    });
    code->field()->input()->setText("Code: 123456");
    code->field()->input()->setText("Code: 123456 ");
    ASSERT_TRUE(signInWaitUntil([&] { return account().signInFlow() != nullptr; }));
    EXPECT_TRUE(account().isSignedIn());
    EXPECT_EQ(account().email(), "ann@example.com");
    EXPECT_EQ(gate, nullptr);
    EXPECT_EQ(server.requests("POST", "/auth/v1/verify").size(), 1);
    EXPECT_TRUE(spunWhileVerifying);
    // With no app tracked yet, the same flow goes on in the window's sheet.
    EXPECT_EQ(account().signInFlow()->step(), Step::HowItWorks);

    WindowModel model;
    SignInSheet sheet(context(), account().signInFlow(), nullptr);
    QObject::connect(&sheet, &SignInSheet::addAppRequested, add);
    sheet.show();
    EXPECT_EQ(skipButton(sheet.panel())->text(), "Skip Setup");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(skipButton(sheet.panel()))
                  ->text(QAccessible::Name),
              "Skip Setup");
    ASSERT_TRUE(settled(sheet.panel()));
    test::saveShots(*sheet.panel(), "account-step-how-it-works");
    shown<HowItWorksStep>(sheet.panel())
        ->findChild<WideButton*>(QStringLiteral("continue"))
        ->click();
    EXPECT_EQ(account().signInFlow()->step(), Step::AppStoreConnect);
    ASSERT_TRUE(settled(sheet.panel()));
    test::saveShots(*sheet.panel(), "account-step-connect");
    backButton(sheet.panel())->click();
    EXPECT_EQ(account().signInFlow()->step(), Step::HowItWorks);
    account().signInFlow()->go(Step::AddApp);
    ASSERT_TRUE(settled(sheet.panel()));
    test::saveShots(*sheet.panel(), "account-step-add-app");
    skipButton(sheet.panel())->click();
    EXPECT_EQ(account().signInFlow(), nullptr);
    EXPECT_TRUE(added.isEmpty());
    EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join(u'\n').toStdString();
}

// The App Store Connect step in the sheet at its real size: the instructions with their link,
// the drop zone and the fields show whole in both schemes, and so does a refused key's sentence,
// as a danger status line under the fields.
TEST_F(SignInScreensTest, TheKeyStepShowsWholeInTheSheetWithAFailure) {
    server.answer("GET", "/v1/apps", FakeAnswer::json(401, R"({"errors":[{"status":"401"}]})"));
    QTemporaryDir folder;
    const QString keyPath = folder.filePath("AuthKey_ABC123XYZ.p8");
    {
        QFile key(keyPath);
        ASSERT_TRUE(key.open(QIODevice::WriteOnly));
        key.write(test::makeEcKeyPem().toUtf8());
    }
    SignInSheet sheet(context(),
                      SignInFlow::create(account().shared_from_this(), Step::AppStoreConnect),
                      nullptr);
    sheet.show();
    SignInPanel* panel = sheet.panel();
    ASSERT_TRUE(settled(panel));
    EXPECT_EQ(panel->size(), QSize(840, 560));
    auto* step = shown<ConnectASCStep>(panel);
    ASSERT_NE(step, nullptr);
    const auto wholeInStep = [step](const QWidget* part) {
        return part->isVisibleTo(step) &&
               step->rect().contains(QRect(part->mapTo(step, QPoint(0, 0)), part->size()));
    };
    const auto checkWhole = [&](const char* state) {
        SCOPED_TRACE(state);
        QApplication::processEvents();
        const QStringList cramped = test::crampedFaults(*step);
        EXPECT_TRUE(cramped.isEmpty()) << cramped.join(u'\n').toStdString();
        const QStringList faults = test::pictureFaults(*panel, Palette::surface());
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        for (const QScrollBar* bar : step->findChildren<QScrollBar*>()) {
            EXPECT_FALSE(bar->isVisibleTo(step)) << "the step scrolls";
        }
        const auto* link = step->findChild<QWidget*>("openStoreConnect");
        ASSERT_NE(link, nullptr);
        EXPECT_TRUE(wholeInStep(link));
        EXPECT_TRUE(wholeInStep(step->findChild<KeyDropZone*>()));
        EXPECT_TRUE(wholeInStep(step->findChild<PillButton*>("skipKey")));
    };
    checkWhole("empty");
    test::saveShots(*panel, "account-step-connect-sheet");

    auto* form = step->findChild<KeyEntryForm*>();
    ASSERT_NE(form, nullptr);
    test::runTask(form->importKeyFile(QUrl::fromLocalFile(keyPath)));
    signInType(test::child<InputField>(form, "issuerID")->editor(),
               "69a6de7f-0000-4000-8000-000000000001");
    ASSERT_TRUE(form->connectButton()->isEnabled());
    QTest::mouseClick(form->connectButton(), Qt::LeftButton);
    ASSERT_TRUE(
        signInWaitUntil([form] { return !form->isWorking() && !form->errorText().isEmpty(); }));
    auto* failure = step->findChild<StatusLine*>("keyError");
    ASSERT_NE(failure, nullptr);
    EXPECT_TRUE(wholeInStep(failure));
    EXPECT_EQ(failure->symbol(), "xmark.circle");
    EXPECT_EQ(failure->text(), form->errorText());
    // The loaded file's look has dissolved in over the empty one.
    const CrossFade& fade = test::child<KeyDropZone>(step)->fade();
    ASSERT_TRUE(signInWaitUntil([&fade] { return fade.picture() == nullptr; }));
    checkWhole("refused");
    test::saveShots(*panel, "account-step-connect-sheet-refused");
}

TEST_F(SignInScreensTest, GoogleCallbackComesBackThroughTheRunningCopy) {
    server.answer("POST", "/auth/v1/token", FakeAnswer::json(200, signInSession("bo@example.com")));
    QTemporaryDir folder;
    SingleInstance running(folder.path());
    ASSERT_TRUE(running.claim());
    QObject::connect(&running, &SingleInstance::requestReceived, &services->startRequests(),
                     &StartRequests::handle);
    int callbacks = 0;
    QObject::connect(&services->startRequests(), &StartRequests::callbackReceived, &running,
                     [&callbacks] { ++callbacks; });
    // The later start's side runs on a thread of its own, never on Qt's shared pool: painting on
    // this thread waits for that pool's threads, and on one core the pool has only the one the
    // waiting hand-over would hold.
    const auto handOver = [&folder, &callbacks](const QString& link) {
        const int before = callbacks;
        std::atomic<bool> sent = false;
        bool taken = false;
        std::thread sending([path = folder.path(), link, &sent, &taken] {
            taken = SingleInstance(path).handOver({link}) == HandOverOutcome::Taken;
            sent = true;
        });
        // Done when the running copy has passed the words on, not after some time.
        const bool done = signInWaitUntil([&] { return sent && (!taken || callbacks > before); });
        sending.join();
        return done && taken;
    };

    AccountGate gate(context());
    gate.show();
    SignInPanel* panel = gate.panel();
    QList<QUrl> opened;
    panel->setBrowserOpener([&opened](const QUrl& url) {
        opened.append(url);
        return true;
    });
    auto* welcome = shown<WelcomeStep>(panel);
    // The button carries Google's own "G" in its colours until the sign-in starts.
    auto* google = test::child<WideButton>(welcome, QStringLiteral("continueWithGoogle"));
    EXPECT_TRUE(google->hasMark());
    const auto showsGoogleRed = [google] {
        const QImage picture = google->grab().toImage();
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QColor colour = picture.pixelColor(x, y);
                if (colour.red() > 200 && colour.green() < 110 && colour.blue() < 110) {
                    return true;
                }
            }
        }
        return false;
    };
    EXPECT_TRUE(showsGoogleRed());

    // Cancel in the waiting notice ends the attempt without a word.
    google->click();
    // While it runs the mark gives way to the spinner.
    EXPECT_TRUE(google->isBusy());
    EXPECT_FALSE(showsGoogleRed());
    auto* notice = gate.findChild<BrowserWaitNotice*>();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(gate.flow()->isGoogleSigningIn());
    test::child<QAbstractButton>(notice, QStringLiteral("cancel"))->click();
    ASSERT_TRUE(signInWaitUntil([&] { return !gate.flow()->isGoogleSigningIn(); }));
    EXPECT_EQ(gate.flow()->error(), std::nullopt);
    EXPECT_FALSE(account().isSignedIn());

    // A callback nobody asked for, or with another state, changes nothing.
    EXPECT_TRUE(handOver("vantora://auth?code=unsolicited"));
    test::child<WideButton>(welcome, QStringLiteral("continueWithGoogle"))->click();
    ASSERT_EQ(opened.size(), 2);
    const QString state = QUrlQuery(opened.last()).queryItemValue("state");
    EXPECT_TRUE(handOver("vantora://auth?code=forged&state=other"));
    EXPECT_TRUE(gate.flow()->isGoogleSigningIn());
    EXPECT_TRUE(server.requests("POST", "/auth/v1/token").isEmpty());

    EXPECT_TRUE(handOver("vantora://auth?code=good&state=" + state));
    ASSERT_TRUE(signInWaitUntil([&] { return account().isSignedIn(); }));
    // The sign-in ends with the account taking its flow over from the gate, a turn later.
    ASSERT_TRUE(signInWaitUntil([&] { return account().signInFlow() == gate.flow(); }));
    EXPECT_EQ(account().email(), "bo@example.com");
    const auto exchanges = server.requests("POST", "/auth/v1/token");
    ASSERT_EQ(exchanges.size(), 1);
    EXPECT_TRUE(exchanges.first().body.contains("good"));
}

TEST_F(SignInScreensTest, ChooseAppsListsTheAccountsApps) {
    server.answer("GET", "/v1/apps",
                  FakeAnswer::json(
                      200,
                      R"({"data":[)"
                      R"({"type":"apps","id":"11","attributes":{"name":"Pocket Budget",)"
                      R"("bundleId":"com.example.budget","sku":"S11","primaryLocale":"en-US"}},)"
                      R"({"type":"apps","id":"12","attributes":{"name":"Trail Notes",)"
                      R"("bundleId":"com.example.trail","sku":"S12","primaryLocale":"de-DE"}}]})"));
    server.answer("POST", "/v1/analyticsReportRequests", FakeAnswer::json(422, "{}"));
    test::runTask(services->asc().connect(ASCCredentials::validate(
        ASCKeyKind::team, "69a6de7f-0000-4000-8000-000000000001", "KEY1", test::makeEcKeyPem())));
    ASSERT_EQ(services->asc().apps().size(), 2);
    ChooseAppsStep step(services->asc(), services->analysis(), services->artwork());
    const QSignalSpy finished(&step, &ChooseAppsStep::appsTracked);
    step.resize(720, 514);
    const auto track = [&step] {
        return step.findChild<QAbstractButton*>(QStringLiteral("trackApps"));
    };
    const auto select = [&step] {
        return step.findChild<QAbstractButton*>(QStringLiteral("selectApps"));
    };
    EXPECT_FALSE(track()->isEnabled());
    step.toggle("12");
    EXPECT_EQ(track()->text(), "Track 1 App");
    EXPECT_EQ(select()->text(), "Select All");
    step.selectAllOrNone();
    EXPECT_EQ(track()->text(), "Track 2 Apps");
    EXPECT_EQ(select()->text(), "Select None");
    test::saveShots(step, "account-step-choose-apps");
    EXPECT_EQ(finished.count(), 0);
}

// While the account's apps load, and while a picked app is read, a small spinner turns beside
// the words that say so.
TEST_F(SignInScreensTest, ChooseAppsTurnsASpinnerWhileItWaits) {
    server.answer("GET", "/v1/apps", FakeAnswer::json(200, R"({"data":[]})"));
    server.answer("POST", "/v1/analyticsReportRequests", FakeAnswer::json(422, "{}"));
    test::runTask(services->asc().connect(ASCCredentials::validate(
        ASCKeyKind::team, "69a6de7f-0000-4000-8000-000000000001", "KEY1", test::makeEcKeyPem())));
    ASSERT_TRUE(services->asc().apps().isEmpty());
    const auto released = std::make_shared<test::Latch>();
    server.hold("GET", "/v1/apps", released);
    ChooseAppsStep step(services->asc(), services->analysis(), services->artwork());
    step.resize(720, 514);
    step.show();
    ASSERT_TRUE(signInWaitUntil([this] { return services->asc().isLoadingApps(); }));
    QApplication::processEvents();
    const auto turning = [&step] {
        QStringList shown;
        for (const MiniSpinner* spinner : step.findChildren<MiniSpinner*>()) {
            if (spinner->isVisibleTo(&step)) {
                shown << spinner->parentWidget()->findChild<QLabel*>()->text();
            }
        }
        return shown;
    };
    EXPECT_EQ(turning(), QStringList{QStringLiteral("Loading your apps…")});
    released->countDown();
    ASSERT_TRUE(signInWaitUntil([this] { return !services->asc().isLoadingApps(); }));
    QApplication::processEvents();
    EXPECT_TRUE(turning().isEmpty());
    server.hold("GET", "/v1/apps", nullptr);
}

// A tick and a fetched icon update the rows in place: the row the user is on keeps the focus
// and the list keeps its scroll.
TEST_F(SignInScreensTest, ChooseAppsKeepsTheFocusedRowAndTheScrollThroughUpdates) {
    QStringList apps;
    for (int index = 11; index <= 20; ++index) {
        apps.append(QStringLiteral(R"({"type":"apps","id":"%1","attributes":{"name":"App %1",)"
                                   R"("bundleId":"com.example.a%1","sku":"S%1","primaryLocale":"en-US"}})")
                        .arg(index));
    }
    server.answer("GET", "/v1/apps",
                  FakeAnswer::json(200, (QStringLiteral(R"({"data":[)") + apps.join(u',') +
                                         QStringLiteral("]}"))
                                            .toUtf8()));
    server.answer("POST", "/v1/analyticsReportRequests", FakeAnswer::json(422, "{}"));
    test::runTask(services->asc().connect(ASCCredentials::validate(
        ASCKeyKind::team, "69a6de7f-0000-4000-8000-000000000001", "KEY1", test::makeEcKeyPem())));
    ASSERT_EQ(services->asc().apps().size(), 10);
    ChooseAppsStep step(services->asc(), services->analysis(), services->artwork());
    step.resize(720, 514);
    step.show();
    step.activateWindow();
    ASSERT_TRUE(test::waitUntil([&] { return step.isActiveWindow(); }));
    QPointer<QAbstractButton> row;
    for (QAbstractButton* button : step.findChildren<QAbstractButton*>()) {
        if (button->accessibleName() == QStringLiteral("App 19")) {
            row = button;
        }
    }
    ASSERT_FALSE(row.isNull());
    QScrollBar* bar = test::child<QScrollArea>(step)->verticalScrollBar();
    ASSERT_TRUE(test::waitUntil([&] { return bar->maximum() > 0; }));
    bar->setValue(bar->maximum());
    row->setFocus(Qt::TabFocusReason);
    QTest::keyClick(row, Qt::Key_Space);
    EXPECT_EQ(test::child<QAbstractButton>(step, QStringLiteral("trackApps"))->text(),
              QStringLiteral("Track 1 App"));

    AppInfo info;
    info.id = QStringLiteral("19");
    info.artworkURL = server.url(QStringLiteral("/art/19.png")).toString();
    services->analysis().appInfo().setInfos({{info.id, info}});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(row.isNull());
    EXPECT_TRUE(row->isChecked());
    EXPECT_TRUE(row->hasFocus());
    EXPECT_EQ(bar->value(), bar->maximum());
}

// Back from choosing apps shows that App Store Connect is connected; Return goes on from there
// wherever the way back left the focus.
TEST_F(SignInScreensTest, ReturnGoesOnFromTheConnectedKeyWhereverBackLeftTheFocus) {
    server.answer("GET", "/v1/apps", FakeAnswer::json(200, R"({"data":[]})"));
    server.answer("POST", "/v1/analyticsReportRequests", FakeAnswer::json(422, "{}"));
    test::runTask(services->asc().connect(ASCCredentials::validate(
        ASCKeyKind::team, "69a6de7f-0000-4000-8000-000000000001", "KEY1", test::makeEcKeyPem())));
    ASSERT_TRUE(services->asc().isConnected());
    const struct {
        const char* way;
        std::function<void(SignInPanel*)> back;
    } ways[] = {
        {"Back clicked",
         [](SignInPanel* panel) {
             QTest::mouseClick(backButton(panel), Qt::LeftButton);
         }},
        {"Escape",
         [](SignInPanel* panel) {
             QWidget* focused = QApplication::focusWidget();
             QTest::keyClick(focused != nullptr ? focused : panel, Qt::Key_Escape);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        const auto flow = SignInFlow::create(account().shared_from_this(), Step::ChooseApps);
        SignInSheet sheet(context(), flow, nullptr);
        sheet.show();
        QApplication::setActiveWindow(&sheet);
        ASSERT_TRUE(signInWaitUntil([&] { return sheet.isActiveWindow(); }));
        ASSERT_TRUE(settled(sheet.panel()));
        way.back(sheet.panel());
        ASSERT_EQ(flow->step(), Step::AppStoreConnect);
        ASSERT_TRUE(settled(sheet.panel()));
        auto* proceed = stepView(sheet.panel())->findChild<WideButton*>("continueWithKey");
        ASSERT_NE(proceed, nullptr);
        ASSERT_TRUE(proceed->isVisible());
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        EXPECT_TRUE(sheet.isAncestorOf(focused));
        QTest::keyClick(focused, Qt::Key_Return);
        EXPECT_EQ(flow->step(), Step::ChooseApps);
        // The list the step asked for is read before the services go with the fixture.
        ASSERT_TRUE(signInWaitUntil([&] { return !services->asc().isLoadingApps(); }));
    }
}

// Each set-up step opens with focus on its main action, so Space presses what Return presses
// and never the bar's "Skip Setup": Continue on how it works, the key file on App Store
// Connect, and Continue there once a key is connected.
TEST_F(SignInScreensTest, EachSetUpStepOpensOnItsMainAction) {
    const auto open = [&](SignInSheet& sheet) -> QWidget* {
        sheet.show();
        QApplication::setActiveWindow(&sheet);
        if (!signInWaitUntil([&] { return sheet.isActiveWindow(); }) || !settled(sheet.panel())) {
            return nullptr;
        }
        return QApplication::focusWidget();
    };
    const auto flow = SignInFlow::create(account().shared_from_this(), Step::HowItWorks);
    SignInSheet sheet(context(), flow, nullptr);
    QWidget* focused = open(sheet);
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused, stepView(sheet.panel())->findChild<WideButton*>("continue"))
        << focused->accessibleName().toStdString();
    QTest::keyClick(focused, Qt::Key_Space);
    ASSERT_EQ(flow->step(), Step::AppStoreConnect);
    EXPECT_TRUE(sheet.isVisible());
    ASSERT_TRUE(settled(sheet.panel()));
    focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    const auto* drop = stepView(sheet.panel())->findChild<KeyDropZone*>();
    ASSERT_NE(drop, nullptr);
    EXPECT_TRUE(focused == drop || drop->isAncestorOf(focused))
        << focused->accessibleName().toStdString();
    sheet.close();

    server.answer("GET", "/v1/apps", FakeAnswer::json(200, R"({"data":[]})"));
    server.answer("POST", "/v1/analyticsReportRequests", FakeAnswer::json(422, "{}"));
    test::runTask(services->asc().connect(ASCCredentials::validate(
        ASCKeyKind::team, "69a6de7f-0000-4000-8000-000000000001", "KEY1", test::makeEcKeyPem())));
    ASSERT_TRUE(services->asc().isConnected());
    const auto connected = SignInFlow::create(account().shared_from_this(), Step::AppStoreConnect);
    SignInSheet again(context(), connected, nullptr);
    focused = open(again);
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused, stepView(again.panel())->findChild<WideButton*>("continueWithKey"))
        << focused->accessibleName().toStdString();
    QTest::keyClick(focused, Qt::Key_Space);
    EXPECT_EQ(connected->step(), Step::ChooseApps);
    EXPECT_TRUE(again.isVisible());
    ASSERT_TRUE(signInWaitUntil([&] { return !services->asc().isLoadingApps(); }));
}

// Skipping the key leads to adding the first app; Continue there closes the sheet first and only
// then asks for the app, so the add sheet never opens under the sign-in.
TEST_F(SignInScreensTest, SkippingTheKeyLeadsToAddingAnAppOnceTheSheetHasClosed) {
    const auto flow = SignInFlow::create(account().shared_from_this(), Step::AppStoreConnect);
    SignInSheet sheet(context(), flow, nullptr);
    sheet.show();
    ASSERT_TRUE(settled(sheet.panel()));
    QList<bool> openWhenAsked;
    QList<std::pair<AddAppSource, std::optional<QString>>> added;
    QObject::connect(&sheet, &SignInSheet::addAppRequested,
                     [&](AddAppSource source, const std::optional<QString>& link) {
                         openWhenAsked.append(sheet.isVisible());
                         added.append({source, link});
                     });
    auto* skip = stepView(sheet.panel())->findChild<QAbstractButton*>(QStringLiteral("skipKey"));
    ASSERT_NE(skip, nullptr);
    skip->click();
    ASSERT_EQ(flow->step(), Step::AddApp);
    ASSERT_TRUE(settled(sheet.panel()));
    EXPECT_TRUE(added.isEmpty());
    test::child<WideButton>(stepView(sheet.panel()), QStringLiteral("continue"))->click();
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added.first().first, AddAppSource::Connect);
    EXPECT_EQ(added.first().second, std::nullopt);
    EXPECT_EQ(openWhenAsked, QList<bool>{false});
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
}

TEST_F(SignInScreensTest, AccountChipAndSettingsPageFollowTheAccount) {
    AccountChip chip(account());
    const QSignalSpy opened(&chip, &AccountChip::settingsRequested);
    chip.resize(220, 38);
    SettingsRouter::shared().setTab(std::nullopt);
    chip.click();
    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(SettingsRouter::shared().take(), SettingsTab::account);
    EXPECT_EQ(chip.shownText(), "Your account");

    AccountSettingsPage page(account());
    EXPECT_EQ(page.title(), "Not signed in");
    EXPECT_EQ(page.height(), 180);
    EXPECT_TRUE(test::child<PillButton>(page, QStringLiteral("signIn"))->isVisibleTo(&page));
    // The spinner that stands in for the button while signing out is the small one, at rest.
    EXPECT_TRUE(test::child<MiniSpinner>(page, QStringLiteral("signingOut"))->isHidden());
    // The avatars are decoration beside the texts that name the account.
    page.show();
    chip.show();
    for (QWidget* avatar : {static_cast<QWidget*>(page.findChild<AccountAvatar*>()),
                            static_cast<QWidget*>(chip.findChild<AccountAvatar*>())}) {
        ASSERT_NE(avatar, nullptr);
        QAccessibleInterface* told = QAccessible::queryAccessibleInterface(avatar);
        ASSERT_NE(told, nullptr);
        EXPECT_TRUE(told->state().invisible);
        EXPECT_EQ(told->role(), QAccessible::NoRole);
    }
    test::saveShots(page, "account-settings-signed-out");
}

// The large logos of the welcome page and of the first-app step stand on a soft shadow that
// falls below the mark, and the title keeps its distance from the mark's square.
TEST_F(SignInScreensTest, TheLogoCastsASoftShadowBelowIt) {
    WindowModel model;
    WelcomePage firstRun(model, false);
    firstRun.resize(900, 700);
    WelcomePage withApps(model, true);
    withApps.resize(900, 700);
    SignInPanel panel(context(), SignInFlow::create(account().shared_from_this(), Step::AddApp),
                      SignInPanel::Mode::sheet);
    const struct {
        QWidget* page;
        QString title;
        int size;
        const char* shots;
    } cases[] = {
        {&firstRun, QStringLiteral("Add your first app"), 116, "account-welcome-logo-shadow"},
        {&withApps, QStringLiteral("No app selected"), 116, nullptr},
        {&panel, QStringLiteral("Add your first app"), 96, "account-first-app-logo-shadow"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title.toStdString() + " " + std::to_string(c.size));
        c.page->show();
        auto* logo = c.page->findChild<VantoraMark*>();
        ASSERT_NE(logo, nullptr);
        QLabel* title = nullptr;
        for (QLabel* label : c.page->findChildren<QLabel*>()) {
            title = label->text() == c.title ? label : title;
        }
        ASSERT_NE(title, nullptr);
        const QPoint mark = logo->mapTo(c.page, QPoint(0, 0));
        const int square = logo->height() - logo->roomBelow();
        EXPECT_EQ(square, c.size);
        EXPECT_GT(logo->roomBelow(), 0);
        EXPECT_EQ(title->mapTo(c.page, QPoint(0, 0)).y() - (mark.y() + square), 20);

        const QImage light = test::renderWidget(*c.page, false, 1);
        // Just under the mark's lowest ink, where only its shadow lies, against the page beside.
        const int y = mark.y() + int(std::ceil(c.size * 0.87)) + 4;
        const QColor under = light.pixelColor(mark.x() + logo->width() / 2, y);
        const QColor beside = light.pixelColor(mark.x() - 30, y);
        EXPECT_GT(beside.lightness() - under.lightness(), 6)
            << under.name().toStdString() << " " << beside.name().toStdString();
        if (c.shots != nullptr) {
            test::saveShots(*c.page, c.shots);
        }
    }
}

TEST_F(SignInScreensTest, WelcomePageOpensAddAppOnEachWay) {
    WindowModel model;
    WelcomePage first(model, false);
    first.resize(900, 700);
    test::saveShots(first, "account-welcome-first-run");
    // The kit's small chip, at its own size beside the icon tile rather than stretched to it.
    const auto* chip = first.findChild<Chip*>(QStringLiteral("recommendedChip"));
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(chip->look().text, "Recommended");
    EXPECT_EQ(chip->size(), chip->sizeHint());
    EXPECT_LT(chip->height(), 24);
    test::child<QAbstractButton>(first, QStringLiteral("linkPath"))->click();
    EXPECT_EQ(model.addAppSource(), AddAppSource::Link);
    EXPECT_TRUE(model.showAddApp());
    EXPECT_EQ(model.pendingLink(), std::nullopt);
    model.setShowAddApp(false);
    ASSERT_NE(first.findChild<LinkDropZone*>(), nullptr);
    EXPECT_FALSE(test::child<LinkDropZone>(first)->take(
        {QUrl("https://APPS.example.com/x"), QUrl("file:///a")}));
    EXPECT_FALSE(model.showAddApp());
    EXPECT_TRUE(test::child<LinkDropZone>(first)->take(
        {QUrl("https://example.com"), QUrl("https://apps.apple.com/us/app/id1?mt=8")}));
    EXPECT_EQ(model.pendingLink(), "https://apps.apple.com/us/app/id1?mt=8");
    test::child<QAbstractButton>(first, QStringLiteral("explore"))->click();
    EXPECT_TRUE(model.exploring());

    WelcomePage later(model, true);
    EXPECT_EQ(later.title(), "No app selected");
    // The title is announced as a heading in both variants.
    for (const QWidget* page : {static_cast<const QWidget*>(&first), static_cast<const QWidget*>(&later)}) {
        bool heading = false;
        for (QLabel* label : page->findChildren<QLabel*>()) {
            QAccessibleInterface* told = QAccessible::queryAccessibleInterface(label);
            heading = heading || (told && told->role() == QAccessible::Heading &&
                                  (label->text() == "Add your first app" || label->text() == "No app selected"));
        }
        EXPECT_TRUE(heading);
    }
    EXPECT_EQ(later.findChild<QAbstractButton*>(QStringLiteral("connectPath")), nullptr);
    EXPECT_EQ(later.findChild<LinkDropZone*>(), nullptr);
}

} // namespace
} // namespace vantora
