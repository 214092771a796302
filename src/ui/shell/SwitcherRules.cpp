/*
 * Holds the switchers' decisions and wording as plain functions: what status an app shows, how a
 * highlight moves, which dropped link counts, and what labels and tooltips say. They keep no state
 * and touch no widgets, so each answer follows from the arguments. An empty optional stands for
 * nothing to show or choose, and callers have to check for it.
 */
#include "ui/shell/SwitcherRules.h"

#include <algorithm>

#include <QLocale>

#include "model/Exploration.h"
#include "model/ExploreResults.h"
#include "model/Storefront.h"
#include "model/TrackedApp.h"
#include "plan/TextRules.h"
#include "platform/LinkRules.h"

namespace vantora::SwitcherRules {

// The order of the checks is the order of precedence: a running analysis hides a failed refresh,
// and a failure hides a refresh in progress. An app found both in refreshErrors and in refreshing
// is therefore shown as failed.
std::optional<AppStatus> appStatus(const QString& appId, bool analysisRunning,
                                   const std::optional<QString>& runningAppKey,
                                   const QMap<QString, QString>& refreshErrors,
                                   const QSet<QString>& refreshing) {
    // The running flag alone isn't enough: without a key, or with another app's key, the checks go
    // on.
    if (analysisRunning && runningAppKey && *runningAppKey == appId) {
        return AppStatus{AppStatus::Kind::Analyzing, {}};
    }
    if (const auto error = refreshErrors.constFind(appId); error != refreshErrors.cend()) {
        return AppStatus{AppStatus::Kind::RefreshFailed, *error};
    }
    if (refreshing.contains(appId)) {
        return AppStatus{AppStatus::Kind::Refreshing, {}};
    }
    return std::nullopt;
}

QString shownName(const TrackedApp& app) {
    return brandPart(app.displayName(app.storefront()));
}

// Names each storefront once, whatever the case of its code and however many runs it has: "US",
// "de" and "us" become "de" and "us".
QString plansSummary(const QStringList& runStorefronts) {
    QStringList codes;
    for (const QString& code : runStorefronts) {
        const QString lower = code.toLower();
        if (!codes.contains(lower)) {
            codes.append(lower);
        }
    }
    if (codes.isEmpty()) {
        return QStringLiteral("No plan yet");
    }
    // Sorted by code, not by name, so the sentence doesn't depend on the order of the runs.
    std::sort(codes.begin(), codes.end());
    QStringList names;
    for (const QString& code : codes) {
        names.append(storefrontForCode(code).storefrontNameInSentence());
    }
    // The names are English, so they are joined as English joins a list.
    return QStringLiteral("Plans for ") +
           QLocale(QLocale::English, QLocale::UnitedStates).createSeparatedList(names);
}

// A stored link wins as it is; only an empty one is replaced by a link built from the id.
QString copyLink(const QString& storedLink, const QString& appId) {
    if (!storedLink.isEmpty()) {
        return storedLink;
    }
    return QStringLiteral("https://apps.apple.com/app/id") + appId;
}

QString appSwitcherTooltip(const std::optional<QString>& appName) {
    return appName ? *appName + QStringLiteral(". Switch to another app.")
                   : QStringLiteral("Choose an app");
}

QString appSwitcherAccessibleName(const std::optional<QString>& appName) {
    return appName ? QStringLiteral("App: ") + *appName : QStringLiteral("Choose an app");
}

QString removeTitle(const QString& shownName) {
    return QStringLiteral("Remove “") + shownName + QStringLiteral("”…");
}

// Stops at the ends instead of wrapping: with 3 rows, a step down from 2 stays at 2. With nothing
// highlighted current is -1, and a step either way lands on 0, as -1 + 1 is 0 and -2 is clamped to
// it.
std::optional<int> movedHighlight(int current, int count, int step) {
    if (count <= 0) {
        return std::nullopt;
    }
    return std::clamp(current + step, 0, count - 1);
}

// The first match in the dropped order wins, and the other URLs are ignored.
std::optional<QUrl> droppedAppLink(const QList<QUrl>& urls) {
    for (const QUrl& url : urls) {
        if (LinkRules::isAppLinkHost(url, QStringLiteral("apple.com"))) {
            return url;
        }
    }
    return std::nullopt;
}

// A running exploration comes before the current one, but only if its name is known; otherwise the
// current name is used and the label isn't marked as running. The second field is true only for
// the two prompts shown without a name.
ExploreLabel exploreLabel(bool running, const std::optional<QString>& runningName,
                          const std::optional<QString>& currentName, bool hasExplorations) {
    if (running && runningName) {
        return {*runningName, false, true};
    }
    if (currentName) {
        return {*currentName, false, false};
    }
    return {hasExplorations ? QStringLiteral("Choose an exploration")
                            : QStringLiteral("Explore a niche"),
            true, false};
}

QString exploreTooltip(const std::optional<QString>& currentName,
                       const QString& currentStorefrontName) {
    if (!currentName) {
        return QStringLiteral("Saved explorations");
    }
    // Both values go in with one arg call, so a name that itself contains "%2" isn't filled in by
    // the second.
    return QStringLiteral("%1, %2. Switch to another exploration.")
        .arg(*currentName, currentStorefrontName);
}

QString exploreAccessibleName(const std::optional<QString>& currentName) {
    return currentName ? QStringLiteral("Exploration: ") + *currentName
                       : QStringLiteral("Choose an exploration");
}

QString explorationRowTooltip(const QString& name, const QString& storefrontName,
                              qsizetype searches) {
    return name + QLatin1Char('\n') + storefrontName + QStringLiteral(" · ") +
           QString::number(searches) + QStringLiteral(" searches");
}

// An exploration without results counts as 0 searches.
qsizetype searchCount(const Exploration& exploration) {
    const auto results = exploration.results();
    return results ? results->searches.size() : 0;
}

} // namespace vantora::SwitcherRules
