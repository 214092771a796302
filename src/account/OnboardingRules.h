#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QUrl>

#include "account/SignInFlow.h"

namespace vantora {

// The choices of the sign-in and set-up panel that do not need a window: which dot is lit, how
// wide the panel is, which controls the top bar offers and the texts built from the flow.
namespace OnboardingRules {

using Step = SignInFlow::Step;

// Six dots: the two last steps share the last one.
int pageDot(Step step);
constexpr int pageDotCount = 6;
// The key step needs room for its two columns.
int panelWidth(Step step);
constexpr int panelHeight = 560;
// The back control is absent on the first step of each part and while something runs.
bool showsBack(Step step, bool working);
// Before sign-in the way out is "Not Now"; from the set-up steps on it skips them.
QString skipTitle(Step step);
QString skipHelp(Step step);
// "Resend in 1:05".
QString resendText(qint64 seconds);
// The first character of the address, upper-cased by the full mapping; empty for none.
QString avatarLetter(const std::optional<QString>& email);
// Where a completed sign-in goes: the set-up steps for someone with no app yet, else nowhere.
std::optional<Step> stepAfterSignIn(bool hasApps);
// The domain of the App Store's public pages.
QString appStoreDomain();
// The first dropped link that is an App Store page, in the order given.
std::optional<QUrl> firstAppStoreLink(const QList<QUrl>& urls);

} // namespace OnboardingRules

} // namespace vantora
