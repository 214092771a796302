#include "ui/kit/KitLabel.h"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

#include <QCache>
#include <QEvent>
#include <QHashFunctions>
#include <QMargins>
#include <QRect>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

#include "ui/kit/HeadingAccessible.h"

namespace vantora {

namespace {

// Everything a plain label's picture depends on: its text, font key and the box inside its
// margins, and in figures the pixel ratio in thousandths, the colour, where the text sits in
// the box and the label's size.
struct LabelPictureKey {
    QString text;
    QString font;
    QRect box;
    std::array<qint64, 8> figures{};

    bool operator==(const LabelPictureKey&) const = default;
};

size_t qHash(const LabelPictureKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.text, key.font, key.box.width(), key.box.height(),
                      qHashRange(key.figures.begin(), key.figures.end()));
}

// The pictures of kept labels by their key, the least lately drawn going first.
QCache<LabelPictureKey, QPixmap>& keptLabelPictures() {
    static QCache<LabelPictureKey, QPixmap> pictures(8 * 1024 * 1024);
    return pictures;
}

} // namespace

KitLabel::KitLabel(const QString& text, TextStyle style, DynamicColor colour, QWidget* parent)
    : QLabel(parent)
    , m_colour(std::move(colour)) {
    // A widget takes its parent's text role unless it names its own; inside a button that is the
    // button's text colour, which would paint over the label's.
    setForegroundRole(QPalette::WindowText);
    setTextFormat(Qt::PlainText);
    setText(text);
    applyTextStyle(this, style);
    applyColour();
}

void KitLabel::setColour(DynamicColor colour) {
    m_colour = std::move(colour);
    applyColour();
}

void KitLabel::setPixelFont(int pixelSize, QFont::Weight weight) {
    setFont(pixelFont(font(), pixelSize, weight));
}

void KitLabel::setHeading(bool heading) {
    if (heading == m_heading) {
        return;
    }
    m_heading = heading;
    followHeadingMark(*this);
}

int KitLabel::heightForWidth(int width) const {
    LabelHeights::Look look = LabelHeights::Look::of(*this);
    if (m_heights == nullptr || !(look == m_look) || text() != m_lookText) {
        m_heights = LabelHeights::of(look, text());
        m_look = std::move(look);
        m_lookText = text();
    }
    return m_heights->at(width, [this](int asked) { return QLabel::heightForWidth(asked); });
}

void KitLabel::drawPlainText(QPainter& painter) const {
    const QString& shown = text();
    const Qt::LayoutDirection direction = shown.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    const int align = QStyle::visualAlignment(direction, alignment());
    QRect box = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    if (const int inset = indent(); inset > 0) {
        box.adjust((align & Qt::AlignLeft) ? inset : 0, (align & Qt::AlignTop) ? inset : 0,
                   (align & Qt::AlignRight) ? -inset : 0, (align & Qt::AlignBottom) ? -inset : 0);
    }
    const int flags = align | (wordWrap() ? Qt::TextWordWrap : 0) |
                      (direction == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft);
    QStyleOption option;
    option.initFrom(this);
    painter.setFont(font());
    style()->drawItemText(&painter, box, flags, option.palette, isEnabled(), shown, foregroundRole());
}

void KitLabel::paintEvent(QPaintEvent* event) {
    // Only plain text without a frame, buddy or selection is kept: anything else is drawn as Qt
    // draws it.
    if (!m_keepsPicture || text().isEmpty() || textFormat() != Qt::PlainText || frameWidth() != 0 ||
        buddy() != nullptr || width() <= 0 || height() <= 0 ||
        (textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard))) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    // The ratio of what is drawn on, which a rendering of the window at another ratio sets.
    const QPaintDevice* target = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
    const qreal ratio = target ? target->devicePixelRatioF() : devicePixelRatioF();
    const QMargins around = contentsMargins();
    const LabelPictureKey key{
        text(),
        m_fontKey.of(font()),
        QRect(QPoint(0, 0), size()).marginsRemoved(around),
        {qRound64(ratio * 1000), qint64(quint64(palette().color(foregroundRole()).rgba64())),
         int(alignment()) | (wordWrap() ? int(Qt::TextWordWrap) : 0), int(layoutDirection()),
         margin(), indent(), width(), height()}};
    if (const QPixmap* kept = keptLabelPictures().object(key)) {
        painter.drawPixmap(0, 0, *kept);
        return;
    }
    if (const size_t drawn = qHash(key); drawn != m_drawnOnce) {
        m_drawnOnce = drawn;
        drawPlainText(painter);
        return;
    }
    auto picture = std::make_unique<QPixmap>((QSizeF(size()) * ratio).toSize());
    picture->setDevicePixelRatio(ratio);
    picture->fill(Qt::transparent);
    {
        QPainter inPicture(picture.get());
        drawPlainText(inPicture);
    }
    painter.drawPixmap(0, 0, *picture);
    const qsizetype bytes = std::max<qsizetype>(1, qsizetype(picture->width()) * picture->height() * 4);
    keptLabelPictures().insert(key, picture.release(), bytes);
}

void KitLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        applyColour();
    }
}

void KitLabel::applyColour() {
    const QColor wanted = m_colour.resolve(palette());
    if (palette().color(QPalette::WindowText) == wanted) {
        return;
    }
    QPalette p = palette();
    p.setColor(QPalette::WindowText, wanted);
    p.setColor(QPalette::Text, wanted);
    setPalette(p);
}

} // namespace vantora
