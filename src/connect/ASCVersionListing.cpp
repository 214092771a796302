/*
 * Compares two listings, putting the locale lists last so they are walked only when texts and live
 * flag agree.
 */
#include "connect/ASCVersionListing.h"

#include "platform/TextForms.h"

namespace vantora {

bool ASCVersionListing::operator==(const ASCVersionListing& other) const {
    return TextForms::canonicallyEqual(versionString, other.versionString) &&
           TextForms::canonicallyEqual(state, other.state) && isLive == other.isLive &&
           locales == other.locales;
}

} // namespace vantora
