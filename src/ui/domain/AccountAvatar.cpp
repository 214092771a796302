/*
 * Paints a round badge from one kept letter. setEmail reduces an address to that letter through
 * OnboardingRules and asks for a repaint only when the letter differs; paintEvent then picks its
 * colours and font size by whether the letter is empty.
 */
#include "ui/domain/AccountAvatar.h"

#include <QLinearGradient>
#include <QPainter>

#include "account/OnboardingRules.h"
#include "ui/kit/AccessibilityHidden.h"
#include "ui/kit/Hue.h"
#include "ui/kit/KitPaint.h"
#include "ui/kit/Palette.h"
#include "ui/kit/TextStyle.h"

namespace vantora {

AccountAvatar::AccountAvatar(int size, QWidget* parent)
    : QWidget(parent)
    , m_size(size) {
    setFixedSize(size, size);
    // Decoration beside a text that names the account.
    hideFromAccessibility(*this);
}

void AccountAvatar::setEmail(const std::optional<QString>& email) {
    const QString letter = OnboardingRules::avatarLetter(email);
    if (letter != m_letter) {
        m_letter = letter;
        update();
    }
}

void AccountAvatar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Colours are resolved anew at each paint, so none is kept that a switch between light and
    // dark would leave stale.
    const bool dark = KitPaint::isDark(this);
    const QRectF disc(0, 0, m_size, m_size);
    painter.setPen(Qt::NoPen);
    QColor ink = Palette::onSolid().resolve(dark);
    double fontShare = 0.45;
    if (m_letter.isEmpty()) {
        painter.setBrush(Palette::controlFill().resolve(dark));
        ink = Palette::textSecondary().resolve(dark);
        fontShare = 0.5;
    } else {
        QLinearGradient gradient(disc.topLeft(), disc.bottomLeft());
        gradient.setColorAt(0, Palette::avatarTop().resolve(dark));
        gradient.setColorAt(1, hueSolid(Hue::accent).resolve(dark));
        painter.setBrush(gradient);
    }
    painter.drawEllipse(disc);
    painter.setPen(ink);
    // The text scales with the disc: at size 40 a letter gets 18 pixels and the question mark 20.
    // The lower bound of 1 keeps the pixel size positive for a tiny disc.
    painter.setFont(pixelFont(font(), std::max(1, int(std::lround(m_size * fontShare))),
                              QFont::DemiBold));
    painter.drawText(disc, Qt::AlignCenter, m_letter.isEmpty() ? QStringLiteral("?") : m_letter);
}

} // namespace vantora
