/*
 * Decides what the sign-in and set-up panel shows and where a finished sign-in leads. The
 * functions work from their arguments, keep no state here and need no order of calls. Several
 * depend on the flow's step, so a new step has to be considered in each of those.
 */
#include "account/OnboardingRules.h"

#include <QTextBoundaryFinder>

#include "platform/LinkRules.h"

namespace vantora::OnboardingRules {

int pageDot(Step step) {
    switch (step) {
    case Step::Welcome:
        return 0;
    case Step::Email:
        return 1;
    case Step::Code:
        return 2;
    case Step::HowItWorks:
        return 3;
    case Step::AppStoreConnect:
        return 4;
    case Step::ChooseApps:
    case Step::AddApp:
        return 5;
    }
    // Serves a value that no case names. With no default case, the compiler can warn when a step
    // is missing above.
    return 0;
}

int panelWidth(Step step) {
    return step == Step::AppStoreConnect ? 840 : 720;
}

bool showsBack(Step step, bool working) {
    return !working && step != Step::Welcome && step != Step::HowItWorks;
}

namespace {

bool onboardingBeforeSignIn(Step step) {
    return step == Step::Welcome || step == Step::Email || step == Step::Code;
}

} // namespace

QString skipTitle(Step step) {
    return onboardingBeforeSignIn(step) ? QStringLiteral("Not Now") : QStringLiteral("Skip Setup");
}

QString skipHelp(Step step) {
    return onboardingBeforeSignIn(step) ? QString()
                                        : QStringLiteral("Add apps later with Add App (Ctrl+N)");
}

QString resendText(qint64 seconds) {
    // 65 seconds split into 1 and 5, and padding the rest to two digits gives 1:05. There is no
    // hour part, so 3600 gives 60:00.
    const qint64 minutes = seconds / 60;
    const qint64 rest = seconds % 60;
    return QStringLiteral("Resend in %1:%2").arg(minutes).arg(rest, 2, 10, QLatin1Char('0'));
}

QString avatarLetter(const std::optional<QString>& email) {
    if (!email || email->isEmpty()) {
        return {};
    }
    // Cutting at a grapheme boundary keeps a letter and its combining accent together.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, *email);
    const qsizetype end = finder.toNextBoundary();
    return email->left(end > 0 ? end : 1).toUpper();
}

std::optional<Step> stepAfterSignIn(bool hasApps) {
    if (hasApps) {
        return std::nullopt;
    }
    return Step::HowItWorks;
}

QString appStoreDomain() {
    return QStringLiteral("apple.com");
}

std::optional<QUrl> firstAppStoreLink(const QList<QUrl>& urls) {
    for (const QUrl& url : urls) {
        if (LinkRules::isAppLinkHost(url, appStoreDomain())) {
            return url;
        }
    }
    return std::nullopt;
}

} // namespace vantora::OnboardingRules
