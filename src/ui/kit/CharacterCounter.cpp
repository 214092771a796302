/*
 * Shows a count against its limit as a right-aligned figure and rolls the old figure out when the
 * count changes. The free functions turn the two numbers into text, colour and spoken words, and
 * painting asks them afresh, so the widget keeps only the numbers, the text that is leaving and
 * the progress of the roll. A new count starts the roll while a new limit changes the figure in
 * place, and both end in refresh().
 */
#include "ui/kit/CharacterCounter.h"

#include <QFontMetrics>
#include <QPainter>
#include <QVariantAnimation>

#include "ui/kit/Hue.h"
#include "ui/kit/Motion.h"
#include "ui/kit/Palette.h"
#include "ui/kit/TextStyle.h"

namespace vantora {
namespace {

QFont counterFont(const QFont& base) {
    return pixelFont(base, 12, QFont::Medium);
}

} // namespace

QString characterCounterText(qint64 count, qint64 limit) {
    return QString::number(count) + u'/' + QString::number(limit);
}

DynamicColor characterCounterColour(qint64 count, qint64 limit) {
    if (count > limit) {
        return hueColor(Hue::danger);
    }
    // With a limit of 30 green starts at 27, since 0.9 * 30 is 27; a count equal to the limit is
    // still green.
    if (double(count) >= 0.9 * double(limit)) {
        return hueColor(Hue::success);
    }
    return Palette::textSecondary();
}

QString characterCounterAccessibleText(qint64 count, qint64 limit) {
    QString text = QStringLiteral("%1 of %2 characters").arg(count).arg(limit);
    if (count > limit) {
        // Both fit 64 bits, but their difference may not: saturate rather than wrap.
        qint64 over = 0;
        if (qSubOverflow(count, limit, &over)) {
            over = std::numeric_limits<qint64>::max();
        }
        text += QStringLiteral(", %1 over the limit").arg(over);
    }
    return text;
}

CharacterCounter::CharacterCounter(qint64 count, qint64 limit, QWidget* parent)
    : QWidget(parent)
    , m_count(count)
    , m_limit(limit)
    , m_roll(new QVariantAnimation(this)) {
    connect(m_roll, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_progress = value.toDouble();
        update();
    });
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // m_hint starts as an invalid size, so this first call records the real one.
    refresh();
}

void CharacterCounter::setCount(qint64 count) {
    if (count == m_count) {
        return;
    }
    // Taken before m_count changes, because text() is built from it.
    m_previousText = text();
    m_count = count;
    m_roll->stop();
    if (m_reduceMotion) {
        // At 1 the paint skips the old figure and draws the new one in its place.
        m_progress = 1;
    } else {
        runMotion(*m_roll, 0.0, 1.0, Motion::forStateChange(false));
    }
    refresh();
}

void CharacterCounter::setLimit(qint64 limit) {
    m_limit = limit;
    refresh();
}

bool CharacterCounter::rolling() const {
    return m_roll->state() == QAbstractAnimation::Running;
}

void CharacterCounter::refresh() {
    setAccessibleName(characterCounterAccessibleText(m_count, m_limit));
    // Most counts keep the width of the last: the row around is laid out again only when the
    // counter grows or shrinks, not on every keystroke.
    const QSize hint = sizeHint();
    if (hint != m_hint) {
        m_hint = hint;
        updateGeometry();
    }
    update();
}

QSize CharacterCounter::sizeHint() const {
    const QFontMetrics metrics(counterFont(font()));
    return {metrics.horizontalAdvance(text()) + 2, metrics.height()};
}

void CharacterCounter::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(counterFont(font()));
    const QColor colour = characterCounterColour(m_count, m_limit).resolve(palette());
    // In a height of 20 at progress 0.25 the shift is 15: the new figure stands 15 pixels low and
    // the old one 5 pixels high, so the two stay exactly one height apart.
    const double shift = height() * (1.0 - std::clamp(m_progress, 0.0, 1.5));
    painter.setPen(colour);
    if (m_progress < 1 && !m_previousText.isEmpty()) {
        // The old figure leaves upwards as the new one comes in from below.
        painter.setOpacity(std::clamp(1.0 - m_progress, 0.0, 1.0));
        painter.drawText(rect().translated(0, int(shift - height())), Qt::AlignRight | Qt::AlignVCenter,
                         m_previousText);
        painter.setOpacity(std::clamp(m_progress, 0.0, 1.0));
    }
    painter.drawText(rect().translated(0, int(m_progress < 1 ? shift : 0)),
                     Qt::AlignRight | Qt::AlignVCenter, text());
}

} // namespace vantora
