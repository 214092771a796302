// The kit knows nothing of the domain level over it; compiling this must fail.
#include "ui/domain/WordChipKind.h"
