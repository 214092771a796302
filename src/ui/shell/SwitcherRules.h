#pragma once

#include <optional>

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "app/AppStatus.h"

namespace vantora {

class Exploration;
class TrackedApp;

// The sidebar's and switchers' rules that need no widget: what a label says, which status an
// app shows, where a keyboard highlight moves and which dropped link is taken.
namespace SwitcherRules {

// What the sessions say of one app: analysing beats a failed listing read, which beats a read
// under way.
std::optional<AppStatus> appStatus(const QString& appId, bool analysisRunning,
                                   const std::optional<QString>& runningAppKey,
                                   const QMap<QString, QString>& refreshErrors,
                                   const QSet<QString>& refreshing);

// The name the switcher shows for an app: the brand part of its name in its own storefront.
QString shownName(const TrackedApp& app);
// "Plans for " and the storefronts of the app's runs in running text, each once, by code;
// "No plan yet" without a run.
QString plansSummary(const QStringList& runStorefronts);
// What "Copy App Store Link" copies: the stored link, else the product page built from the id.
QString copyLink(const QString& storedLink, const QString& appId);
// The app switcher's tooltip and spoken label, for the selected app's raw name or none.
QString appSwitcherTooltip(const std::optional<QString>& appName);
QString appSwitcherAccessibleName(const std::optional<QString>& appName);
// The title of an app's remove command.
QString removeTitle(const QString& shownName);

// The index a keyboard step moves a highlight to, staying at the ends; none for an empty list.
// current is -1 when nothing listed is highlighted.
std::optional<int> movedHighlight(int current, int count, int step);

// The first dropped address that is an App Store web link; later ones are not looked at.
std::optional<QUrl> droppedAppLink(const QList<QUrl>& urls);

// The exploration switcher's label: a running exploration with a name wins over the chosen
// one, which wins over the prompt.
struct ExploreLabel {
    QString name;
    bool isPlaceholder = false;
    bool isRunning = false;

    bool operator==(const ExploreLabel&) const = default;
};
ExploreLabel exploreLabel(bool running, const std::optional<QString>& runningName,
                          const std::optional<QString>& currentName, bool hasExplorations);
// Tooltip and spoken label of the exploration switcher, naming the chosen exploration only.
QString exploreTooltip(const std::optional<QString>& currentName,
                       const QString& currentStorefrontName);
QString exploreAccessibleName(const std::optional<QString>& currentName);
// A listed exploration's tooltip: name, then storefront and number of searches.
QString explorationRowTooltip(const QString& name, const QString& storefrontName,
                              qsizetype searches);
// How many searches the exploration's results hold; 0 when they do not decode.
qsizetype searchCount(const Exploration& exploration);

} // namespace SwitcherRules

} // namespace vantora
