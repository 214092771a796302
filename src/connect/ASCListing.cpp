/*
 * Compares two listings: the app id and primary locale in canonical Unicode form, the live and
 * editable sides by presence and their own equality.
 */
#include "connect/ASCListing.h"

#include "platform/TextForms.h"

namespace vantora {

bool ASCListing::operator==(const ASCListing& other) const {
    return TextForms::canonicallyEqual(appId, other.appId) &&
           TextForms::canonicallyEqual(primaryLocale, other.primaryLocale) && live == other.live &&
           editable == other.editable;
}

} // namespace vantora
