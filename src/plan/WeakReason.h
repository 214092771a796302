#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include <QString>

namespace vantora {

// The main reason a search is a weak fit; the raw values are the case names.
enum class WeakReason { ownBrand, competitorName, offTopic, storeDisagrees, notAPhrase, weakFit };

inline constexpr std::array<WeakReason, 6> allWeakReasons = {
    WeakReason::ownBrand,       WeakReason::competitorName, WeakReason::offTopic,
    WeakReason::storeDisagrees, WeakReason::notAPhrase,     WeakReason::weakFit};

QString rawValue(WeakReason reason);
// No value for any other text.
std::optional<WeakReason> weakReasonFromRawValue(const QString& raw);

// By raw value, so that the cases can key hashed sets and maps.
size_t qHash(WeakReason weakReason, size_t seed = 0);

} // namespace vantora
