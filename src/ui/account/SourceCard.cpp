#include "ui/account/SourceCard.h"

#include <QPainter>
#include <QVBoxLayout>

#include "ui/account/ClickThrough.h"
#include "ui/kit/SymbolGlyph.h"
#include "ui/kit/StepIcon.h"
#include "ui/kit/Hue.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/KitPaint.h"
#include "ui/kit/Palette.h"
#include "ui/kit/SymbolProvider.h"
#include "ui/kit/ReturnPress.h"

namespace vantora {

SourceCard::SourceCard(QString symbol, const QString& title, const QString& detail,
                       QWidget* parent)
    : QAbstractButton(parent)
    , m_symbol(std::move(symbol)) {
    setCheckable(true);
    setAccessibleName(title);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(128);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(8);
    layout->addWidget(new StepIcon(m_symbol, 32, 14, 8, this));
    layout->addWidget(new KitLabel(title, TextStyle::subheadline, Palette::textPrimary(), this));
    auto* text = new KitLabel(detail, TextStyle::caption, Palette::textSecondary(), this);
    text->setWordWrap(true);
    layout->addWidget(text);
    layout->addStretch();
    passClicksToCard(this);
}

void SourceCard::keyPressEvent(QKeyEvent* event) {
    if (!pressOnReturn(*this, *event)) {
        QAbstractButton::keyPressEvent(event);
    }
}

void SourceCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = KitPaint::isDark(this);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    painter.setBrush(Palette::surface().resolve(dark));
    painter.setPen(isChecked() ? QPen(hueSolid(Hue::accent).resolve(dark), 2)
                               : QPen(Palette::stroke().resolve(dark), 1));
    painter.drawRoundedRect(box, 12, 12);
    const QRectF tick(width() - 16 - 18, 16 + 7, 18, 18);
    SymbolProvider::paint(painter, tick,
                          isChecked() ? QStringLiteral("checkmark.circle.fill")
                                      : QStringLiteral("circle"),
                          isChecked() ? hueSolid(Hue::accent).resolve(dark)
                                      : Palette::track().resolve(dark));
}

} // namespace vantora
