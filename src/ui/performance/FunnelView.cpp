/*
 * Paints funnel stages from top to bottom, each bar followed by the note that leads to the next
 * one, in a widget fixed to its size hint. The constructor also joins the stages into one spoken
 * name. sizeHint() and paintEvent() walk the same list with the same height constants and have to
 * agree on the gaps, since the fixed size policy leaves no room to spare.
 */
#include "ui/performance/FunnelView.h"

#include <algorithm>

#include <QPainter>
#include <QPainterPath>

#include "platform/NumberFormats.h"
#include "ui/kit/SymbolGlyph.h"
#include "ui/kit/TextStyle.h"

namespace vantora {

namespace {

constexpr int funnelBarHeight = 26;
constexpr int funnelNoteHeight = 18;
constexpr int funnelSpacing = 6;
constexpr int funnelLabelGap = 10;
constexpr int funnelLabelWidth = 110;

} // namespace

FunnelView::FunnelView(QList<FunnelStage> stages, double maxWidth, QWidget* parent)
    : QWidget(parent)
    , m_stages(std::move(stages))
    , m_maxWidth(maxWidth) {
    // Each stage is read as its bar shows it, with the step to the next stage that the line
    // under the bar tells, so the funnel's verdict is not left to the eye.
    QStringList spoken;
    // A stage of 50 downloads without trials is read as "Downloaded 50, No trials in this period";
    // semicolons part the stages.
    for (const FunnelStage& stage : m_stages) {
        QString said = stage.label + QStringLiteral(" ") + formatCount(stage.value);
        if (stage.stepNote) {
            said += QStringLiteral(", ") + *stage.stepNote;
        }
        spoken.append(said);
    }
    setAccessibleName(spoken.join(QStringLiteral("; ")));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize FunnelView::sizeHint() const {
    int height = 0;
    int widest = int(m_maxWidth) + funnelLabelGap + funnelLabelWidth;
    // Notes are measured in the heavier weight, the one a warning note is drawn with, whatever
    // weight the stage itself uses.
    const QFontMetrics notes(pixelFont(font(), 12, QFont::DemiBold));
    for (const FunnelStage& stage : m_stages) {
        height += funnelBarHeight;
        if (stage.stepNote) {
            height += funnelSpacing + funnelNoteHeight;
            widest = std::max(widest, 8 + 16 + notes.horizontalAdvance(*stage.stepNote));
        }
    }
    // Gaps lie between stages, one fewer than there are bars. Three stages with notes on the first
    // two need 3 * 26 + 2 * (6 + 18) + 2 * 6 = 138 pixels, and the last painted bar ends at 138 as
    // well. The floor at zero keeps an empty list from counting -1 gaps.
    height += funnelSpacing * std::max<int>(0, int(m_stages.size()) - 1);
    return {widest, height};
}

void FunnelView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    qint64 largest = 0;
    // Bar widths are relative to the largest count, so it is found before drawing starts; if all
    // counts are zero, the bars take emptyBar.
    for (const FunnelStage& stage : m_stages) {
        largest = std::max(largest, stage.value);
    }
    const QFont countFont = pixelFont(font(), 14, QFont::Bold);
    double y = 0;
    for (const FunnelStage& stage : m_stages) {
        const double width = FunnelStages::barWidth(stage.value, largest, m_maxWidth);
        const QRectF bar(0, y, width, funnelBarHeight);
        QPainterPath shape;
        shape.addRoundedRect(bar, 6, 6);
        painter.fillPath(shape, stage.color.resolve(palette()));
        if (stage.outline) {
            QPen pen(stage.outline->resolve(palette()), 1.5);
            painter.setPen(pen);
            // The rectangle is inset by half the 1.5 pixel pen, which keeps the stroke inside the
            // bar instead of spilling past the widget's edge.
            painter.drawRoundedRect(bar.adjusted(0.75, 0.75, -0.75, -0.75), 6, 6);
        }
        painter.setFont(countFont);
        painter.setPen(stage.ink.resolve(palette()));
        painter.drawText(bar.adjusted(10, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                         formatCount(stage.value));
        painter.setFont(pixelFont(font(), 12, stage.outline ? QFont::DemiBold : QFont::Normal));
        painter.setPen(stage.labelTint.resolve(palette()));
        painter.drawText(QRectF(width + funnelLabelGap, y, funnelLabelWidth + m_maxWidth,
                                funnelBarHeight),
                         Qt::AlignVCenter | Qt::AlignLeft, stage.label);
        y += funnelBarHeight;
        if (stage.stepNote) {
            y += funnelSpacing;
            const QColor ink = (stage.noteIsWarning ? hueColor(Hue::warning) : hueColor(Hue::neutral))
                                   .resolve(palette());
            paintSymbol(painter, QStringLiteral("arrow.down"), QRectF(8, y + 4, 10, 10), ink);
            painter.setFont(pixelFont(font(), 12, stage.noteIsWarning ? QFont::DemiBold : QFont::Normal));
            painter.setPen(ink);
            // this->width() is the widget's width; the local width above is that of the bar.
            painter.drawText(QRectF(8 + 16, y, double(this->width()), funnelNoteHeight),
                             Qt::AlignVCenter | Qt::AlignLeft, *stage.stepNote);
            y += funnelNoteHeight;
        }
        y += funnelSpacing;
    }
}

} // namespace vantora
