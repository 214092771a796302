#include "ui/performance/LinkButton.h"

#include <QEvent>

#include "ui/kit/Hue.h"
#include "ui/kit/TextStyle.h"

namespace vantora {

LinkButton::LinkButton(const QString& title, QWidget* parent)
    : QPushButton(title, parent) {
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setFont(pixelFont(font(), 12, QFont::Medium));
    setAccessibleName(title);
    applyColour();
}

void LinkButton::changeEvent(QEvent* event) {
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        applyColour();
    }
}

void LinkButton::applyColour() {
    const QColor colour = hueColor(Hue::accent).resolve(palette());
    // Only the text colour is set, so the flat button keeps no frame in either appearance.
    setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 2px 0; "
                                 "background: transparent; }")
                      .arg(colour.name(QColor::HexArgb)));
}

} // namespace vantora
