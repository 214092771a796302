/*
 * Compares a stored snapshot with a locale listing and its version, text by text. The comparison
 * stops at the first difference, and all seven texts must agree for a match.
 */
#include "connect/SnapshotMatch.h"

#include "connect/ASCLocaleListing.h"
#include "connect/ASCVersionListing.h"
#include "model/ListingSnapshot.h"
#include "platform/TextForms.h"

namespace vantora {

namespace {

// Canonically equivalent texts are the same text; anything else, case and spaces included, differs.
bool sameText(const QString& a, const QString& b) {
    // Plain equality comes first and spares normalizing in the common case. An "é" stored as one
    // code point equals an "e" followed by a combining accent, while "Rain" and "rain" differ.
    return a == b || TextForms::nfc(a) == TextForms::nfc(b);
}

} // namespace

bool snapshotMatches(const ListingSnapshot& snapshot, const ASCLocaleListing& listing,
                     const ASCVersionListing& version) {
    return sameText(snapshot.name(), listing.name) &&
           sameText(snapshot.subtitle(), listing.subtitle) &&
           sameText(snapshot.keywords(), listing.keywords) &&
           sameText(snapshot.storeDescription(), listing.description) &&
           sameText(snapshot.promotionalText(), listing.promotionalText) &&
           sameText(snapshot.versionString(), version.versionString) &&
           sameText(snapshot.versionState(), version.state);
}

} // namespace vantora
