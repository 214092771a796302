#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

#include "analysis/CompetitorEntry.h"
#include "plan/KeywordRow.h"

namespace vantora {

class RankTracker;

// One search where the competitor is among the top results, beside the user's own position.
struct SearchStanding {
    QString search;
    qint64 theirs = 0;
    std::optional<qint64> yours;
    bool yoursChecked = false;
    bool fromCheck = false;

    // The user's app is at or above the competitor.
    bool youLead() const { return yours.value_or(999) <= theirs; }

    bool operator==(const SearchStanding& other) const = default;
};

// Why an app is a competitor and where it ranks against the user's app.
namespace CompetitorStanding {

QString whySentence(const CompetitorEntry& entry, const QStringList& seeds);
// Sorted by their position, then by search.
QList<SearchStanding> standings(const QString& competitorId, const QString& appId,
                                const QString& storefront, const QList<KeywordRow>& rows,
                                const RankTracker& ranks);
// Whether any judged search has the daily check's top results.
bool fromDailyCheck(const QString& appId, const QString& storefront,
                    const QList<KeywordRow>& rows, const RankTracker& ranks);
QString summary(const QList<SearchStanding>& standings, qsizetype rowCount, bool daily);
QString info(bool daily);
// "#5", "200+" or a dash.
QString yoursText(const SearchStanding& standing);
// How assistive technology reads a row: "photo editor, them #3, you #10".
QString spokenRow(const SearchStanding& standing);

} // namespace CompetitorStanding

} // namespace vantora
