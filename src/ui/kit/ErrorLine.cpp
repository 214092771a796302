#include "ui/kit/ErrorLine.h"

#include <QHBoxLayout>

#include "ui/kit/SymbolGlyph.h"
#include "ui/kit/Hue.h"
#include "ui/kit/KitLabel.h"

namespace vantora {

ErrorLine::ErrorLine(QWidget* parent)
    : QWidget(parent)
    , m_text(new KitLabel(QString(), TextStyle::caption, hueColor(Hue::danger), this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    layout->addStretch();
    layout->addWidget(new SymbolGlyph(QStringLiteral("exclamationmark.circle"), 12,
                                      hueColor(Hue::danger), this),
                      0, Qt::AlignTop);
    m_text->setWordWrap(true);
    m_text->setMaximumWidth(420);
    layout->addWidget(m_text);
    layout->addStretch();
    hide();
}

void ErrorLine::setText(const std::optional<QString>& text) {
    m_text->setText(text.value_or(QString()));
    setVisible(text.has_value());
}

QString ErrorLine::text() const {
    return m_text->text();
}

} // namespace vantora
