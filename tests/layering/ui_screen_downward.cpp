// A screen sees the kit and the folders below the widgets; compiling this must succeed.
#include "ui/kit/SkeletonGeometry.h"
