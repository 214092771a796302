/*
 * Puts one EmptyStateView between two equal stretches inside a scroll area, so it stays in the
 * middle while there is room and can be scrolled once the column is shorter than it.
 */
#include "ui/kit/InspectorEmptyState.h"

#include <QVBoxLayout>

#include "ui/kit/EmptyStateView.h"
#include "ui/kit/Hue.h"

namespace vantora {

InspectorEmptyState::InspectorEmptyState(const QString& title, const QString& message,
                                         const QString& symbol, QWidget* parent)
    : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    // Lets the content grow to the viewport's height; at its own size hint the stretches would
    // have nothing to share.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->addStretch(1);
    column->addWidget(new EmptyStateView(
        title, message, EmptyStateView::Look{symbol, hueColor(Hue::neutral), 72, false}, {},
        nullptr, content));
    column->addStretch(1);
    setWidget(content);
    viewport()->setAutoFillBackground(false);
}

} // namespace vantora
