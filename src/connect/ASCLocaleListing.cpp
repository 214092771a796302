/*
 * Looks up one locale in a list and compares two locale entries text by text.
 */
#include "connect/ASCLocaleListing.h"

#include "platform/TextForms.h"

namespace vantora {

using TextForms::canonicallyEqual;

std::optional<ASCLocaleListing> ASCLocaleListing::find(const QList<ASCLocaleListing>& locales,
                                                       const QString& locale) {
    for (const ASCLocaleListing& entry : locales) {
        // A plain comparison, stricter than operator== below: "en-us" does not find "en-US". The
        // entry is returned as a copy, so it stays valid when the list changes.
        if (entry.locale == locale) {
            return entry;
        }
    }
    return std::nullopt;
}

bool ASCLocaleListing::operator==(const ASCLocaleListing& other) const {
    return canonicallyEqual(locale, other.locale) && canonicallyEqual(name, other.name) &&
           canonicallyEqual(subtitle, other.subtitle) &&
           canonicallyEqual(keywords, other.keywords) &&
           canonicallyEqual(description, other.description) &&
           canonicallyEqual(promotionalText, other.promotionalText);
}

} // namespace vantora
