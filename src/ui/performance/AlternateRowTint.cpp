/*
 * Gives an item view's alternate rows the kit's well colour, first at install and again whenever
 * the view's palette changes.
 */
#include "ui/performance/AlternateRowTint.h"

#include <QAbstractItemView>
#include <QEvent>

#include "ui/kit/Palette.h"

namespace vantora {

AlternateRowTint::AlternateRowTint(QObject* parent)
    : QObject(parent) {}

void AlternateRowTint::install(QAbstractItemView& view) {
    view.installEventFilter(new AlternateRowTint(&view));
    apply(view);
}

void AlternateRowTint::apply(QAbstractItemView& view) {
    QPalette palette = view.palette();
    const QColor tint = Palette::well().resolve(palette);
    // setPalette sends another PaletteChange, which comes back through eventFilter to here;
    // stopping when the colour already matches is what ends that loop.
    if (palette.color(QPalette::AlternateBase) == tint) {
        return;
    }
    palette.setColor(QPalette::AlternateBase, tint);
    view.setPalette(palette);
}

bool AlternateRowTint::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::PaletteChange) {
        if (auto* view = qobject_cast<QAbstractItemView*>(watched)) {
            apply(*view);
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vantora
