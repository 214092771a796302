#include "ui/kit/ShownWhole.h"

#include <QVariant>
#include <QWidget>

namespace vantora {

namespace {

constexpr const char* waitingProperty = "vantoraWaitsForContent";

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
        if (waits(*part) && part->isVisibleTo(&screen)) {
            return false;
        }
    }
    return true;
}

} // namespace vantora
