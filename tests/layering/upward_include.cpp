// A model file may not see the trackers above it; compiling this must fail.
#include "tracking/RankTracker.h"
