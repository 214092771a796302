#include "ui/publish/PublishLook.h"

#include <QTimer>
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

void clearFocusSoon(QWidget* sheet) {
    QTimer::singleShot(150, sheet, [sheet] {
        if (QWidget* focused = sheet->focusWidget()) {
            focused->clearFocus();
        }
    });
}

} // namespace vantora::PublishLook
