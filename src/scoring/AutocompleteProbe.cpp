#include "scoring/AutocompleteProbe.h"

#include <QTextBoundaryFinder>

#include "appstore/AppStoreClient.h"
#include "platform/TextForms.h"

namespace vantora {

namespace {

// Suggestion answers younger than two weeks are reused instead of asked again.
constexpr double kHintsMaxAgeSeconds = 1'209'600.0;

// The end of every user-perceived character of the text, so that prefixes never split one.
QList<qsizetype> characterEnds(const QString& text) {
    QList<qsizetype> ends;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary()) {
        ends.append(end);
    }
    return ends;
}

QCoro::Task<QStringList> suggestionsFor(AppStoreClient* client, QString prefix, QString storefront,
                                        CancellationToken token) {
    token.throwIfCancelled();
    co_return co_await client->hints(prefix, storefront, kHintsMaxAgeSeconds, token);
}

} // namespace

std::optional<qint64> suggestionIndex(const QStringList& suggestions, const QString& search) {
    const QString wanted = matchingForm(search);
    for (qsizetype i = 0; i < suggestions.size(); ++i) {
        const QString form = matchingForm(suggestions[i]);
        if (!form.isEmpty() && form == wanted) {
            return i;
        }
    }
    return std::nullopt;
}

QCoro::Task<PopularitySignals> probeAutocomplete(QString search, QString day,
                                                 AppStoreClient* client, QString storefront,
                                                 CancellationToken token) {
    PopularitySignals result;
    result.term = TextForms::collapseWhitespace(search);
    result.date = day;
    const QString& term = result.term;
    const QList<qsizetype> ends = characterEnds(term);
    const qsizetype n = ends.size();
    if (n < 2) {
        co_return result;
    }
    auto prefix = [&](qsizetype characters) {
        return term.first(ends[characters - 1]);
    };

    const QStringList full = co_await suggestionsFor(client, prefix(n - 1), storefront, token);
    result.posFull = suggestionIndex(full, term);
    result.nFull = full.size();

    const QString firstWord = term.section(u' ', 0, 0, QString::SectionSkipEmpty);
    if (!firstWord.isEmpty() && TextForms::graphemeCount(firstWord) < n) {
        result.posWord =
            suggestionIndex(co_await suggestionsFor(client, firstWord, storefront, token), term);
        result.posWordSpace = suggestionIndex(
            co_await suggestionsFor(client, firstWord + u' ', storefront, token), term);
    }

    if (!result.posFull) {
        co_return result;
    }
    if (n == 2) {
        result.minPrefix = 1;
        result.posMin = result.posFull;
        co_return result;
    }
    // Once the store suggests the search it keeps doing so for every longer prefix, so the
    // shortest such prefix can be found by halving.
    qsizetype lo = 1;
    qsizetype hi = n - 1;
    qint64 known = *result.posFull;
    while (lo < hi) {
        const qsizetype mid = (lo + hi) / 2;
        const std::optional<qint64> found =
            suggestionIndex(co_await suggestionsFor(client, prefix(mid), storefront, token), term);
        if (found) {
            hi = mid;
            known = *found;
        } else {
            lo = mid + 1;
        }
    }
    result.minPrefix = hi;
    result.posMin = known;
    co_return result;
}

} // namespace vantora
