/*
 * Equality covers the whole record, so an app renamed since the last fetch differs from its
 * earlier value.
 */
#include "connect/ASCApp.h"

#include "platform/TextForms.h"

namespace vantora {

bool ASCApp::operator==(const ASCApp& other) const {
    using TextForms::canonicallyEqual;
    return canonicallyEqual(id, other.id) && canonicallyEqual(name, other.name) &&
           canonicallyEqual(bundleId, other.bundleId) &&
           canonicallyEqual(primaryLocale, other.primaryLocale);
}

} // namespace vantora
