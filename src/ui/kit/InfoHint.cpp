/*
 * Shows an information symbol as a tool button and, on a click, its explanation in a popup below.
 * The popup is built from the stored text and title on each click and deletes itself when closed,
 * so nothing has to be kept in step with it.
 */
#include "ui/kit/InfoHint.h"

#include <utility>

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/SymbolGlyph.h"

namespace vantora {

QString infoHintAccessibleName(const QString& title) {
    return title.isEmpty() ? QStringLiteral("More information") : QStringLiteral("About ") + title;
}

InfoHint::InfoHint(QString text, QString title, QWidget* parent)
    : QToolButton(parent)
    , m_text(std::move(text))
    , m_title(std::move(title)) {
    setFixedSize(16, 16);
    setCursor(Qt::PointingHandCursor);
    // Tab reaches the button, but a click does not move the focus to it.
    setFocusPolicy(Qt::TabFocus);
    // Tooltips guess rich text, so the explanation is escaped.
    setToolTip(m_text.toHtmlEscaped());
    setAccessibleName(infoHintAccessibleName(m_title));
    connect(this, &QToolButton::clicked, this, &InfoHint::showExplanation);
}

void InfoHint::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const DynamicColor& colour = underMouse() || hasFocus() ? Palette::accent()
                                                            : Palette::textTertiary();
    paintSymbol(painter, QStringLiteral("info.circle"), rect(), colour.resolve(palette()));
}

void InfoHint::showExplanation() {
    auto* popup = new QWidget(this, Qt::Popup);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setAttribute(Qt::WA_NoMouseReplay);
    auto* layout = new QVBoxLayout(popup);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(6);
    if (!m_title.isEmpty()) {
        // The labels are made without a parent; the layout hands them to the popup, which deletes
        // them with itself.
        layout->addWidget(new KitLabel(m_title, TextStyle::subheadline, Palette::textPrimary()));
    }
    auto* body = new KitLabel(m_text, TextStyle::body, Palette::textSecondary());
    body->setWordWrap(true);
    // A fixed width settles where the text wraps, so adjustSize() can find the height.
    body->setFixedWidth(280);
    layout->addWidget(body);
    popup->adjustSize();
    // Lines up the left edges, 4 pixels below the button: at height 16 the popup starts at y = 20.
    popup->move(mapToGlobal(QPoint(0, height() + 4)));
    popup->show();
}

} // namespace vantora
