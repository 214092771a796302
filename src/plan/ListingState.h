#pragma once

#include <cstddef>

#include <QString>
#include <QStringList>

#include "plan/Coverage.h"

namespace vantora {

// One state of a locale's searchable fields. Words are the keyword-field words: two words match
// when their singular forms are equal, and stop words of a search are ignored.
struct ListingState {
    // The app name.
    QString title;
    QString subtitle;
    // The keyword field, comma-separated as stored.
    QString keywords;
    // Version string of the app version the state was read from.
    QString version;

    // For one search; many searches against one listing go through ListingWords.
    Coverage coverage(const QString& search) const;

    // The content words of the search that none of the three fields holds, in order, repeats
    // kept, as written in the search.
    QStringList missingWords(const QString& search) const;

    bool operator==(const ListingState& other) const = default;
};

size_t qHash(const ListingState& state, size_t seed = 0);

// "title", "subtitle" and "keyword field" for the fields whose exact texts differ, in that order;
// the version is not compared.
QStringList changedFields(const ListingState& before, const ListingState& after);

} // namespace vantora
