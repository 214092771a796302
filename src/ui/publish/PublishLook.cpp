#include "ui/publish/PublishLook.h"

#include <QWidget>

namespace vantora::PublishLook {

Hue hue(ReviewTexts::Tone tone) {
    switch (tone) {
    case ReviewTexts::Tone::success:
        return Hue::success;
    case ReviewTexts::Tone::warning:
        return Hue::warning;
    case ReviewTexts::Tone::danger:
        return Hue::danger;
    case ReviewTexts::Tone::info:
        break;
    }
    return Hue::accent;
}

void clearChildren(QWidget* box) {
    const QList<QWidget*> children =
        box->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        child->hide();
        child->deleteLater();
    }
}

} // namespace vantora::PublishLook
