#pragma once

namespace vantora {

class ListingSnapshot;
struct ASCLocaleListing;
struct ASCVersionListing;

// Whether the snapshot already records exactly the content of that locale listing and its
// version. Texts compare exactly, in composed form; locale, liveness and time take no part.
bool snapshotMatches(const ListingSnapshot& snapshot, const ASCLocaleListing& listing,
                     const ASCVersionListing& version);

} // namespace vantora
