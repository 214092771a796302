#pragma once

#include <cstddef>
#include <optional>

#include <QString>

namespace vantora {

// How fully a listing's searchable fields hold the content words of a search. Cases compare in
// declared order, from the title alone holding them all to holding none.
enum class Coverage { title, subtitle, keywordField, partly, none };

// Title, subtitle or keyword field: every content word is somewhere in the listing.
bool isFull(Coverage coverage);

// How answers and chips word it: "title", "subtitle", "keyword field", "some words" or
// "not covered".
QString coverageWords(Coverage coverage);

// The case name: "title", "subtitle", "keywordField", "partly" or "none".
QString rawValue(Coverage coverage);
// No value for any other text.
std::optional<Coverage> coverageFromRawValue(const QString& raw);

// By raw value, so that the cases can key hashed sets and maps.
size_t qHash(Coverage coverage, size_t seed = 0);

} // namespace vantora
