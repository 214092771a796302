/*
 * Derives a bar's height from its index alone, so repaints never change it.
 */
#include "ui/kit/SkeletonGeometry.h"

#include <cmath>

namespace vantora::SkeletonGeometry {

double chartBarHeight(int index, double height) {
    return height * (std::abs(std::sin(0.7 * index)) * 0.6 + 0.25);
}

} // namespace vantora::SkeletonGeometry
