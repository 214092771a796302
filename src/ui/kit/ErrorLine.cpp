/*
 * Shows one sentence beside a warning symbol, or hides the whole line, either at once or through
 * an opacity fade. m_showing holds the state the line is heading for, and settle brings the widget
 * to rest in it, called directly or when the fade finishes. The opacity effect exists only from
 * the start of a fade until settle.
 */
#include "ui/kit/ErrorLine.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QVariantAnimation>

#include "ui/kit/SymbolGlyph.h"
#include "ui/kit/Hue.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Motion.h"

namespace vantora {

ErrorLine::ErrorLine(QWidget* parent)
    : QWidget(parent)
    , m_text(new KitLabel(QString(), TextStyle::caption, hueColor(Hue::danger), this))
    , m_fade(new QVariantAnimation(this)) {
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& opacity) {
        if (m_opacity) {
            m_opacity->setOpacity(opacity.toDouble());
        }
    });
    connect(m_fade, &QVariantAnimation::finished, this, &ErrorLine::settle);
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
    // Told again what it is already fading towards, the line lets its fade run on.
    if (m_fade->state() == QAbstractAnimation::Running && text.has_value() == m_showing) {
        if (text) {
            m_text->setText(*text);
        }
        return;
    }
    // stop() does not emit finished, so settle has to be called here, once m_showing has its new
    // value.
    m_fade->stop();
    m_showing = text.has_value();
    settle();
    m_text->setText(text.value_or(QString()));
}

void ErrorLine::setText(const std::optional<QString>& text, const MotionToken& fade) {
    const bool showing = text.has_value();
    if (showing) {
        m_text->setText(*text);
    }
    if (showing == m_showing) {
        return;
    }
    m_showing = showing;
    // A fade turned round part way goes back from where it had come to.
    const double from = m_opacity ? m_opacity->opacity() : (showing ? 0.0 : 1.0);
    if (!m_opacity) {
        m_opacity = new QGraphicsOpacityEffect(this);
        // Set before show(), so a line coming in from hidden starts at 0 and does not flash up at
        // full strength.
        m_opacity->setOpacity(from);
        setGraphicsEffect(m_opacity);
    }
    show();
    runMotion(*m_fade, from, showing ? 1.0 : 0.0, fade);
}

// Dropping the effect deletes it, which also clears the QPointer m_opacity, so the next fade
// starts afresh from 0 or 1.
void ErrorLine::settle() {
    // At rest the line draws plainly, or takes no room at all.
    setGraphicsEffect(nullptr);
    setVisible(m_showing);
}

QString ErrorLine::text() const {
    return m_text->text();
}

} // namespace vantora
