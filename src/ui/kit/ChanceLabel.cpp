/*
 * Shows a search's ranking or chance as a small pill, a dash or a loading block. The look is
 * decided once, at construction, from the three inputs; the size hint and the painting both read
 * that stored result, and their measurements must agree. While loading, a child block does the
 * drawing instead.
 */
#include "ui/kit/ChanceLabel.h"

#include <QPainter>

#include "ui/kit/Palette.h"
#include "ui/kit/SkeletonBlock.h"
#include "ui/kit/SymbolGlyph.h"
#include "ui/kit/TextStyle.h"
#include "ui/kit/PlainText.h"

namespace vantora {

ChanceLook ChanceLook::of(std::optional<int> chance, std::optional<int> place, bool loading) {
    ChanceLook look;
    // A top 10 place outranks the chance. A place outside 1 to 10 is ignored, so place 12 with a
    // chance of 45 reads "Possible".
    if (place && *place >= 1 && *place <= 10) {
        look.kind = Kind::place;
        look.hue = Hue::accent;
        if (*place == 1) {
            look.title = QStringLiteral("#1");
            look.symbol = QStringLiteral("crown.fill");
            look.solid = true;
        } else if (*place <= 3) {
            // Places 2 and 3 land here; 4 to 10 get the checkmark and a tinted pill instead of a
            // solid one.
            look.title = QStringLiteral("Top 3");
            look.symbol = QStringLiteral("star.fill");
            look.solid = true;
        } else {
            look.title = QStringLiteral("Top 10");
            look.symbol = QStringLiteral("checkmark");
        }
        look.help = QStringLiteral("You rank #%1 for this search.").arg(*place);
        if (chance) {
            look.help += QStringLiteral(" Chance %1 of 100.").arg(*chance);
        }
        return look;
    }
    if (chance) {
        look.kind = Kind::band;
        // The lower bounds are inclusive: 60 is likely, 59 and 30 are possible, 29 is unlikely.
        if (*chance >= 60) {
            look.title = QStringLiteral("Likely");
            look.hue = Hue::success;
        } else if (*chance >= 30) {
            look.title = QStringLiteral("Possible");
            look.hue = Hue::warning;
        } else {
            look.title = QStringLiteral("Unlikely");
            look.hue = Hue::neutral;
        }
        look.help = QStringLiteral("Chance %1 of 100 of reaching the top 10 for this search, "
                                   "against the apps there today")
                        .arg(*chance);
        return look;
    }
    // Loading counts only when there is neither a top 10 place nor a chance, so a known result is
    // not hidden by a lookup still running.
    if (loading) {
        look.kind = Kind::loading;
        look.help = QString();
        return look;
    }
    look.title = QStringLiteral("\u2013");
    return look;
}

ChanceLabel::ChanceLabel(std::optional<int> chance, std::optional<int> place, bool loading,
                         QWidget* parent)
    : QWidget(parent)
    , m_look(ChanceLook::of(chance, place, loading)) {
    setToolTip(PlainText::toolTip(m_look.help));
    // The loading look has no title, so the state is put into words for screen readers.
    setAccessibleName(m_look.kind == ChanceLook::Kind::loading
                          ? QStringLiteral("Chance, looking it up")
                          : m_look.title);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (m_look.kind == ChanceLook::Kind::loading) {
        // The size hint depends on the look, which the initialiser list has already set by this
        // point.
        m_placeholder = new SkeletonBlock(sizeHint().width(), sizeHint().height(), 8, nullptr, this);
    }
}

QSize ChanceLabel::sizeHint() const {
    if (m_look.kind == ChanceLook::Kind::loading) {
        return loadingSize();
    }
    const QFontMetrics metrics(pixelFont(font(), 11, QFont::DemiBold));
    // The symbol takes 9 pixels and a gap of 3, and the pill has 8 of padding on each side. A
    // title 40 wide with a symbol therefore asks for 16 + 12 + 40 = 68.
    const int icon = m_look.symbol.isEmpty() ? 0 : 9 + 3;
    const int padding = m_look.kind == ChanceLook::Kind::none ? 0 : 16;
    return {padding + icon + metrics.horizontalAdvance(m_look.title), metrics.height() + 4};
}

void ChanceLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    if (m_look.kind == ChanceLook::Kind::loading) {
        // The shimmering block draws itself.
        return;
    }
    if (m_look.kind == ChanceLook::Kind::none) {
        painter.setPen(Palette::textTertiary().resolve(palette()));
        painter.drawText(box, Qt::AlignCenter, m_look.title);
        return;
    }
    // Only the accent places are solid; their white title needs the deeper accent fill.
    const QColor fill =
        (m_look.solid ? Palette::accentFill() : hueWash(m_look.hue)).resolve(palette());
    const QColor ink = (m_look.solid ? Palette::onSolid() : hueColor(m_look.hue)).resolve(palette());
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    // A radius of half the height makes the ends full half circles.
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    double x = 8;
    if (!m_look.symbol.isEmpty()) {
        paintSymbol(painter, m_look.symbol, QRectF(x, box.height() / 2 - 4.5, 9, 9), ink);
        // This step matches the 9 + 3 in sizeHint(). With the starting 8, the title begins at 20
        // and keeps 8 free on the right; changing one place without the other clips or shifts the
        // text.
        x += 12;
    }
    painter.setFont(pixelFont(font(), 11, QFont::DemiBold));
    painter.setPen(ink);
    painter.drawText(QRectF(x, 0, box.width() - x, box.height()), Qt::AlignVCenter | Qt::AlignLeft,
                     m_look.title);
}

} // namespace vantora
