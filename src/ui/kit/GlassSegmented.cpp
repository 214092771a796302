/*
 * A bar of choices drawn as a capsule track with a highlight that slides to the chosen segment.
 * The bar paints the track and the highlight, and its child buttons paint only their focus ring
 * and text over them. A click runs through setSelection, which updates the buttons and starts the
 * slide, and then reaches listeners as picked. The highlight is worked out from the selection and
 * the buttons' geometry on each paint, not stored.
 */
#include "ui/kit/GlassSegmented.h"

#include <cmath>
#include <utility>

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>

#include "platform/MotionPreference.h"
#include "ui/kit/ButtonAccessible.h"
#include "ui/kit/Hue.h"
#include "ui/kit/KitPaint.h"
#include "ui/kit/Motion.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PlainText.h"
#include "ui/kit/ReturnPress.h"
#include "ui/kit/SurfacePainting.h"
#include "ui/kit/TextStyle.h"

namespace vantora {
namespace {

constexpr int trackPadding = 2;
constexpr int segmentSpacing = 2;
constexpr int itemGap = 5;
constexpr int sidePadding = 12;
constexpr int verticalPadding = 4;

QFont segmentFont(const QFont& base, bool selected) {
    return pixelFont(base, 12, selected ? QFont::DemiBold : QFont::Medium);
}

// One segment: prefix, title and count, elided to the width it gets. The parent paints the
// track and the highlight behind it.
class SegmentButton : public QAbstractButton {
public:
    SegmentButton(GlassSegmented::Segment segment, QWidget* parent)
        : QAbstractButton(parent),
          m_segment(std::move(segment)) {
        setCheckable(true);
        // The bar sets the checks itself in setSelection, so it can also leave no segment chosen
        // at all.
        setAutoExclusive(false);
        setFocusPolicy(Qt::StrongFocus);
        setText(m_segment.title);
        setAccessibleName(GlassSegmented::accessibleNameFor(m_segment));
        setToolTip(PlainText::toolTip(m_segment.help));
    }

    // Measured in the heavier font whether chosen or not, so the segment keeps its width when the
    // selection moves. A title 40 wide with a count 10 wide asks for 40 + 5 + 10 + 24 = 79.
    double naturalWidth() const {
        const QFontMetricsF strong(segmentFont(font(), true));
        double w = strong.horizontalAdvance(m_segment.title);
        if (!m_segment.prefix.isEmpty()) {
            w += QFontMetricsF(segmentFont(font(), false)).horizontalAdvance(m_segment.prefix) +
                 itemGap;
        }
        if (m_segment.count) {
            w += itemGap + strong.horizontalAdvance(QString::number(*m_segment.count));
        }
        return std::ceil(w) + 2 * sidePadding;
    }

