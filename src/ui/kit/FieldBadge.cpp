/*
 * Turns a badge's kind into texts, a symbol and colours, and draws them as a capsule with a small
 * mark before the text. fieldBadgeLook makes that choice once, when the view is constructed, and
 * the view keeps only the result. sizeHint and paintEvent work from the same look, font and
 * spacing, so a gap changed in one has to be changed in the other.
 */
#include "ui/kit/FieldBadge.h"

#include <QFontMetricsF>
#include <QPainter>

#include "ui/kit/Hue.h"
#include "ui/kit/Palette.h"
#include "ui/kit/SurfacePainting.h"
#include "ui/kit/SymbolGlyph.h"
#include "ui/kit/TextStyle.h"
#include "ui/kit/PlainText.h"

namespace vantora {
namespace {

QFont badgeFont(const QFont& base) {
    return pixelFont(base, 11, QFont::Medium);
}

constexpr double iconSize = 10;
constexpr double dotSize = 6;

} // namespace

FieldBadgeLook fieldBadgeLook(const FieldBadge& badge) {
    switch (badge.kind) {
    case FieldBadge::Kind::live:
        return {QStringLiteral("Live"), QString(), hueColor(Hue::success), hueWash(Hue::success),
                QStringLiteral("Read from App Store Connect")};
    case FieldBadge::Kind::typedByYou:
        return {QStringLiteral("Typed by you"), QStringLiteral("pencil"), Palette::textSecondary(),
                Palette::neutralWash(),
                QStringLiteral("Typed into Vantora, because the app was added by link")};
    case FieldBadge::Kind::applied:
        return {QStringLiteral("Applied"), QStringLiteral("checkmark"), hueColor(Hue::accent),
                Palette::accentWash(),
                QStringLiteral(
                    "Applied in Vantora. Review and Publish writes it to App Store Connect")};
    // Leaves the switch for the return below it, the one place that reads version.
    case FieldBadge::Kind::inVersion:
        break;
    }
    return {QStringLiteral("In ") + badge.version, QStringLiteral("clock"), hueColor(Hue::accent),
            Palette::accentWash(),
            QStringLiteral("Written to version ") + badge.version +
                QStringLiteral(" in App Store Connect. It goes live when Apple releases the "
                               "version")};
}

FieldBadgeView::FieldBadgeView(FieldBadge badge, QWidget* parent)
    : QWidget(parent)
    , m_look(fieldBadgeLook(badge)) {
    // Fixed in both directions, so a layout neither stretches nor squeezes the capsule.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setToolTip(PlainText::toolTip(m_look.help));
    setAccessibleName(m_look.text);
}

QSize FieldBadgeView::sizeHint() const {
    const QFontMetricsF metrics(badgeFont(font()));
    const double mark = m_look.symbol.isEmpty() ? dotSize : iconSize;
    // Text 40 wide makes 8 + 6 + 4 + 40 + 8 = 66 with the dot, or 70 with a symbol.
    const double width = 8 + mark + 4 + metrics.horizontalAdvance(m_look.text) + 8;
    const double height = std::max(metrics.height(), iconSize) + 4;
    return {int(std::ceil(width)), int(std::ceil(height))};
}

void FieldBadgeView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Looked up on each paint, so the colours follow a palette that has turned dark or light.
    const bool dark = isDarkPalette(palette());
    const QRectF capsule = rect();
    fillRounded(painter, capsule, capsule.height() / 2, m_look.fill.resolve(dark));
    const QColor foreground = m_look.foreground.resolve(dark);
    double x = 8;
    const double middle = capsule.center().y();
    // In a capsule 18 high the middle is 9, so the dot spans 6 to 12 and a symbol 4 to 14.
    if (m_look.symbol.isEmpty()) {
        fillRounded(painter, QRectF(x, middle - dotSize / 2, dotSize, dotSize), dotSize / 2,
                    Palette::success().resolve(dark));
        x += dotSize;
    } else {
        paintSymbol(painter, m_look.symbol, QRectF(x, middle - iconSize / 2, iconSize, iconSize),
                    foreground);
        x += iconSize;
    }
    // The text starts at 18 after the dot, or at 22 after a symbol.
    x += 4;
    painter.setFont(badgeFont(font()));
    painter.setPen(foreground);
    painter.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft,
                     m_look.text);
}

} // namespace vantora
