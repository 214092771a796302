/*
 * Paints a rank cell in fixed columns: a marker slot, the number, then a RankDelta child for the
 * change. The marker and the number are painted by this widget, while the child paints itself and
 * is placed by a layout whose left margin equals numberWidth(). Painting, size hint and layout
 * therefore rely on the same measures.
 */
#include "ui/domain/RankPosition.h"

#include <QHBoxLayout>
#include <QPainter>

#include "ui/kit/DynamicColor.h"
#include "ui/kit/Palette.h"
#include "ui/kit/SymbolGlyph.h"
#include "ui/kit/TextStyle.h"
#include "ui/domain/RankDelta.h"
#include "ui/domain/RankTexts.h"

namespace vantora {

namespace {

constexpr int positionNumberLeft = 17;

const DynamicColor& positionMedal(qint64 rank) {
    static const DynamicColor medals[] = {
        Palette::medalGold(),
        Palette::medalSilver(),
        Palette::medalBronze(),
    };
    // Rank 1 maps to index 0 and rank 3 to index 2; the clamp keeps other values inside the array.
    return medals[std::clamp<qint64>(rank, 1, 3) - 1];
}

} // namespace

QString RankPosition::stampKey(std::optional<qint64> rank, bool checked) {
    // Rank 7 when checked gives "rank|7|1", and no rank when unchecked gives "rank|-|0". The
    // change of places is not part of the key.
    return QStringLiteral("rank|") + (rank ? QString::number(*rank) : QStringLiteral("-")) + u'|' +
           QChar(checked ? u'1' : u'0');
}

RankPosition::RankPosition(std::optional<qint64> rank, bool checked, qint64 change, QWidget* parent)
    : QWidget(parent)
    , m_rank(RankTexts::place(rank))
    , m_checked(checked) {
    setAccessibleName(RankTexts::positionSpoken(rank, checked));
    m_delta = new RankDelta(change, false);
    auto* row = new QHBoxLayout(this);
    // The margin keeps the child clear of the number, which is painted straight onto this widget
    // and so is unknown to the layout.
    row->setContentsMargins(numberWidth(), 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_delta);
    // The stretch takes the spare width, which keeps the change next to the number instead of
    // spreading it over the cell.
    row->addStretch(1);
}

QString RankPosition::numberText() const {
    // Being unchecked comes first: the dash is shown even if a rank is present, and "200+" only
    // stands for a checked keyword without a place.
    if (!m_checked) {
        return QStringLiteral("\u2013");
    }
    return m_rank ? QString::number(*m_rank) : QStringLiteral("200+");
}

int RankPosition::numberWidth() const {
    const QFontMetrics metrics(pixelFont(font(), 12, QFont::DemiBold));
    // The marker slot, the widest number and the gap before the change.
    return positionNumberLeft + metrics.horizontalAdvance(QStringLiteral("200+")) + 6;
}

QSize RankPosition::sizeHint() const {
    const QFontMetrics metrics(pixelFont(font(), 12, QFont::DemiBold));
    const int delta = m_delta->change() != 0 ? m_delta->sizeHint().width() : 0;
    return {numberWidth() + delta, metrics.height() + 4};
}

void RankPosition::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF slot(0, 0, 16, height());
    // Places 1 to 3 get a medal, later ones a "#", and an unchecked or unranked cell leaves the
    // slot empty.
    if (m_checked && m_rank && *m_rank <= 3) {
        const QRectF medal(3, height() / 2.0 - 5.5, 11, 11);
        const QColor colour = positionMedal(*m_rank).resolve(palette());
        if (isKnownSymbol(QStringLiteral("rosette"))) {
            paintSymbol(painter, QStringLiteral("rosette"), medal, colour);
        } else {
            // A plain medal where the symbol set has no rosette.
            painter.setPen(Qt::NoPen);
            painter.setBrush(colour);
            painter.drawEllipse(medal.adjusted(1.5, 1.5, -1.5, -1.5));
        }
    } else if (m_checked && m_rank) {
        painter.setFont(pixelFont(font(), 12, QFont::DemiBold));
        painter.setPen(Palette::textSecondary().resolve(palette()));
        // Right-aligned in a slot 16 wide, the sign ends one pixel before the number, which starts
        // at 17.
        painter.drawText(slot, Qt::AlignVCenter | Qt::AlignRight, QStringLiteral("#"));
    }
    const bool ranked = m_checked && m_rank;
    painter.setFont(pixelFont(font(), 12, ranked ? QFont::DemiBold : QFont::Normal));
    painter.setPen((ranked ? Palette::textPrimary() : Palette::textTertiary()).resolve(palette()));
    painter.drawText(QRectF(positionNumberLeft, 0, width() - positionNumberLeft, height()),
                     Qt::AlignVCenter | Qt::AlignLeft, numberText());
}

} // namespace vantora
