#include "ui/kit/EmptyStateView.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "ui/kit/GlassOrb.h"
#include "ui/kit/HeadingLabel.h"
#include "ui/kit/Hue.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"

namespace vantora {

EmptyStateView::EmptyStateView(const QString& title, const QString& message, Look look,
                               QList<QWidget*> actions, const MotionPreference* motion,
                               QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(10);
    column->addWidget(new GlassOrb(look.orbSize, look.symbol, look.orbTint, look.sweeps, motion,
                                   this),
                      0, Qt::AlignHCenter);
    column->addSpacing(6);
    auto* heading = new HeadingLabel(title, TextStyle::headline, this);
    heading->setAlignment(Qt::AlignHCenter);
    heading->setWordWrap(true);
    m_heading = heading;
    m_headingWidth = std::min(380, heading->fontMetrics().horizontalAdvance(title) + 2);
    column->addWidget(heading, 0, Qt::AlignHCenter);
    auto* body = new KitLabel(message, TextStyle::body, hueColor(Hue::neutral), this);
    body->setAlignment(Qt::AlignHCenter);
    body->setWordWrap(true);
    m_body = body;
    m_bodyWidth = std::min(380, body->fontMetrics().horizontalAdvance(message) + 2);
    column->addWidget(body, 0, Qt::AlignHCenter);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    row->setContentsMargins(0, 6, 0, 0);
    for (QWidget* action : actions) {
        action->setParent(this);
        row->addWidget(action);
    }
    column->addLayout(row);
    row->setAlignment(Qt::AlignHCenter);
    // However narrow the column it stands in (an inspector is 300 wide), the texts wrap within
    // it; the view never asks for more than its orb and margins.
    setMinimumWidth(static_cast<int>(look.orbSize) + 48);
    fitTexts(380 + 48);
}

QString EmptyStateView::message() const {
    return m_body->text();
}

void EmptyStateView::setMessage(const QString& message) {
    if (message == m_body->text()) {
        return;
    }
    m_body->setText(message);
    m_bodyWidth = std::min(380, m_body->fontMetrics().horizontalAdvance(message) + 2);
    // A label's fixed width and height only follow a new text when it is measured again.
    m_body->setMinimumHeight(0);
    fitTexts(isVisible() ? width() : 380 + 48);
}

void EmptyStateView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitTexts(width());
}

void EmptyStateView::fitTexts(int available) {
    // Centred wrapping labels are laid out at their own width, so each gets the width its text
    // needs, up to 380 and what the view has, and its full height at that width.
    const int room = std::max(40, available - 48);
    for (const auto& [label, wanted] : {std::pair{m_heading, m_headingWidth},
                                        std::pair{m_body, m_bodyWidth}}) {
        const int width = std::min(wanted, room);
        if (label->width() != width || label->minimumHeight() != label->heightForWidth(width)) {
            label->setFixedWidth(width);
            label->setMinimumHeight(label->heightForWidth(width));
        }
    }
}

} // namespace vantora
