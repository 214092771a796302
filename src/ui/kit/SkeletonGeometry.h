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
// The steps a table's band takes in a cycle, one every other frame: each step repaints every
// loading block in sight, and a table still loading paints nothing else.
inline constexpr int shineSteps = 44;
// Which step of the band the phase falls in, from -shineSteps / 2 to shineSteps / 2.
inline int shineStep(double phase) { return qRound(phase * (shineSteps / 2)); }
// The phase rounded to its step, so that a picture of shining blocks can be kept for each step
// and drawn again.
inline double steppedPhase(double phase) { return double(shineStep(phase)) / (shineSteps / 2); }

} // namespace SkeletonGeometry

} // namespace vantora
