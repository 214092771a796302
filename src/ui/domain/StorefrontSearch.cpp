/*
 * Filters the caller's suggestions and the full storefront table by one query and picks the row
 * that Return takes. An object holds one fixed query and works out its results afresh on each
 * call, so a changed query needs a new object. Suggestions rank ahead of the table in topRow(),
 * which both firstMatch() and submitChoice() rely on.
 */
#include "ui/domain/StorefrontSearch.h"

#include "platform/TextForms.h"

namespace vantora {

StorefrontSearch::StorefrontSearch(QString query, QList<SuggestedStorefront> suggested)
    : m_query(std::move(query))
    , m_suggested(std::move(suggested)) {}

QString StorefrontSearch::trimmedQuery() const {
    return TextForms::trimSpacesAndTabs(m_query);
}

// Expects a query that is already trimmed; an empty one matches every storefront. The code must
// match as a whole: "SE" becomes "se" and finds the code "se", while "s" alone can match only
// through a name.
bool StorefrontSearch::matches(const Storefront& store, const QString& trimmedQuery) {
    if (trimmedQuery.isEmpty()) {
        return true;
    }
    return store.name().contains(trimmedQuery, Qt::CaseInsensitive) ||
           trimmedQuery.toLower() == store.code();
}

QList<SuggestedMatch> StorefrontSearch::suggestedMatches() const {
    const QString trimmed = trimmedQuery();
    QList<SuggestedMatch> result;
    for (const SuggestedStorefront& suggestion : m_suggested) {
        // The suggestion is resolved first, so the query is tested against the storefront's name
        // and code, not the note. Results keep the caller's order, and repeated suggestions stay
        // repeated.
        Storefront store = storefrontForCode(suggestion.code);
        if (matches(store, trimmed)) {
            result.append({std::move(store), suggestion.note});
        }
    }
    return result;
}

QList<Storefront> StorefrontSearch::allMatches() const {
    const QString trimmed = trimmedQuery();
    QList<Storefront> result;
    // Suggested storefronts are not left out here, so one storefront can appear in both results.
    for (const Storefront& store : storefrontTable()) {
        if (matches(store, trimmed)) {
            result.append(store);
        }
    }
    return result;
}

std::optional<Storefront> StorefrontSearch::firstMatch() const {
    // A blank query matches everything, so no row is singled out for highlighting.
    if (trimmedQuery().isEmpty()) {
        return std::nullopt;
    }
    return topRow();
}

std::optional<Storefront> StorefrontSearch::topRow() const {
    const QList<SuggestedMatch> suggested = suggestedMatches();
    if (!suggested.isEmpty()) {
        return suggested.first().store;
    }
    const QList<Storefront> all = allMatches();
    if (!all.isEmpty()) {
        return all.first();
    }
    return std::nullopt;
}

std::optional<Storefront> StorefrontSearch::submitChoice() const {
    // With nothing typed there is no first match, and Return takes the top row instead.
    return trimmedQuery().isEmpty() ? topRow() : firstMatch();
}

QString StorefrontSearch::allSectionTitle() const {
    // Goes by the query as typed, not trimmed, so a single space already changes the heading.
    return m_query.isEmpty() ? QStringLiteral("All storefronts") : QStringLiteral("Matches");
}

QString StorefrontSearch::placeholder() {
    return QStringLiteral("Search %1 storefronts").arg(storefrontTable().size());
}

QString StorefrontSearch::emptyText() const {
    return QStringLiteral("No storefront matches “") + m_query + QStringLiteral("”");
}

} // namespace vantora
