/*
 * Places and dresses one tool button from three stored values: shown, fits and the inspector's
 * width. Each setter stores its value and runs refresh(), which works everything out again, so the
 * setters can be called in any order. A click only emits the opposite of the current state; the
 * button's look changes when the owner answers with setShown().
 */
#include "ui/kit/InspectorToggle.h"

#include <cmath>

#include <QEvent>
#include <QToolButton>

#include "ui/kit/Hue.h"
#include "ui/kit/InspectorToggleLayout.h"
#include "ui/kit/Palette.h"
#include "ui/kit/SymbolProvider.h"

namespace vantora {

InspectorToggle::InspectorToggle(QWidget* parent)
    : QWidget(parent),
      m_button(new QToolButton(this)) {
    m_button->setAutoRaise(true);
    m_button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    connect(m_button, &QToolButton::clicked, this, [this] { emit toggled(!m_shown); });
    refresh();
}

void InspectorToggle::setShown(bool shown) {
    m_shown = shown;
    refresh();
}

void InspectorToggle::setFits(bool fits) {
    m_fits = fits;
    refresh();
}

void InspectorToggle::setInspectorWidth(double width) {
    m_width = width;
    refresh();
}

void InspectorToggle::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The icon is made in a colour resolved from the palette, so a change between light and dark
    // needs a new icon.
    if (event->type() == QEvent::PaletteChange) {
        refresh();
    }
}

void InspectorToggle::refresh() {
    const InspectorToggleLayout layout = InspectorToggleLayout::forInspectorWidth(m_width);
    // A width of 0 still leaves 44 pixels, the button alone.
    setFixedWidth(static_cast<int>(std::round(layout.total)));
    const int buttonWidth = static_cast<int>(InspectorToggleLayout::buttonWidth);
    m_button->setGeometry(static_cast<int>(std::round(layout.lead)), 0, buttonWidth,
                          std::max(28, height()));
    setMinimumHeight(28);
    m_button->setEnabled(m_fits);
    m_button->setToolTip(InspectorToggleLayout::toolTip(m_shown, m_fits));
    m_button->setAccessibleName(InspectorToggleLayout::title(m_shown));
    const QColor colour =
        (m_shown ? hueSolid(Hue::accent) : Palette::textPrimary()).resolve(palette());
    m_button->setIcon(SymbolProvider::icon(QStringLiteral("sidebar.trailing"), colour));
}

} // namespace vantora
