#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "model/Storefront.h"

namespace vantora {

// A storefront the caller suggests on top of the picker's list, with its short note.
struct SuggestedStorefront {
    QString code;
    QString note;
    bool operator==(const SuggestedStorefront& other) const = default;
};

// One suggested row of the picker: the storefront it resolves to and its note.
struct SuggestedMatch {
    Storefront store;
    QString note;
};

// What the storefront picker's popover lists for a typed query, and what Return chooses.
class StorefrontSearch {
public:
    StorefrontSearch(QString query, QList<SuggestedStorefront> suggested);

    const QString& query() const { return m_query; }
    // The query without spaces and tabs at either end.
    QString trimmedQuery() const;
    // A storefront matches by a name that holds the query in any case (accents count) or by
    // a code equal to the lower-cased query.
    static bool matches(const Storefront& store, const QString& trimmedQuery);

    QList<SuggestedMatch> suggestedMatches() const;
    QList<Storefront> allMatches() const;
    // The row Return chooses while something is typed; highlighted in the list.
    std::optional<Storefront> firstMatch() const;
    // What Return chooses: the first match, else the first suggestion, else the first row.
    std::optional<Storefront> submitChoice() const;
    // "All storefronts" for an empty query, "Matches" once anything is typed.
    QString allSectionTitle() const;
    static QString placeholder();
    QString emptyText() const;

private:
    // The first suggested match, else the first of the table's matches.
    std::optional<Storefront> topRow() const;

    QString m_query;
    QList<SuggestedStorefront> m_suggested;
};

} // namespace vantora
