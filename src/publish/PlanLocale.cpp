/*
 * Picks the locale in up to three steps; only the storefront's list is tested for being empty, so
 * an empty live or primary locale is returned unchanged.
 */
#include "publish/PlanLocale.h"

#include "model/ListingSnapshot.h"
#include "model/Storefront.h"
#include "model/TrackedApp.h"

namespace vantora {

QString planLocale(const TrackedApp& app, const QString& storefront) {
    if (const std::shared_ptr<ListingSnapshot> live = app.liveSnapshot(storefront)) {
        return live->locale();
    }
    const Storefront known = storefrontForCode(storefront);
    return known.locales().isEmpty() ? app.primaryLocale() : known.locales().first();
}

} // namespace vantora
