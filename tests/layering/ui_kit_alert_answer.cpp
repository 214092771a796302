// An alert's answer is read in finished(): the dialog's accepted() is out of reach, so
// compiling this must fail.
#include "ui/kit/AlertSheet.h"

void listen(vantora::AlertSheet* sheet) {
    QObject::connect(sheet, &vantora::AlertSheet::accepted, sheet, [] {});
}
