// The kit knows nothing of the program's data; compiling this must fail.
#include "model/Storefront.h"
