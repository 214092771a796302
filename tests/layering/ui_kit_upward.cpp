// The kit sits under every screen; compiling this must fail.
#include "ui/rankings/RankingsView.h"
