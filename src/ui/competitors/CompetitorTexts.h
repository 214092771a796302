#pragma once

#include <optional>

#include <QString>
#include <QStringList>
#include <QUrl>

#include "analysis/CompetitorEntry.h"

namespace vantora {

// The words and addresses of the competitor screens, apart from any widget.
namespace CompetitorTexts {

// What the "Your kind" cell shows: a percentage, a spinner while judged, or a dash.
struct KindCell {
    enum class Look { judged, judging, unjudged };
    Look look = Look::unjudged;
    QString text;
    QString help;
};
KindCell kindCell(const CompetitorEntry& entry, bool judging);

// "1 of 2" and the help that names the main searches.
QString searchesText(qint64 hits, const QStringList& seeds);
QString searchesHelp(qint64 hits, const QStringList& seeds);
// The rating count, or a dash for none.
QString ratingsText(qint64 ratings);

// The progress capsule's line.
QString progressText(bool loadingMore, qsizetype judging);
QString showMoreText(qsizetype moreCount);
QString showMoreHelp();

// The analytics site's overview page of an app in a storefront; none when it does not form.
std::optional<QUrl> sensorTowerURL(const QString& appId, const QString& storefront);
// A watched app's key: the app id, "|", the storefront in lower case.
QString watchKey(const QString& appId, const QString& storefront);


} // namespace CompetitorTexts

} // namespace vantora
