/*
 * Checks the rules behind the sign-in and set-up screens as plain function calls, with no widget
 * shown. The OnboardingRules tests feed steps, seconds, addresses and links to static functions
 * and compare what comes back. The AppPicks test instead drives one object through a sequence, so
 * its checks depend on the toggles before them. AppPicks is handed the current app list with each
 * query, which lets the test swap in a shorter list while old ticks remain.
 */
#include <gtest/gtest.h>

#include "ui/account/AppPicks.h"
#include "account/OnboardingRules.h"

namespace vantora {
namespace {

using Step = SignInFlow::Step;

TEST(OnboardingRulesTest, TopBarFollowsTheStep) {
    struct Case {
        Step step;
        int dot;
        int width;
        bool back;
        const char* skip;
    };
    // ChooseApps and AddApp share dot 5, so seven steps need six dots, numbered from 0.
    const Case cases[] = {
        {Step::Welcome, 0, 720, false, "Not Now"},
        {Step::Email, 1, 720, true, "Not Now"},
        {Step::Code, 2, 720, true, "Not Now"},
        {Step::HowItWorks, 3, 720, false, "Skip Setup"},
        {Step::AppStoreConnect, 4, 840, true, "Skip Setup"},
        {Step::ChooseApps, 5, 720, true, "Skip Setup"},
        {Step::AddApp, 5, 720, true, "Skip Setup"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.step));
        EXPECT_EQ(OnboardingRules::pageDot(c.step), c.dot);
        EXPECT_EQ(OnboardingRules::panelWidth(c.step), c.width);
        EXPECT_EQ(OnboardingRules::showsBack(c.step, false), c.back);
        // A true second argument hides Back even on steps that otherwise show it.
        EXPECT_FALSE(OnboardingRules::showsBack(c.step, true));
        EXPECT_EQ(OnboardingRules::skipTitle(c.step), QString::fromUtf8(c.skip));
    }
}

TEST(OnboardingRulesTest, CountdownAndInitialTexts) {
    EXPECT_EQ(OnboardingRules::resendText(60), "Resend in 1:00");
    EXPECT_EQ(OnboardingRules::resendText(59), "Resend in 0:59");
    // 125 s is 2 full minutes and 5 s over; seconds are padded to two digits, minutes are not.
    EXPECT_EQ(OnboardingRules::resendText(125), "Resend in 2:05");
    // Upper-casing "ß" gives two letters, so the result is a string rather than one character. A
    // null string and a missing address both give empty text.
    const std::pair<std::optional<QString>, QString> letters[] = {
        {QStringLiteral("ann@example.com"), "A"},
        {QStringLiteral("7even@example.com"), "7"},
        {QString::fromUtf8("ßo@example.com"), "SS"},
        {QStringLiteral("?"), "?"},
        {QString(), ""},
        {std::nullopt, ""},
    };
    for (const auto& [email, letter] : letters) {
        EXPECT_EQ(OnboardingRules::avatarLetter(email), letter) << email.value_or("none").toStdString();
    }
}

TEST(OnboardingRulesTest, OnlyWebLinksOnTheStoreDomainAreTaken) {
    // The host must be apple.com or end in ".apple.com", in either case of letters: "notapple.com"
    // lacks the dot, and "apple.com.evil.example" merely starts with the name. The scheme must be
    // http or https as well.
    const std::pair<const char*, bool> links[] = {
        {"https://apps.apple.com/us/app/id123?mt=8", true},
        {"https://APPS.APPLE.COM/us/app/id123", true},
        {"http://apple.com/app", true},
        {"https://notapple.com/app", false},
        {"https://apple.com.evil.example/app", false},
        {"ftp://apps.apple.com/app", false},
        {"file:///Users/ann/apple.com", false},
        {"vantora://apps.apple.com", false},
    };
    for (const auto& [text, taken] : links) {
        EXPECT_EQ(OnboardingRules::firstAppStoreLink({QUrl(text)}).has_value(), taken) << text;
    }
    const QUrl store("https://apps.apple.com/us/app/id1");
    // An unsuitable link ahead of the store link is passed over, not a reason to refuse the list.
    EXPECT_EQ(OnboardingRules::firstAppStoreLink({QUrl("https://example.com"), store}), store);
    EXPECT_EQ(OnboardingRules::stepAfterSignIn(false), Step::HowItWorks);
    EXPECT_EQ(OnboardingRules::stepAfterSignIn(true), std::nullopt);
}

QList<ASCApp> appPicksListed(std::initializer_list<const char*> ids) {
    QList<ASCApp> apps;
    for (const char* id : ids) {
        apps.append(ASCApp{id, QStringLiteral("App ") + id, "com.example", "en-US"});
    }
    return apps;
}

TEST(AppPicksTest, OnlyTicksOfListedAppsCount) {
    AppPicks picks;
    const QList<ASCApp> five = appPicksListed({"1", "2", "3", "4", "5"});
    EXPECT_EQ(picks.trackTitle(five), "Track Apps");
    EXPECT_FALSE(picks.canTrack(five));
    picks.toggle("2");
    EXPECT_EQ(picks.trackTitle(five), "Track 1 App");
    picks.toggle("4");
    picks.toggle("5");
    EXPECT_EQ(picks.trackTitle(five), "Track 3 Apps");
    EXPECT_EQ(picks.selectTitle(five), "Select All");
    // With three of five ticked, this fills up the selection; called again with all five ticked,
    // it clears it.
    picks.selectAllOrNone(five);
    EXPECT_EQ(picks.selectTitle(five), "Select None");
    picks.selectAllOrNone(five);
    EXPECT_EQ(picks.trackTitle(five), "Track Apps");

    // A reload drops apps 4 and 5 while they are ticked: they neither count nor enable Track.
    picks.toggle("4");
    picks.toggle("5");
    const QList<ASCApp> reloaded = appPicksListed({"1", "2", "3"});
    EXPECT_FALSE(picks.canTrack(reloaded));
    EXPECT_EQ(picks.trackTitle(reloaded), "Track Apps");
    EXPECT_EQ(picks.selectTitle(reloaded), "Select All");
    picks.toggle("3");
    // Ticks are now 3, 4 and 5, but just 3 is still listed.
    EXPECT_EQ(picks.pickedIn(reloaded).size(), 1);
    // Three ticks against three listed apps are not "all" while two of them are stale.
    picks.selectAllOrNone(reloaded);
    EXPECT_EQ(picks.trackTitle(reloaded), "Track 3 Apps");
    EXPECT_EQ(picks.selectTitle(reloaded), "Select None");
}

} // namespace
} // namespace vantora
