/*
 * Shows one app status in a form settled at construction: a spinner status gets a child
 * MiniSpinner in a layout, and any other status is painted here as a warning triangle.
 */
#include "ui/shell/AppStatusGlyph.h"

#include <QHBoxLayout>
#include <QPainter>

#include "ui/kit/Palette.h"
#include "ui/kit/SymbolProvider.h"
#include "ui/kit/MiniSpinner.h"
#include "ui/kit/PlainText.h"

namespace vantora {

AppStatusGlyph::AppStatusGlyph(const AppStatus& status, QWidget* parent)
    : QWidget(parent)
    , m_status(status) {
    // The message comes from a server: shown as text, never as markup.
    setToolTip(PlainText::toolTip(m_status.tooltip()));
    setAccessibleName(m_status.accessibleName());
    if (m_status.isSpinner()) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* spinner = new MiniSpinner(m_status.isSmallSpinner() ? 16 : 12, this);
        spinner->setToolTip(toolTip());
        layout->addWidget(spinner);
    } else {
        // No layout gives the glyph a size in this case, so it is fixed; the triangle fills this
        // 14 by 14 square through rect().
        setFixedSize(14, 14);
    }
}

void AppStatusGlyph::paintEvent(QPaintEvent*) {
    // The child spinner draws itself, so no triangle may appear behind it.
    if (m_status.isSpinner()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    SymbolProvider::paint(painter, rect(), QStringLiteral("exclamationmark.triangle.fill"),
                        Palette::warning().resolve(palette()));
}

} // namespace vantora
