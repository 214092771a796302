/*
 * Measures and paints a flag, a name and a chevron side by side, without child widgets. The size
 * hint and the painting add up the same widths and gaps, so a change to one has to be made in the
 * other. When the widget is narrower than its hint, the name alone gives way and is elided.
 */
#include "ui/shell/StorefrontButtonLabel.h"

#include <QPainter>

#include "app/SidebarTexts.h"
#include "model/Storefront.h"
#include "ui/kit/Palette.h"
#include "ui/kit/TextStyle.h"
#include "ui/kit/SymbolProvider.h"

namespace vantora {

namespace {

constexpr int storefrontLabelSpacing = 6;
constexpr int storefrontChevron = 10;

QFont storefrontNameFont() {
    return pixelFont(textStyleFont(TextStyle::body), 13, QFont::Medium);
}

} // namespace

StorefrontButtonLabel::StorefrontButtonLabel(const QString& code, const QString& name,
                                             bool compact, QWidget* parent)
    : QWidget(parent)
    , m_flag(flagEmoji(code))
    , m_name(name)
    , m_compact(compact) {
    setAccessibleName(SidebarTexts::storefrontAccessibleName(name));
    // Mouse events pass through to the widget underneath, so the label doesn't swallow its
    // button's clicks.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize StorefrontButtonLabel::sizeHint() const {
    int width = storefrontChevron;
    if (!m_flag.isEmpty()) {
        width += fontMetrics().horizontalAdvance(m_flag) + storefrontLabelSpacing;
    }
    if (!m_compact) {
        width += QFontMetrics(storefrontNameFont()).horizontalAdvance(m_name) +
                 storefrontLabelSpacing;
    }
    return {width, 20};
}

void StorefrontButtonLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    int x = 0;
    if (!m_flag.isEmpty()) {
        painter.setPen(Palette::textPrimary().resolve(palette()));
        // The flag is measured and drawn in the widget's own font, so it has to come before the
        // painter switches to the name's font.
        const int flagWidth = fontMetrics().horizontalAdvance(m_flag);
        painter.drawText(QRect(x, 0, flagWidth, height()), Qt::AlignVCenter, m_flag);
        x += flagWidth + storefrontLabelSpacing;
    }
    if (!m_compact) {
        const QFont font = storefrontNameFont();
        painter.setFont(font);
        painter.setPen(Palette::textPrimary().resolve(palette()));
        // Holds back the chevron and the gap before it: 100 wide without a flag leaves 84 for the
        // name.
        const int room = width() - x - storefrontChevron - storefrontLabelSpacing;
        painter.drawText(QRect(x, 0, room, height()), Qt::AlignVCenter,
                         QFontMetrics(font).elidedText(m_name, Qt::ElideRight, room));
        // The chevron follows the name's end rather than the right edge. With a room of 84, a name
        // 120 wide is elided and the chevron starts at 90; a name 50 wide puts it at 56.
        x += std::min(room, QFontMetrics(font).horizontalAdvance(m_name)) + storefrontLabelSpacing;
    }
    SymbolProvider::paint(painter,
                        QRectF(x, (height() - storefrontChevron) / 2.0, storefrontChevron,
                               storefrontChevron),
                        QStringLiteral("chevron.up.chevron.down"),
                        Palette::textTertiary().resolve(palette()));
}

} // namespace vantora
