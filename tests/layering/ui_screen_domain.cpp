// A screen sees the domain level below it; compiling this must succeed.
#include "ui/domain/WordChipKind.h"
