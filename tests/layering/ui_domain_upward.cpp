// The domain level sits under every screen; compiling this must fail.
#include "ui/rankings/RankingsView.h"
