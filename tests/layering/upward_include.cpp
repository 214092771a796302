// A folder may not see the folders above it: compiled over one folder's include root with a
// header of the folder above, this must fail.
#include VANTORA_HEADER_ABOVE
