/*
 * Lays out and paints a row of overlapping app icons, with a dash when there are none and skeleton
 * blocks while they are being looked up. The widget paints its own list, while the static
 * placeholder functions let a table cell draw the same blocks without a widget. Both take their
 * spacing from step, which pushes the icons closer together when the width is short. The tool tip
 * and the accessible name are made once, in the constructor.
 */
#include "ui/kit/TopAppsStack.h"

#include <algorithm>
#include <utility>

#include <QPainter>
#include <QPainterPath>

#include "ui/kit/Palette.h"
#include "ui/kit/PlainText.h"
#include "ui/kit/SkeletonBlock.h"
#include "ui/kit/SurfacePainting.h"
#include "ui/kit/TableShimmer.h"

namespace vantora {

QString topAppsHelp(const QList<TopAppsStack::App>& apps) {
    QStringList lines;
    for (qsizetype i = 0; i < apps.size(); ++i) {
        // Ranks count from 1, in the list's order: "1. " and the first name, then "2. " and the
        // second on a new line.
        lines << QString::number(i + 1) + QStringLiteral(". ") + apps[i].name;
    }
    return lines.join(u'\n');
}

QString topAppsSpoken(const QList<TopAppsStack::App>& apps, bool loading) {
    if (apps.isEmpty()) {
        // While loading, the words say so, as a dash alone could not be told from an empty result.
        return loading ? QStringLiteral("Top apps, looking them up") : QStringLiteral("–");
    }
    QStringList names;
    for (const TopAppsStack::App& app : apps) {
        names << app.name;
    }
    return QStringLiteral("Top apps: ") + names.join(QStringLiteral(", "));
}

TopAppsStack::TopAppsStack(QList<App> apps, std::optional<QString> ownAppId, bool loading,
                           Artwork artwork, QWidget* parent)
    : QWidget(parent)
    , m_apps(std::move(apps))
    , m_ownAppId(std::move(ownAppId))
    , m_loading(loading)
    , m_artwork(std::move(artwork)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The parameters have been moved from by now, so only the members may be read here.
    if (!m_apps.isEmpty()) {
        setToolTip(PlainText::toolTip(topAppsHelp(m_apps)));
    }
    setAccessibleName(topAppsSpoken(m_apps, m_loading));
}

QSize TopAppsStack::sizeHint() const {
    const qsizetype count =
        m_apps.isEmpty() ? (m_loading ? placeholderCount : 0) : m_apps.size();
    if (count == 0) {
        return {QFontMetrics(font()).horizontalAdvance(QStringLiteral("–")) + 2,
                int(iconSize + 3)};
    }
    // Each icon after the first adds its size less the overlap. The 3 is the room for the ring of
    // 1.5 pixels at both ends, which is also why painting starts at 1.5.
    return {int(count * iconSize - (count - 1) * overlap + 3), int(iconSize + 3)};
}

QRect TopAppsStack::placeholderStack(const QRect& cell) {
    const int stackHeight = int(iconSize + 3);
    // The width is that of a full row of placeholders, cut to the cell; the height is centred in
    // the cell.
    return QRect(cell.left(), cell.top() + (cell.height() - stackHeight) / 2,
                 std::min(int(placeholderCount * iconSize - (placeholderCount - 1) * overlap + 3),
                          cell.width()),
                 stackHeight);
}

namespace {

// The least of an icon each one shows beside the next in a narrow cell.
constexpr double topAppsLeastStep = 14;

} // namespace

double TopAppsStack::step(qsizetype count, int width) {
    // Leaves early because a single icon has no gap to share and the division below would be by
    // zero.
    if (count < 2) {
        return iconSize - overlap;
    }
    // The first icon and the ring's 3 pixels are taken off and the rest is shared among the gaps.
    // At the width sizeHint() asks for, this comes out as the full step of size less overlap.
    const double room = (double(width) - 3 - iconSize) / double(count - 1);
    // Spare width never spreads the icons beyond the usual overlap, and below the least step they
    // run past the edge instead. The bounds are valid only while size less overlap is at least 14.
    return std::clamp(room, topAppsLeastStep, iconSize - overlap);
}

int TopAppsStack::narrowestWidth() {
    // The width at which step() comes down to exactly its least value for a row of placeholders,
    // so none of them is cut off.
    return int(iconSize + (placeholderCount - 1) * topAppsLeastStep + 3);
}

void TopAppsStack::paintPlaceholders(QPainter& painter, const QRect& cell,
                                     const QPalette& palette, TableShimmer* shimmer) {
    // One phase for the five, asked once so the table repaints the whole stack each frame.
    const std::optional<double> phase =
        shimmer != nullptr ? shimmer->phase(placeholderStack(cell)) : std::optional<double>();
    paintPlaceholdersAtPhase(painter, cell, palette, phase);
}

void TopAppsStack::paintPlaceholdersAtPhase(QPainter& painter, const QRect& cell,
                                            const QPalette& palette, std::optional<double> phase) {
    const int stackHeight = int(iconSize + 3);
    const QRect stack = placeholderStack(cell);
    painter.save();
    // In a cell too narrow even for the least step, the clip keeps the blocks out of the next
    // column.
    painter.setClipRect(stack);
    for (int i = 0; i < placeholderCount; ++i) {
        const QRectF icon(stack.left() + 1.5 + double(i) * step(placeholderCount, stack.width()),
                          stack.top() + (stackHeight - iconSize) / 2, iconSize, iconSize);
        SkeletonBlock::paint(painter, icon, iconRadius, palette, phase);
    }
    painter.restore();
}

void TopAppsStack::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = isDarkPalette(palette());
    if (m_apps.isEmpty() && !m_loading) {
        painter.setPen(Palette::textTertiary().resolve(dark));
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("–"));
        return;
    }
    if (showsPlaceholders(m_apps, m_loading)) {
        // No shimmer is passed, so the blocks stand still in the widget.
        paintPlaceholders(painter, rect(), palette(), nullptr);
        return;
    }
    const double top = (height() - iconSize) / 2;
    const double apart = step(m_apps.size(), width());
    for (qsizetype i = 0; i < m_apps.size(); ++i) {
        const QRectF icon(1.5 + double(i) * apart, top, iconSize, iconSize);
        const App& app = m_apps[i];
        // A ring in the card colour separates each icon from the one it overlaps.
        fillRounded(painter, icon.adjusted(-1.5, -1.5, 1.5, 1.5), iconRadius + 1.5,
                    Palette::surface().resolve(dark));
        QPixmap picture;
        if (m_artwork && app.artworkURL) {
            // Asked again at every paint, so a picture that was not there before shows at the next
            // repaint; until then a null one gives a plain filled shape.
            picture = m_artwork(*app.artworkURL);
        }
        if (picture.isNull()) {
            fillRounded(painter, icon, iconRadius, Palette::placeholder().resolve(dark));
        } else {
            QPainterPath clip;
            clip.addRoundedRect(icon, iconRadius, iconRadius);
            // The rounded clip must be undone before the next icon, whose ring lies outside it.
            painter.save();
            painter.setClipPath(clip);
            painter.drawPixmap(icon, picture, QRectF(picture.rect()));
            painter.restore();
        }
        if (m_ownAppId && *m_ownAppId == app.id) {
            // Drawn last, over the picture, to mark the entry whose id equals the given own app's.
            strokeRoundedInside(painter, icon, iconRadius, Palette::accent().resolve(dark), 1.5);
        }
    }
}

} // namespace vantora
