#include "ui/kit/EmptyStateView.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ui/kit/GlassOrb.h"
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
    auto* heading = new KitLabel(title, TextStyle::headline, Palette::textPrimary(), this);
    heading->setAlignment(Qt::AlignHCenter);
    heading->setWordWrap(true);
    heading->setAccessibleDescription(QStringLiteral("heading"));
    // Centred like the message, the title too needs its width set or it wraps to a sliver.
    const int headingWidth = std::min(380, heading->fontMetrics().horizontalAdvance(title) + 2);
    heading->setFixedWidth(headingWidth);
    heading->setMinimumHeight(heading->heightForWidth(headingWidth));
    column->addWidget(heading, 0, Qt::AlignHCenter);
    auto* body = new KitLabel(message, TextStyle::body, hueColor(Hue::neutral), this);
    body->setAlignment(Qt::AlignHCenter);
    body->setWordWrap(true);
    // A word-wrapped label is laid out at its preferred width, so the message gets the width
    // it needs up to 380 and then its full height at that width.
    const int messageWidth =
        std::min(380, body->fontMetrics().horizontalAdvance(message) + 2);
    body->setFixedWidth(messageWidth);
    body->setMinimumHeight(body->heightForWidth(messageWidth));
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
}

} // namespace vantora
