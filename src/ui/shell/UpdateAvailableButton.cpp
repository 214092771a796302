/*
 * Paints the sidebar button that announces a newer version and gives it its tooltip and spoken
 * label. The version is fixed at construction, so the texts set there and the line drawn in
 * paintEvent() agree. The base class supplies focus and clicks; what a click does is left to
 * whoever connects to the button.
 */
#include "ui/shell/UpdateAvailableButton.h"

#include <QPainter>
#include <QPainterPath>

#include "ui/kit/Hue.h"
#include "ui/kit/Palette.h"
#include "ui/kit/TextStyle.h"
#include "ui/kit/SymbolProvider.h"
#include "ui/kit/PlainText.h"
#include "ui/kit/SurfacePainting.h"
#include "ui/kit/ReturnPress.h"

namespace vantora {

UpdateAvailableButton::UpdateAvailableButton(const QString& version, QWidget* parent)
    : QAbstractButton(parent)
    , m_version(version) {
    // Qt shows a tooltip that looks like markup as rich text, so the version passes through
    // PlainText first.
    setToolTip(PlainText::toolTip(QStringLiteral("Vantora ") + version +
                                  QStringLiteral(" is ready. See what's new and install it.")));
    setAccessibleName(QStringLiteral("Update available: Vantora ") + version +
                      QStringLiteral(". Install"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize UpdateAvailableButton::sizeHint() const {
    return {220, 48};
}

void UpdateAvailableButton::keyPressEvent(QKeyEvent* event) {
    // Return presses the button here; a key that pressOnReturn() does not take, such as Space,
    // goes on to the base class.
    if (!pressOnReturn(*this, *event)) {
        QAbstractButton::keyPressEvent(event);
    }
}

void UpdateAvailableButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& colours = palette();
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 10, 10);
    painter.fillPath(shape, Palette::accentWash().resolve(colours));
    if (hasFocus()) {
        strokeRoundedInside(painter, rect(), 10, Palette::focusIndicator().resolve(colours), 2);
    }
    SymbolProvider::paint(painter, QRectF(10, (height() - 16) / 2.0, 16, 16),
                        QStringLiteral("arrow.down.circle.fill"),
                        Palette::accent().resolve(colours));
    // Left inset, icon width and gap: the text starts at 34.
    const int left = 10 + 16 + 8;
    const QFont title = pixelFont(textStyleFont(TextStyle::body), 12, QFont::DemiBold);
    const QFont footnote = textStyleFont(TextStyle::footnote);
    const QFont install = pixelFont(textStyleFont(TextStyle::body), 11, QFont::DemiBold);
    const int installWidth = QFontMetrics(install).horizontalAdvance(QStringLiteral("Install"));
    // The 18 is the right inset of 10 used for "Install" plus a gap of 8, so the text column ends
    // before that word at any width.
    const int textWidth = width() - left - installWidth - 18;
    painter.setFont(title);
    painter.setPen(Palette::textPrimary().resolve(colours));
    // At the hinted height of 48 the title fills 8 to 24 and sits on its bottom edge, while the
    // version starts at 25 and ends at 40. The two lines meet around the middle with 8 left free
    // above and below.
    painter.drawText(QRect(left, 8, textWidth, height() / 2 - 8), Qt::AlignLeft | Qt::AlignBottom,
                     QStringLiteral("Update available"));
    painter.setFont(footnote);
    painter.setPen(Palette::textSecondary().resolve(colours));
    painter.drawText(QRect(left, height() / 2 + 1, textWidth, height() / 2 - 9),
                     Qt::AlignLeft | Qt::AlignTop,
                     QFontMetrics(footnote).elidedText(QStringLiteral("Vantora ") + m_version,
                                                       Qt::ElideRight, textWidth));
    painter.setFont(install);
    painter.setPen(hueColor(Hue::accent).resolve(colours));
    painter.drawText(rect().adjusted(0, 0, -10, 0), Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("Install"));
}

} // namespace vantora
