/*
 * Paints a still skeleton card of labelled wells holding tinted bars, with a glowing round badge
 * over its top right corner. One static table of blocks feeds both sizeHint and paintEvent. The
 * two repeat the same vertical arithmetic, so a spacing changed in one has to change in the other,
 * or the card no longer ends where its content does.
 */
#include "ui/plan/GhostFields.h"

#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include "ui/kit/AccessibilityHidden.h"
#include "ui/kit/Hue.h"
#include "ui/kit/Palette.h"
#include "ui/kit/SymbolGlyph.h"
#include "ui/kit/TextStyle.h"

namespace vantora {

namespace {

// Each inner list of rows is a line of bars, and each number is a bar's share of 210 pixels, so
// 0.45 draws a bar 94.5 pixels wide.
struct GhostFieldBlock {
    QString label;
    int limit;
    QList<QList<double>> rows;
    bool highlighted;
};

const QList<GhostFieldBlock>& ghostFieldBlocks() {
    static const QList<GhostFieldBlock> blocks{
        {QStringLiteral("Title"), 30, {{0.45, 0.32}}, true},
        {QStringLiteral("Subtitle"), 30, {{0.28, 0.2, 0.2}}, false},
        {QStringLiteral("Keyword field"), 100, {{0.18, 0.12, 0.26, 0.2, 0.14}, {0.2, 0.14, 0.22, 0.16}},
         false},
    };
    return blocks;
}

constexpr double ghostWidth = 292;
constexpr double ghostBadge = 10;
// The badge's glow reaches this far past the badge; the margin keeps it unclipped and the card
// centred.
constexpr double ghostGlow = 4;
constexpr double ghostMargin = ghostBadge + ghostGlow;

double ghostBlockHeight(const GhostFieldBlock& block) {
    return 14 + 4 + 9 + block.rows.size() * 6 + (block.rows.size() - 1) * 6 + 9;
}

} // namespace

GhostFields::GhostFields(QWidget* parent)
    : QWidget(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A picture of the fields to come, not fields: it has nothing to tell.
    hideFromAccessibility(*this);
}

// The blocks come to 42 + 42 + 54 = 138; with 16 of padding above and below and two gaps of 12 the
// card is 194 high. The margin is added once in height, for the badge at the top, so the hint is
// 320 by 208.
QSize GhostFields::sizeHint() const {
    double height = 16 * 2;
    for (const GhostFieldBlock& block : ghostFieldBlocks()) {
        height += ghostBlockHeight(block);
    }
    height += 12 * (ghostFieldBlocks().size() - 1);
    return {int(ghostWidth + 2 * ghostMargin), int(height + ghostMargin)};
}

void GhostFields::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& colours = palette();
    const QRectF card(ghostMargin, ghostMargin, ghostWidth, height() - ghostMargin);
    QPainterPath cardShape;
    cardShape.addRoundedRect(card, 14, 14);
    painter.fillPath(cardShape, Palette::surface().resolve(colours));
    painter.setPen(QPen(Palette::stroke().resolve(colours), 1));
    painter.drawPath(cardShape);

    double y = card.top() + 16;
    const QColor highlight = Palette::accentSelection().resolve(colours);
    const QColor skeleton = Palette::placeholder().resolve(colours);
    for (const GhostFieldBlock& block : ghostFieldBlocks()) {
        const double left = card.left() + 16;
        const double right = card.right() - 16;
        painter.setFont(pixelFont(font(), 11, QFont::DemiBold));
        painter.setPen(hueColor(Hue::neutral).resolve(colours));
        painter.drawText(QRectF(left, y, right - left, 14), Qt::AlignLeft | Qt::AlignVCenter,
                         block.label);
        painter.setFont(pixelFont(font(), 11, QFont::Normal));
        painter.setPen(Palette::textTertiary().resolve(colours));
        painter.drawText(QRectF(left, y, right - left, 14), Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(block.limit));
        y += 18;
        const double wellHeight = 9 + block.rows.size() * 6 + (block.rows.size() - 1) * 6 + 9;
        QPainterPath well;
        well.addRoundedRect(QRectF(left, y, right - left, wellHeight), 7, 7);
        painter.fillPath(well, Palette::well().resolve(colours));
        painter.setPen(QPen(Palette::stroke().resolve(colours), 1));
        painter.drawPath(well);
        double barY = y + 9;
        for (const QList<double>& row : block.rows) {
            // The widest row, five bars summing to 0.9, takes 189 plus four gaps of 4, or 205 of
            // the 244 pixels between the well's insets.
            double x = left + 8;
            for (const double fraction : row) {
                QPainterPath bar;
                bar.addRoundedRect(QRectF(x, barY, fraction * 210, 6), 3, 3);
                painter.fillPath(bar, block.highlighted ? highlight : skeleton);
                x += fraction * 210 + 4;
            }
            barY += 12;
        }
        y += wellHeight + 12;
    }

    // The badge reaches 10 pixels past the card's top and right edges, and its glow then ends
    // exactly at the widget's right edge.
    const QRectF badge(card.right() - 26 + ghostBadge, card.top() - ghostBadge, 26, 26);
    const QColor accent = hueSolid(Hue::accent).resolve(colours);
    // The badge glows in its own colour, 2 pixels down, fading out over 4.
    const QPointF glowCentre = badge.center() + QPointF(0, 2);
    const double glowRadius = badge.width() / 2 + ghostGlow;
    QRadialGradient glow(glowCentre, glowRadius);
    QColor glowColour = accent;
    glowColour.setAlphaF(0.35F);
    // With a radius of 17 this stop falls at 13 / 17 - 0.1, about 0.66, so the full-strength part
    // lies almost entirely behind the badge and mainly the fade shows.
    glow.setColorAt(badge.width() / 2 / glowRadius - 0.1, glowColour);
    glowColour.setAlphaF(0);
    glow.setColorAt(1, glowColour);
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(glowCentre, glowRadius, glowRadius);
    painter.setBrush(accent);
    painter.drawEllipse(badge);
    paintSymbol(painter, QStringLiteral("sparkles"), badge.adjusted(7, 7, -7, -7),
                Palette::onSolid().resolve(palette()));
}

} // namespace vantora
