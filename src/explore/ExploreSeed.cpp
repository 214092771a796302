/*
 * Lets parseAppReference() judge the tidied text first and takes its AppStoreError as the sign of
 * plain words; any other exception passes through to the caller.
 */
#include "explore/ExploreSeed.h"

#include "appstore/AppReference.h"
#include "appstore/AppStoreError.h"
#include "platform/TextForms.h"

namespace vantora {

ExploreSeed ExploreSeed::parse(const QString& text) {
    const QString joined = TextForms::collapseWhitespace(text);
    try {
        const AppReference reference = parseAppReference(joined);
        return ExploreSeed{App{reference.appId, reference.storefront}};
    } catch (const AppStoreError&) {
        return ExploreSeed{Words{joined}};
    }
}

} // namespace vantora
