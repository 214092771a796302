#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include <QString>

namespace vantora {

// Where a judged search belongs in the listing; the raw values are the screens' section titles.
enum class UseIn { title, keywordField, consider, weakFit };

// Every case in declared order.
inline constexpr std::array<UseIn, 4> allUseInCases = {UseIn::title, UseIn::keywordField,
                                                       UseIn::consider, UseIn::weakFit};

// "Title or subtitle", "Keyword field", "Worth considering" or "Weak fit".
QString rawValue(UseIn useIn);
// No value for any other text.
std::optional<UseIn> useInFromRawValue(const QString& raw);

// By raw value, so that the cases can key hashed sets and maps.
size_t qHash(UseIn useIn, size_t seed = 0);

} // namespace vantora
