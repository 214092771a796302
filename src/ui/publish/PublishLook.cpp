/*
 * Maps sentence tones to hues, empties boxes that are about to be refilled, and drops the focus a
 * sheet receives on opening. The last uses a short-lived event filter on the application to learn
 * whether the user acted first.
 */
#include "ui/publish/PublishLook.h"

#include <QApplication>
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
        // deleteLater() acts only once control is back in the event loop, so hiding keeps old
        // children from showing beside new ones.
        child->hide();
        child->deleteLater();
    }
}

namespace {

// Notes a press of a key or a mouse button anywhere in one sheet until the moment passes.
class SheetPressWatch : public QObject {
public:
    explicit SheetPressWatch(QWidget* sheet)
        : QObject(sheet), m_sheet(sheet) {
        qApp->installEventFilter(this);
    }
    bool pressed() const { return m_pressed; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (!m_pressed && (type == QEvent::MouseButtonPress || type == QEvent::KeyPress)) {
            const auto* widget = qobject_cast<QWidget*>(watched);
            // Presses delivered to objects that are not widgets, or in other windows, don't count.
            m_pressed = widget != nullptr && widget->window() == m_sheet;
        }
        return false;
    }

private:
    QWidget* m_sheet;
    bool m_pressed = false;
};

} // namespace

void clearFocusSoon(QWidget* sheet) {
    auto* watch = new SheetPressWatch(sheet);
    // The watch is the timer's context and the sheet's child, so if the sheet is destroyed within
    // 150 ms the callback never runs.
    QTimer::singleShot(150, watch, [sheet, watch] {
        if (QWidget* focused = sheet->focusWidget(); focused && !watch->pressed()) {
            focused->clearFocus();
        }
        watch->deleteLater();
    });
}

} // namespace vantora::PublishLook
