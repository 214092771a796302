/*
 * Composes the labels, help texts, links and keys of the competitor screens from plain values. The
 * functions hold no state and touch no widget, so they can be called in any order. Missing figures
 * share one dash, so they look the same from column to column.
 */
#include "ui/competitors/CompetitorTexts.h"

#include <QUrlQuery>

#include "platform/NumberFormats.h"
#include "plan/KeywordExplanation.h"

namespace vantora::CompetitorTexts {

namespace {

const QString kCompetitorDash = QStringLiteral("–");

} // namespace

// A stored verdict wins over a running judgement, so a known percentage is not replaced by the
// spinner. Only without a verdict does judging decide between spinner and dash.
KindCell kindCell(const CompetitorEntry& entry, bool judging) {
    if (entry.sameKind) {
        const QString percent = percentText(*entry.sameKind);
        return {KindCell::Look::judged, percent,
                QStringLiteral("Vantora judged it %1 likely to be the same kind of app as yours")
                    .arg(percent)};
    }
    if (judging) {
        return {KindCell::Look::judging, QString(),
                QStringLiteral("Judging whether it is the same kind of app as yours")};
    }
    return {KindCell::Look::unjudged, kCompetitorDash, QStringLiteral("Not judged")};
}

QString searchesText(qint64 hits, const QStringList& seeds) {
    return QStringLiteral("%1 of %2").arg(hits).arg(seeds.size());
}

QString searchesHelp(qint64 hits, const QStringList& seeds) {
    // All three values go into one arg call. The seeds are free text, and with chained calls a
    // "%1" inside one of them could be filled by mistake.
    return QStringLiteral("Apple shows it for %1 of your %2 main searches. They are the searches "
                          "Vantora builds from your name and subtitle to find who you compete "
                          "with: %3.")
        .arg(QString::number(hits), QString::number(seeds.size()),
             seeds.join(QStringLiteral(", ")));
}

// Zero shows as a dash, which also covers apps whose rating count is unknown, since those are
// stored as 0.
QString ratingsText(qint64 ratings) {
    return ratings == 0 ? kCompetitorDash : formatCount(ratings);
}

QString progressText(bool loadingMore, qsizetype judging) {
    // Loading comes first because the number of apps to judge is not known until the search has
    // ended.
    if (loadingMore) {
        return QStringLiteral("Finding the apps ranking for your searches…");
    }
    return QStringLiteral("Judging %1 apps…").arg(judging);
}

QString showMoreText(qsizetype moreCount) {
    // Takes the total and subtracts the 20 apps already on screen: 35 gives "Show 15 More Apps".
    // The total has to be above 20 for the label to make sense.
    return QStringLiteral("Show %1 More Apps").arg(moreCount - 20);
}

QString showMoreHelp() {
    return QStringLiteral("Every other app Apple shows for your main searches, up to %1, with "
                          "whether each is your kind.")
        .arg(50);
}

std::optional<QUrl> sensorTowerURL(const QString& appId, const QString& storefront) {
    QUrl url(QStringLiteral("https://app.sensortower.com/overview/"));
    // Adding the id through setPath makes QUrl encode it, so a character such as "?" stays in the
    // path instead of starting a query.
    url.setPath(url.path() + appId);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("country"), storefront.toUpper());
    url.setQuery(query);
    if (!url.isValid()) {
        return std::nullopt;
    }
    return url;
}

QString watchKey(const QString& appId, const QString& storefront) {
    // Lowering the storefront makes "US" and "us" give the same key.
    return appId + u'|' + storefront.toLower();
}

} // namespace vantora::CompetitorTexts
