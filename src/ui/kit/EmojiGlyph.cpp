#include "ui/kit/EmojiGlyph.h"

#include <cmath>

#include <QCache>
#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPixmap>

#include "ui/kit/AccessibilityHidden.h"

namespace vantora {

namespace {

QString emojiGlyphKey(const QFont& font, const QString& text) {
    return font.key() + QChar(u'\x1f') + text;
}

// The run's size in the font in whole pixels: its advance, and the height of a line that holds
// it.
QSize emojiGlyphSize(const QFont& font, const QString& text) {
    static QCache<QString, QSize> sizes(256);
    const QString key = emojiGlyphKey(font, text);
    if (const QSize* known = sizes.object(key)) {
        return *known;
    }
    const QFontMetricsF metrics(font);
    const QSize size(int(std::ceil(metrics.horizontalAdvance(text))),
                     int(std::ceil(std::max(metrics.height(), metrics.boundingRect(text).height()))));
    sizes.insert(key, new QSize(size));
    return size;
}

// The run drawn once at its size for the screen; a font without colour emoji draws letters in
// the colour, so the colour is part of what the image is of.
QPixmap emojiGlyphImage(const QFont& font, const QString& text, const QColor& colour, qreal dpr) {
    // By their bytes in KiB: a few hundred runs of a line's height.
    static QCache<QString, QPixmap> images(4 * 1024);
    const QString key = emojiGlyphKey(font, text) + QChar(u'\x1f') + colour.name(QColor::HexArgb) +
                        QChar(u'\x1f') + QString::number(dpr);
    if (const QPixmap* known = images.object(key)) {
        return *known;
    }
    const QSize size = emojiGlyphSize(font, text);
    QPixmap image(QSize(int(std::ceil(size.width() * dpr)), int(std::ceil(size.height() * dpr))));
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(colour);
        painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    images.insert(key, new QPixmap(image),
                  std::max(1, int(qint64(image.width()) * image.height() * 4 / 1024)));
    return image;
}

} // namespace

EmojiGlyph::EmojiGlyph(QWidget* parent)
    : QWidget(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    hideFromAccessibility(*this);
}

void EmojiGlyph::setText(const QString& text) {
    if (m_text == text) {
        return;
    }
    m_text = text;
    updateGeometry();
    update();
}

QSize EmojiGlyph::sizeHint() const {
    if (m_text.isEmpty()) {
        return {0, 0};
    }
    return emojiGlyphSize(font(), m_text);
}

void EmojiGlyph::paintEvent(QPaintEvent*) {
    if (m_text.isEmpty()) {
        return;
    }
    QPainter painter(this);
    const QPixmap image =
        emojiGlyphImage(font(), m_text, palette().color(QPalette::WindowText), devicePixelRatioF());
    const QSizeF size = image.deviceIndependentSize();
    const qreal top = std::round((height() - size.height()) / 2 * devicePixelRatioF()) /
                      devicePixelRatioF();
    painter.drawPixmap(QPointF(0, top), image);
}

void EmojiGlyph::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
        update();
    }
}

} // namespace vantora
