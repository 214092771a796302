#pragma once

#include <QtGlobal>

namespace vantora {

// Where the loading placeholders put their parts.
namespace SkeletonGeometry {

// Height of bar `index` of a placeholder chart `height` high: between a quarter and 0.85 of it.
double chartBarHeight(int index, double height);
// The shine band of a block `width` wide is 0.6 of it and its leading edge sits at
// phase × 1.6 × width, the phase running from −1 to 1.
inline double bandWidth(double width) { return 0.6 * width; }
inline double bandOffset(double phase, double width) { return phase * width * 1.6; }

inline constexpr int shineCycleMs = 1400;
// The phase rounded to one of the steps the band takes in a frame at most (88 to a cycle), so
// that a picture of shining blocks can be kept for each step and drawn again.
inline double steppedPhase(double phase) { return double(qRound(phase * 44)) / 44; }

} // namespace SkeletonGeometry

} // namespace vantora
