#include "ui/kit/CursorWarmup.h"

#include <QCursor>
#include <QWindow>

namespace vantora::CursorWarmup {

void load(Qt::CursorShape shape) {
    // The display keeps a shape it loaded for every window of the screen; this window only asks
    // for it and goes, never mapped, so no window the user sees changes its pointer.
    QWindow asking;
    asking.create();
    asking.setCursor(QCursor(shape));
}

} // namespace vantora::CursorWarmup
