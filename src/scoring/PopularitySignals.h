#pragma once

#include <optional>

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include "appstore/SearchTop.h"

namespace vantora {

// What the store's search suggestions revealed about one search in one storefront on one day.
// Positions in a suggestion list count from 0.
struct PopularitySignals {
    // The search as probed: white space collapsed to single spaces, case kept.
    QString term;
    // The fewest leading characters after which the store suggests the search.
    std::optional<qint64> minPrefix;
    // The search's place in the list for that shortest prefix; present exactly with minPrefix.
    std::optional<qint64> posMin;
    // The search's place in the list for the prefix one character short of the whole search.
    std::optional<qint64> posFull;
    // How many suggestions that one-short prefix gave.
    qint64 nFull = 0;
    // The search's place in the list for its first word, and for the first word and a space.
    std::optional<qint64> posWord;
    std::optional<qint64> posWordSpace;
    // "yyyy-MM-dd", the day the probes ran.
    QString date;

    // Absent fields are left out.
    QJsonObject toJson() const;
    // "term", "nFull" and "date" are required; throws DecodingError.
    static PopularitySignals fromJson(const QJsonObject& object);
    QByteArray encode() const;
    static PopularitySignals decode(const QByteArray& json);

    bool operator==(const PopularitySignals& other) const = default;
};

// The form in which names, searches and suggestions are compared: case and diacritics folded,
// white space runs made one space, both ends trimmed.
QString matchingForm(const QString& text);

// Whether the app name opens with the search as a whole phrase: equal, or followed by a space,
// a colon, " -" or " –".
bool nameStartsWithTerm(const QString& name, const QString& term);

// The search's popularity from 5 to 100, from its suggestion signals and, when known, the
// biggest app shown first for it and the storefront's code.
int estimatePopularity(const PopularitySignals& evidence, const std::optional<SearchTop>& top,
                       const std::optional<QString>& storefront);

} // namespace vantora
