// A model file sees the platform below it; compiling this must succeed.
#include "platform/FiniteScore.h"
