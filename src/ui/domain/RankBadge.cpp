/*
 * Draws a rank as text on a rounded tag and animates the step from one rank to the next. The
 * members hold the new state from the moment setRank is called, while m_leavingText and
 * m_leavingLook keep the old one for as long as the transition runs. Each animation tick only asks
 * for a repaint; paintEvent reads the current progress and mixes old and new itself. When the
 * transition finishes, the leaving values are dropped and the badge is drawn plainly.
 */
#include "ui/domain/RankBadge.h"

#include <algorithm>

#include <QPainter>

#include "ui/kit/Motion.h"
#include "ui/kit/Palette.h"
#include "ui/kit/TextStyle.h"
#include "ui/kit/PlainText.h"
#include "ui/domain/RankTexts.h"

namespace vantora {
namespace {

QColor rankBadgeBlend(const QColor& from, const QColor& to, double progress) {
    // Linear per channel, alpha included: from 0.2 to 0.6 at progress 0.5 gives 0.4. The progress
    // is not limited here, so the caller clamps it to keep the channels in range.
    const auto mix = [progress](double a, double b) { return a + (b - a) * progress; };
    return QColor::fromRgbF(float(mix(from.redF(), to.redF())), float(mix(from.greenF(), to.greenF())),
                            float(mix(from.blueF(), to.blueF())),
                            float(mix(from.alphaF(), to.alphaF())));
}

} // namespace

RankBadge::RankBadge(std::optional<qint64> rank, bool checked, bool quietUnranked, QWidget* parent)
    : QWidget(parent)
    , m_rank(RankTexts::place(rank))
    , m_checked(checked)
    , m_quiet(quietUnranked)
    , m_text(RankTexts::badgeText(rank, checked)) {
    setToolTip(PlainText::toolTip(RankTexts::badgeHelp(rank, checked)));
    setAccessibleName(RankTexts::badgeSpoken(rank, checked));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&m_transition, &QVariantAnimation::valueChanged, this, [this] { update(); });
    connect(&m_transition, &QVariantAnimation::finished, this, [this] {
        m_leavingText.reset();
        m_leavingLook.reset();
        update();
    });
}

void RankBadge::setRank(std::optional<qint64> rank, bool checked, bool reduceMotion) {
    const std::optional<qint64> place = RankTexts::place(rank);
    // Compares the place rather than the raw rank, since that is what m_rank holds. An equal state
    // returns before the leaving values are touched, so a running transition goes on undisturbed.
    if (place == m_rank && checked == m_checked) {
        return;
    }
    // Text and look must be taken before the members below change, because look() derives the
    // colours from m_rank and m_checked.
    m_leavingText = m_text;
    m_leavingLook = look();
    m_rank = place;
    m_checked = checked;
    m_text = RankTexts::badgeText(rank, checked);
    // Equal texts do not roll: if only the colours differ, the text stays in place while they
    // blend.
    m_rolls = !reduceMotion && m_text != *m_leavingText;
    setToolTip(PlainText::toolTip(RankTexts::badgeHelp(rank, checked)));
    setAccessibleName(RankTexts::badgeSpoken(rank, checked));
    updateGeometry();
    runMotion(m_transition, 0, 1, Motion::forStateChange(reduceMotion));
}

QFont RankBadge::badgeFont() const {
    // Only a badge without a rank that was made quiet gets the lighter weight; sizeHint measures
    // with this same font, so the room matches what is painted.
    const bool regular = !m_rank && m_quiet;
    return pixelFont(font(), 12, regular ? QFont::Normal : QFont::DemiBold);
}

RankBadge::Look RankBadge::look() const {
    Look shown{Palette::textTertiary().resolve(palette()), std::nullopt};
    if (m_rank && m_checked) {
        const Hue hue = RankTexts::band(m_rank)->hue;
        shown.ink = hueColor(hue).resolve(palette());
        shown.fill = hueWash(hue).resolve(palette());
    } else if (!m_rank && m_checked && !m_quiet) {
        shown.fill = hueWash(Hue::neutral).resolve(palette());
    }
    return shown;
}

QSize RankBadge::sizeHint() const {
    const QFontMetrics metrics(badgeFont());
    return {metrics.horizontalAdvance(m_text) + 14, metrics.height() + 4};
}

void RankBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Without a running animation the progress counts as 1, which skips the blending and the
    // rolling below.
    const double at = isChanging() ? m_transition.currentValue().toDouble() : 1.0;
    Look shown = look();
    if (m_leavingLook && at < 1) {
        // A missing fill passes over as the same colour, fully clear.
        const auto clear = [](const std::optional<QColor>& fill, const std::optional<QColor>& other) {
            if (fill) {
                return *fill;
            }
            // Borrowing the other side's colour at alpha 0 means that only the opacity changes
            // during the blend, with no drift through an unrelated colour.
            QColor none = other.value_or(Qt::transparent);
            none.setAlpha(0);
            return none;
        };
        const double eased = std::clamp(at, 0.0, 1.0);
        if (shown.fill || m_leavingLook->fill) {
            shown.fill = rankBadgeBlend(clear(m_leavingLook->fill, shown.fill),
                                        clear(shown.fill, m_leavingLook->fill), eased);
        }
        shown.ink = rankBadgeBlend(m_leavingLook->ink, shown.ink, eased);
    }
    if (shown.fill) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(*shown.fill);
        painter.drawRoundedRect(QRectF(rect()), 6, 6);
    }
    painter.setClipRect(rect());
    painter.setFont(badgeFont());
    painter.setPen(shown.ink);
    if (m_rolls && m_leavingText && at < 1) {
        // Counting down: the old text leaves downwards and the new one arrives from above.
        const double travel = height() * 0.6;
        // With a height of 20 the travel is 12: at progress 0.25 the old text sits 3 pixels down
        // at opacity 0.75, and the new one 9 pixels up at opacity 0.25.
        painter.setOpacity(std::clamp(1 - at, 0.0, 1.0));
        painter.drawText(QRectF(rect()).translated(0, travel * at), Qt::AlignCenter, *m_leavingText);
        painter.setOpacity(std::clamp(at, 0.0, 1.0));
        painter.drawText(QRectF(rect()).translated(0, -travel * (1 - at)), Qt::AlignCenter, m_text);
        return;
    }
    painter.drawText(rect(), Qt::AlignCenter, m_text);
}

} // namespace vantora
