#include "ui/kit/ShownWhole.h"

#include <QVariant>
#include <QWidget>

namespace vantora {

namespace {

constexpr const char* waitingProperty = "vantoraWaitsForContent";

// Whether the part shows in the screen, or will at the next turn: a widget put into a shown
// layout is shown only at the next turn, and a page that puts its waiting part there in place of
// a spinner is not whole meanwhile. Only a widget hidden on purpose (a page behind another in a
// stack, a part the screen hid) keeps its part out of the screen.
bool shownOrAboutTo(const QWidget& part, const QWidget& screen) {
    for (const QWidget* widget = &part; widget != nullptr && widget != &screen;
         widget = widget->parentWidget()) {
        if (widget->isHidden() && widget->testAttribute(Qt::WA_WState_ExplicitShowHide)) {
            return false;
        }
        if (widget->isWindow()) {
            return false;
        }
    }
    return true;
}

} // namespace

void ShownWhole::setWaiting(QWidget& part, bool waiting) {
    part.setProperty(waitingProperty, waiting);
}

bool ShownWhole::of(const QWidget& screen) {
    if (!screen.isVisible()) {
        return false;
    }
    const auto waits = [](const QWidget& part) {
        return part.property(waitingProperty).toBool();
    };
    if (waits(screen)) {
        return false;
    }
    for (const QWidget* part : screen.findChildren<QWidget*>()) {
        if (waits(*part) && shownOrAboutTo(*part, screen)) {
            return false;
        }
    }
    return true;
}

} // namespace vantora
