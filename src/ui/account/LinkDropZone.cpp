/*
 * Turns a drag of links into a single App Store link for the owner. The drag handlers ask for a
 * copy through acceptAsCopy and keep m_targeted in step with the drag, and paintEvent reads that
 * flag to choose the highlighted or the quiet look. A drop passes its URLs to take(), which emits
 * linkDropped for the first match.
 */
#include "ui/account/LinkDropZone.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>

#include "ui/kit/SymbolGlyph.h"
#include "account/OnboardingRules.h"
#include "ui/kit/CopyDrop.h"
#include "ui/kit/Hue.h"
#include "ui/kit/KitPaint.h"
#include "ui/kit/Palette.h"
#include "ui/kit/SymbolProvider.h"
#include "ui/kit/TextStyle.h"

namespace vantora {

LinkDropZone::LinkDropZone(QWidget* parent)
    : QWidget(parent) {
    setAcceptDrops(true);
    setFixedHeight(36);
    setAccessibleName(QStringLiteral("or drop an App Store link here"));
}

bool LinkDropZone::take(const QList<QUrl>& urls) {
    const auto link = OnboardingRules::firstAppStoreLink(urls);
    if (!link) {
        return false;
    }
    emit linkDropped(*link);
    return true;
}

void LinkDropZone::setTargeted(bool targeted) {
    if (m_targeted != targeted) {
        m_targeted = targeted;
        update();
    }
}

void LinkDropZone::dragEnterEvent(QDragEnterEvent* event) {
    // Only the presence of URLs is checked here; whether one is an App Store link is decided at
    // the drop.
    if (event->mimeData()->hasUrls() && acceptAsCopy(*event)) {
        setTargeted(true);
    }
}

void LinkDropZone::dragLeaveEvent(QDragLeaveEvent*) {
    setTargeted(false);
}

void LinkDropZone::dropEvent(QDropEvent* event) {
    // A drop ends the drag without a leave event, so the highlight has to be cleared here too.
    setTargeted(false);
    // A source that would only give the link up is refused before anything is taken.
    if (acceptAsCopy(*event) && !take(event->mimeData()->urls())) {
        event->ignore();
    }
}

void LinkDropZone::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = KitPaint::isDark(this);
    // The inset leaves room for the 1.5 pen, which reaches 0.75 to each side of the path.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    if (m_targeted) {
        painter.setBrush(hueWash(Hue::accent).resolve(dark));
    }
    QPen pen(m_targeted ? hueSolid(Hue::accent).resolve(dark) : Palette::track().resolve(dark),
             1.5);
    // Dashes are counted in pen widths: 4.0 * 1.5 draws 6 and 2.67 * 1.5 leaves about 4.
    pen.setDashPattern({4.0, 2.67});
    painter.setPen(pen);
    painter.drawRoundedRect(box, 10, 10);
    const QColor ink =
        m_targeted ? hueColor(Hue::accent).resolve(dark) : Palette::textSecondary().resolve(dark);
    const QString text = QStringLiteral("or drop an App Store link here");
    painter.setFont(textStyleFont(TextStyle::caption));
    const int textWidth = painter.fontMetrics().horizontalAdvance(text);
    // Symbol and text are centred as one group, 18 being the symbol's 12 and a gap of 6: with a
    // width of 300 and a text of 182, x is 50 and the text starts at 68.
    const double x = (width() - textWidth - 18) / 2.0;
    SymbolProvider::paint(painter, QRectF(x, (height() - 12) / 2.0, 12, 12),
                          QStringLiteral("link"), ink);
    painter.setPen(ink);
    painter.drawText(QRectF(x + 18, 0, textWidth + 2, height()), Qt::AlignVCenter, text);
}

} // namespace vantora
