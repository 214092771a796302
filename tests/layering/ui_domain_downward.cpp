// The domain level sees the kit below it; compiling this must succeed.
#include "ui/kit/SkeletonGeometry.h"
