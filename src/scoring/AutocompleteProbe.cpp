#include "scoring/AutocompleteProbe.h"

#include "appstore/AppStoreClient.h"
#include "platform/Graphemes.h"
#include "platform/TextForms.h"

namespace vantora {

namespace {

// Suggestion answers younger than two weeks are reused instead of asked again.
constexpr double kHintsMaxAgeSeconds = 1'209'600.0;

// Not a coroutine itself: the cancellation test runs when the call is made, and the client's
// task keeps its own copies of the texts.
QCoro::Task<QStringList> suggestionsFor(AppStoreClient* client, const QString& prefix,
                                        const QString& storefront, const CancellationToken& token) {
    token.throwIfCancelled();
    return client->hints(prefix, storefront, kHintsMaxAgeSeconds, token);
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
    const QList<qsizetype> ends = Graphemes::ends(term);
    const qsizetype n = ends.size();
    if (n < 2) {
        co_return result;
    }
    std::function prefix = [&](qsizetype characters) {
        return term.first(ends[characters - 1]);
    };

    const QString oneShort = prefix(n - 1);
    const QStringList full = co_await suggestionsFor(client, oneShort, storefront, token);
    result.posFull = suggestionIndex(full, term);
    result.nFull = full.size();

    const QString firstWord = term.section(u' ', 0, 0, QString::SectionSkipEmpty);
    if (!firstWord.isEmpty() && TextForms::graphemeCount(firstWord) < n) {
        const QStringList forWord = co_await suggestionsFor(client, firstWord, storefront, token);
        result.posWord = suggestionIndex(forWord, term);
        const QString wordAndSpace = firstWord + u' ';
        const QStringList forWordAndSpace =
            co_await suggestionsFor(client, wordAndSpace, storefront, token);
        result.posWordSpace = suggestionIndex(forWordAndSpace, term);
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
        const QString typed = prefix(mid);
        const QStringList offered = co_await suggestionsFor(client, typed, storefront, token);
        const std::optional<qint64> found = suggestionIndex(offered, term);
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
