#pragma once

#include <array>
#include <cstdint>

#include "ui/kit/DynamicColor.h"

namespace vantora {

// The seven semantic colours of states, bands and tones.
enum class Hue : std::uint8_t { accent, success, warning, danger, teal, indigo, neutral };

inline constexpr std::array<Hue, 7> allHues{Hue::accent, Hue::success, Hue::warning,
                                            Hue::danger, Hue::teal,    Hue::indigo,
                                            Hue::neutral};

// The hue's foreground colour, for text and symbols drawn in it.
DynamicColor hueColor(Hue hue);
// The hue's translucent background tint.
DynamicColor hueWash(Hue hue);
// The hue's saturated base colour: always one of the shared palette tokens.
const DynamicColor& hueSolid(Hue hue);

} // namespace vantora
