/*
 * Brings missing or stale evidence up to date by giving the shared fill runner its steps: restore
 * from the cache, look up dates, probe, and keep.
 */
#include "scoring/PopularityStore.h"

#include "appstore/SearchFillRun.h"
#include "scoring/AutocompleteProbe.h"

namespace vantora {

QCoro::Task<void> PopularityStore::fill(QStringList searches, QString storefront,
                                        CancellationToken token) {
    const QString code = storefront.toLower();
    SearchFill::Steps<PopularitySignals> steps;
    steps.restore = [this](QStringList keys) { return loadCachedKeys(std::move(keys)); };
    // Takes the table's address because restore and keep add to the table while the fill runs.
    steps.dateOf = SearchFill::datesIn(&m_signals);
    steps.read = [client = m_client, code, token](QString search, QString today) {
        return probeAutocomplete(std::move(search), std::move(today), client, code, token);
    };
    // Keeping goes through record, so an answer reaches memory, the journal and the cache write
    // alike.
    steps.keep = [this, code](const QString& search, const PopularitySignals& found) {
        record(found, code, search);
    };
    return m_fill.run(std::move(steps), code, std::move(searches), std::move(token));
}

} // namespace vantora