    QSize sizeHint() const override {
        const QFontMetricsF metrics(segmentFont(font(), true));
        return {static_cast<int>(naturalWidth()),
                static_cast<int>(std::ceil(metrics.height())) + 2 * verticalPadding};
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (!pressOnReturn(*this, *event)) {
            QAbstractButton::keyPressEvent(event);
        }
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPalette& pal = palette();
        const QFont titleFont = segmentFont(font(), isChecked());
        const QFont plainFont = segmentFont(font(), false);
        const QFontMetricsF titleMetrics(titleFont);
        const QFontMetricsF plainMetrics(plainFont);
        const QString count = m_segment.count ? QString::number(*m_segment.count) : QString();
        double content = titleMetrics.horizontalAdvance(m_segment.title);
        if (!m_segment.prefix.isEmpty()) {
            content += plainMetrics.horizontalAdvance(m_segment.prefix) + itemGap;
        }
        if (!count.isEmpty()) {
            content += itemGap + plainMetrics.horizontalAdvance(count);
        }
        const double room = width() - 2.0 * sidePadding;
        // Centred while it fits: at a width of 100 the room is 76, and content 40 wide starts at
        // 12 + 18 = 30. Wider content starts at the side padding.
        double x = sidePadding + std::max(0.0, (room - content) / 2);
        if (hasFocus()) {
            painter.setPen(QPen(Palette::focusIndicator().resolve(pal), 2));
            painter.drawPath(KitPaint::capsule(QRectF(rect()).adjusted(1, 1, -1, -1)));
        }
        const QRectF line(0, 0, width(), height());
        if (!m_segment.prefix.isEmpty()) {
            painter.setFont(plainFont);
            painter.setPen(Palette::textPrimary().resolve(pal));
            painter.drawText(line.adjusted(x, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                             m_segment.prefix);
            x += plainMetrics.horizontalAdvance(m_segment.prefix) + itemGap;
        }
        const double countWidth =
            count.isEmpty() ? 0 : itemGap + plainMetrics.horizontalAdvance(count);
        // Only the title gives way; the prefix and count keep their full widths. With no prefix, a
        // width of 100, a count taking 15 and content too wide to centre, the title gets 100 - 12
        // - 12 - 15 = 61.
        const double titleRoom = std::max(0.0, width() - sidePadding - x - countWidth);
        const QString title =
            titleMetrics.elidedText(m_segment.title, Qt::ElideRight, titleRoom);
        painter.setFont(titleFont);
        painter.setPen(Palette::textPrimary().resolve(pal));
        painter.drawText(line.adjusted(x, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, title);
        // Advances by the elided title, so the count follows the ellipsis directly.
        x += titleMetrics.horizontalAdvance(title);
        if (!count.isEmpty()) {
            painter.setFont(plainFont);
            painter.setPen(hueSolid(Hue::neutral).resolve(pal));
            painter.drawText(line.adjusted(x + itemGap, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                             count);
        }
    }

private:
    GlassSegmented::Segment m_segment;
};

} // namespace

GlassSegmented::GlassSegmented(QList<Segment> segments, bool fillsWidth, QWidget* parent)
    : QWidget(parent),
      m_segments(std::move(segments)),
      m_fillsWidth(fillsWidth) {
    setSizePolicy(fillsWidth ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    for (const Segment& segment : m_segments) {
        auto* button = new SegmentButton(segment, this);
        // Read out as a button in a set of choices, the chosen one selected, as the choice
        // bars of the system are.
        setAccessibleSelected(*button, false);
        connect(button, &QAbstractButton::clicked, this, [this, value = segment.value] {
            // The click has already toggled the button, so choosing the current segment again
            // would leave it unchecked; this sets every check anew. It also comes before the
            // signal, so listeners find the new selection in place.
            setSelection(value, true);
            emit picked(value);
        });
        // m_buttons and m_segments share their indices, which selectedIndex and setSelection count
        // on.
        m_buttons.append(button);
    }
    connect(&m_slide, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

QString GlassSegmented::accessibleNameFor(const Segment& segment) {
    return segment.count ? segment.title + QStringLiteral(", ") + QString::number(*segment.count)
                         : segment.title;
}

// The first match wins when two segments hold equal values; -1 means that the selection matches
// none.
int GlassSegmented::selectedIndex() const {
    for (qsizetype i = 0; i < m_segments.size(); ++i) {
        if (m_segments[i].value == m_selection) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void GlassSegmented::setSelection(const QVariant& value, bool animated) {
    // Taken before the selection changes, since highlightRect depends on it. In the middle of a
    // slide it gives the place in between, so a new slide starts there without a jump.
    const QRectF before = highlightRect();
    m_selection = value;
    const int selected = selectedIndex();
    for (qsizetype i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i]->setChecked(i == selected);
        setAccessibleSelected(*m_buttons[i], i == selected);
    }
    // With no highlight shown before there is nothing to slide from, so the new one simply
    // appears. This method emits no picked; that is left to clicks.
    if (animated && !before.isEmpty() && selected >= 0) {
        const MotionToken& token =
            Motion::forStateChange(m_motion != nullptr && m_motion->reduced());
        m_highlightFrom = before;
        runMotion(m_slide, 0.0, 1.0, token);
    }
    update();
}

QRectF GlassSegmented::highlightRect() const {
    const int selected = selectedIndex();
    if (selected < 0) {
        return {};
    }
    // Read afresh from the button, so a resize during a slide moves its end as well. Halfway from
    // x 2 to x 82 the highlight sits at 42.
    const QRectF target = QRectF(m_buttons[selected]->geometry());
    if (m_slide.state() != QAbstractAnimation::Running || m_highlightFrom.isEmpty()) {
        return target;
    }
    const double t = m_slide.currentValue().toDouble();
    const auto lerp = [t](double a, double b) { return a + (b - a) * t; };
    return {lerp(m_highlightFrom.x(), target.x()), lerp(m_highlightFrom.y(), target.y()),
            lerp(m_highlightFrom.width(), target.width()),
            lerp(m_highlightFrom.height(), target.height())};
}

QSize GlassSegmented::sizeHint() const {
    int w = 2 * trackPadding;
    int h = 0;
    for (qsizetype i = 0; i < m_buttons.size(); ++i) {
        const QSize hint = m_buttons[i]->sizeHint();
        // Two segments 60 and 70 wide give 4 + 60 + 2 + 70 = 136.
        w += hint.width() + (i > 0 ? segmentSpacing : 0);
        h = std::max(h, hint.height());
    }
    return {w, h + 2 * trackPadding};
}

// A bar that fills its width may be squeezed below its titles, which then elide; otherwise the
// natural size is the least.
QSize GlassSegmented::minimumSizeHint() const {
    return m_fillsWidth ? QSize(2 * trackPadding, sizeHint().height()) : sizeHint();
}

void GlassSegmented::layoutSegments() {
    const int n = static_cast<int>(m_buttons.size());
    if (n == 0) {
        return;
    }
    const int rowHeight = height() - 2 * trackPadding;
    const double share =
        (width() - 2.0 * trackPadding - segmentSpacing * (n - 1.0)) / static_cast<double>(n);
    // Kept as a fraction, so rounding does not add up: three equal segments across 304 are 98.67
    // wide and start at 2, 102.67 and 203.33 before rounding.
    double x = trackPadding;
    for (QAbstractButton* button : m_buttons) {
        const double w = m_fillsWidth ? share : button->sizeHint().width();
        button->setGeometry(QRectF(x, trackPadding, w, rowHeight).toRect());
        x += w + segmentSpacing;
    }
}

void GlassSegmented::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutSegments();
}

void GlassSegmented::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // The hints are measured in the font, so the surrounding layout has to ask for them again.
        updateGeometry();
    }
}

void GlassSegmented::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    painter.fillPath(KitPaint::capsule(QRectF(rect())), Palette::controlFill().resolve(pal));
    // Empty when nothing is chosen: the track is then all there is to paint.
    const QRectF highlight = highlightRect();
    if (highlight.isEmpty()) {
        return;
    }
    const bool dark = KitPaint::isDark(this);
    // The raised capsule casts a soft shadow a point down, in either scheme.
    paintShadow(painter, highlight, highlight.height() / 2, ShadowLayer{0.12, 1.5, QPointF(0, 1)});
    painter.fillPath(KitPaint::capsule(highlight),
                     (dark ? Palette::controlFillActive() : Palette::surface()).resolve(pal));
    if (!dark) {
        painter.setPen(QPen(Palette::segmentEdge().resolve(pal), 0.5));
        // Inset by half the pen's width, so the hairline stays inside the capsule.
        painter.drawPath(KitPaint::capsule(highlight.adjusted(0.25, 0.25, -0.25, -0.25)));
    }
}

} // namespace vantora
