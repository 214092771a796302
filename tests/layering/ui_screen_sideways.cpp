// A screen may not see another screen; compiling this from the rankings must fail.
#include "ui/watch/WatchView.h"
