// A screen may not see the shell that puts the screens together; compiling this must fail.
#include "ui/shell/MainWindow.h"
