/*
 * Prepares the classifier's question in two steps: entriesToJudge picks the top results that still
 * need a verdict, and aimState turns such a list into JSON. The place travels with each entry, so
 * leaving out judged apps does not renumber the rest.
 */
#include "appstore/AimState.h"

#include <algorithm>

#include "platform/DayString.h"
#include "platform/TextForms.h"

namespace vantora {

namespace {

constexpr qsizetype kTopCount = 10;
constexpr qint64 kAnswerWindowDays = 60;

} // namespace

JSONValue aimState(const QString& searchText, const QString& storefront,
                   const QList<PositionedEntry>& entries) {
    JSONValue::Array results;
    results.reserve(entries.size());
    for (const auto& [position, entry] : entries) {
        results.append(JSONValue::object({{QStringLiteral("position"), position},
                                          {QStringLiteral("name"), entry.name},
                                          {QStringLiteral("genre"), entry.genre},
                                          {QStringLiteral("description"), entry.blurb}}));
    }
    return JSONValue::object(
        {{QStringLiteral("search"),
          JSONValue::object({{QStringLiteral("text"), searchText},
                             {QStringLiteral("storefront"), storefront.toUpper()}})},
         {QStringLiteral("top_results"), JSONValue(results)}});
}

QList<PositionedEntry> entriesToJudge(const QList<SearchTop::Entry>& entries,
                                      const QHash<QString, AimAnswer>& answers,
                                      const QString& today) {
    const std::optional<qint64> day = dayNumber(QStringView(today));
    // For today 2024-03-31 the cutoff is 2024-01-31: a verdict from that day still counts, one
    // from 2024-01-30 is asked again. If today cannot be read as a day, its own text serves as the
    // cutoff.
    const QString cutoff = day ? dayString(*day - kAnswerWindowDays) : today;
    QList<PositionedEntry> kept;
    for (qsizetype i = 0; i < std::min(entries.size(), kTopCount); ++i) {
        const SearchTop::Entry& entry = entries[i];
        const auto answer = answers.constFind(entry.id);
        // Dates written as yyyy-MM-dd sort as text in calendar order, so no parsing is needed.
        if (answer == answers.constEnd() || TextForms::codePointLess(answer->date, cutoff)) {
            // The place comes from the full list: if only the first and third apps lack a verdict,
            // they keep places 1 and 3.
            kept.append({int(i + 1), entry});
        }
    }
    return kept;
}

} // namespace vantora
